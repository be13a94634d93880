/*
 * Tests the scenery-library store functions AddAreas, CheckRegistered, DeleteAreas, BackupConfig
 * and CommitStore against an in-memory file system (MemoryFiles) and scripted message boxes
 * (ScriptedMessages). Each test puts a scenery.cfg at kConfig, marks A_DATA entries reached
 * through an S_DATA, and calls the store through a TStoreAccess. It then compares the file's exact
 * bytes, the count of "Read" and "Replace" calls, and access.failure. Without a StoreSession each
 * call reads the file and writes it back itself. With one, the calls share a single read and
 * nothing is written until CommitStore.
 */
#include "Inifile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemIniFile.h"
#include "MemoryFiles.h"
#include "SceneryTexts.h"

namespace {

const std::string kConfig = "C:\\FS9\\scenery.cfg";
// The backup path BackupPathOf gives for kConfig: the last four characters, ".cfg", replaced by
// ".MV_BAK".
const std::string kBackup = "C:\\FS9\\scenery.MV_BAK";

// An area section as the simulator writes it.
std::string Area(const std::string& name, const std::string& local, const std::string& layer,
                 const std::string& active = "TRUE") {
  // Keys come in the order Title, Local, Active, Layer, with Title equal to the folder, and the
  // section ends in one blank line. That is the layout a rewrite gives back, so whole-file byte
  // comparisons hold for sections the store leaves alone.
  return "[" + name + "]\r\nTitle=" + local + "\r\nLocal=" + local + "\r\nActive=" + active +
         "\r\nLayer=" + layer + "\r\n\r\n";
}

// The exact bytes the tests expect AddAreas to append for a new area: Active TRUE, then
// Required=FALSE and an empty Remote=, in this key order.
std::string NewArea(const std::string& name, const std::string& title, const std::string& local, int layer) {
  return "[" + name + "]\r\nTitle=" + title + "\r\nLocal=" + local + "\r\nActive=TRUE\r\nLayer=" +
         std::to_string(layer) + "\r\nRequired=FALSE\r\nRemote=\r\n\r\n";
}

const std::string kGeneral = "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\n\r\n";

class AreaStore : public ::testing::Test {
 protected:
  // Tests that do not put their own file start from kGeneral alone.
  void SetUp() override { files.Put(kConfig, kGeneral); }

  // Entries with the given folders, none marked.
  void Entries(std::vector<std::string> locals) {
    entries.clear();
    for (auto& local : locals) {
      A_DATA entry;
      entry.Title = "T " + local;
      entry.Local = local;
      entry.Active = "TRUE";
      entries.push_back(entry);
    }
    data.ConfigFile = kConfig;
    data.Count = static_cast<int>(entries.size());
    data.Entries = entries.data();
  }
  // Reads the file as the store last wrote it, without counting as a store read.
  std::string Config() const { return files.Bytes(kConfig); }
  std::string LayerOf(const std::string& section) const {
    // Parses a fresh MemIniFile from the stored bytes and gives "(none)" when the section or its
    // Layer is absent.
    return MemIniFile(Config()).ReadString(section, "Layer", "(none)");
  }

  MemoryFiles files;
  ScriptedMessages messages;
  // Declared after files and messages so that both exist when access is built from them. After
  // each call, access.failure holds what went wrong, if anything.
  TStoreAccess access{files, messages};
  std::vector<A_DATA> entries;
  S_DATA data;
};

TEST_F(AreaStore, FirstAreaOfAFileWithoutAreasIsArea001AtLayer1) {
  Entries({"Addon Scenery\\RJGG"});
  entries[0].Add = 1;
  EXPECT_TRUE(AddAreas(&data, access));
  EXPECT_EQ(Config(), kGeneral + NewArea("Area.001", "T Addon Scenery\\RJGG", "Addon Scenery\\RJGG", 1));
}

// Area.020 carries layer 50 and every other area's layer equals its number. So the highest number
// is 45 but the highest layer is 50. The three marked entries get Area.046 to Area.048 at layers
// 51 to 53, in entry order. Unmarked "c" uses up neither a number nor a layer.
TEST_F(AreaStore, MarkedEntriesAppendedInOrderAfterTheHighestNumberAndLayer) {
  std::string cfg = kGeneral;
  for (int i = 1; i <= 45; ++i) {
    char name[16];
    // %03d pads to three digits: Area.001 to Area.045.
    std::snprintf(name, sizeof name, "Area.%03d", i);
    cfg += Area(name, "Scenery\\" + std::to_string(i), std::to_string(i == 20 ? 50 : i));
  }
  files.Put(kConfig, cfg);
  Entries({"a", "b", "c", "d"});
  entries[0].Add = entries[1].Add = entries[3].Add = 1;
  EXPECT_TRUE(AddAreas(&data, access));
  EXPECT_EQ(Config(), cfg + NewArea("Area.046", "T a", "a", 51) + NewArea("Area.047", "T b", "b", 52) +
                          NewArea("Area.048", "T d", "d", 53));
  EXPECT_EQ(files.Count("Replace"), 1) << "one write-back, after the last entry";
}

struct NumberingCase {
  const char* name;
  std::string areas;
  std::string expectedName;
  int expectedLayer;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.name; }

// GapsBelow: the highest number is 10, giving 011, and the highest layer is 2, giving 3.
// UpperCase: AREA.007 still counts, giving 008 at layer 5. Short/long: names without exactly three
// characters after the dot count for neither number nor layer. Area.x1y counts only for its layer,
// 12, so the new area is Area.001 at 13. A layer of -5 leaves the layer count at 0, giving 1.
// [Areas] and [Area.12] are skipped, so even "abc" there stops nothing.
const NumberingCase kNumbering[] = {
    {"GapsBelowAreNotReused", Area("Area.003", "x", "1") + Area("Area.010", "y", "2"), "Area.011", 3},
    {"UpperCaseNameCounts", Area("AREA.007", "x", "4"), "Area.008", 5},
    {"ShortAndLongNamesAreNoAreas", Area("Area.7", "x", "40") + Area("Area.0007", "y", "41"), "Area.001", 1},
    {"NameWithoutNumberStillCountsItsLayer", Area("Area.x1y", "x", "12"), "Area.001", 13},
    {"NegativeLayersCountFromZero", Area("Area.002", "x", "-5"), "Area.003", 1},
    {"OtherSectionsIgnored", "[Areas]\r\nLayer=90\r\n\r\n[Area.12]\r\nLayer=abc\r\n\r\n", "Area.001", 1},
};

class AreaNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(AreaNumbering, NextAreaTakesTheHighestPlusOne) {
  MemoryFiles files;
  ScriptedMessages messages;
  TStoreAccess access{files, messages};
  files.Put(kConfig, GetParam().areas);
  A_DATA entry;
  entry.Add = 1;
  entry.Title = "New";
  entry.Local = "New\\Folder";
  entry.Active = "TRUE";
  S_DATA data{kConfig, 1, &entry};
  EXPECT_TRUE(AddAreas(&data, access));
  // The untouched part is expected as a rewrite would give it, which is MemIniFile(...).Text(),
  // followed by the new section.
  EXPECT_EQ(files.Bytes(kConfig), MemIniFile(GetParam().areas).Text() +
                                      NewArea(GetParam().expectedName, "New", "New\\Folder", GetParam().expectedLayer));
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaNumbering, ::testing::ValuesIn(kNumbering),
                         [](const auto& info) { return std::string(info.param.name); });

// No three-digit name is left above Area.999. The entry is dropped without a message box, yet the
// call succeeds and still writes the file back once.
TEST_F(AreaStore, AtArea999NothingIsAddedButTheFileIsWrittenBack) {
  files.Put(kConfig, kGeneral + Area("Area.999", "x", "1"));
  Entries({"new"});
  entries[0].Add = 1;
  EXPECT_TRUE(AddAreas(&data, access));
  EXPECT_EQ(Config(), kGeneral + Area("Area.999", "x", "1"));
  EXPECT_EQ(files.Count("Replace"), 1);
  EXPECT_TRUE(messages.boxes.empty());
}

// Folders match without regard to ASCII case, so both areas match "a". Only the first is switched
// on, and no new area is added for the entry.
TEST_F(AreaStore, ExistingAreaWithTheFolderIsSwitchedOnNotDuplicated) {
  const std::string cfg = kGeneral + Area("Area.001", "a", "1", "FALSE") + Area("Area.002", "A", "2", "FALSE");
  files.Put(kConfig, cfg);
  Entries({"a"});
  entries[0].Add = 1;
  EXPECT_TRUE(AddAreas(&data, access));
  // Only the first of two areas with that folder.
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1", "TRUE") + Area("Area.002", "A", "2", "FALSE"));
}

TEST_F(AreaStore, NoEntryMarkedForAdditionWritesNothing) {
  Entries({"a", "b"});
  EXPECT_TRUE(AddAreas(&data, access));
  EXPECT_EQ(files.Count("Replace"), 0);
}

// Every entry's Registered is set to 1 or 0, overriding the stale 1 on entry 3. Matching ignores
// ASCII case, so "ADDON SCENERY\\rjgg" finds Area.001, and "x" is found through Area.005 and
// Area.006. The four-digit Area.1000 does not count, so "y" stays 0.
TEST_F(AreaStore, CheckRegisteredMarksEveryEntryAndNeverWrites) {
  files.Put(kConfig, kGeneral + Area("Area.001", "Addon Scenery\\RJGG", "1") + Area("Area.005", "X", "2") +
                         Area("Area.006", "x", "3") + "[Area.1000]\r\nLocal=y\r\n");
  Entries({"ADDON SCENERY\\rjgg", "x", "y", "z"});
  entries[3].Registered = 1;  // stale from an earlier run
  EXPECT_TRUE(CheckRegistered(&data, access));
  EXPECT_EQ(entries[0].Registered, 1);
  EXPECT_EQ(entries[1].Registered, 1) << "two areas with the folder still mark it";
  EXPECT_EQ(entries[2].Registered, 0) << "Area.1000 is no area";
  EXPECT_EQ(entries[3].Registered, 0);
  EXPECT_EQ(files.Count("Replace"), 0);
}

TEST_F(AreaStore, RemovalClosesTheLayerGapAndKeepsNames) {
  std::string cfg = kGeneral;
  // For i = 10, i % 10 is 0, so the tenth area is named Area.000. The names stay unique with three
  // digits.
  for (int i = 1; i <= 10; ++i) cfg += Area("Area.00" + std::to_string(i % 10), "f" + std::to_string(i), std::to_string(i));
  files.Put(kConfig, cfg);
  Entries({"F5"});
  entries[0].Delete = 1;
  // "F5" finds Local f5 despite the case. Areas 6 to 10 move down one layer and keep their names.
  // The backup taken first holds the original bytes.
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  std::string expected = kGeneral;
  for (int i = 1; i <= 10; ++i)
    if (i != 5)
      expected += Area("Area.00" + std::to_string(i % 10), "f" + std::to_string(i), std::to_string(i < 5 ? i : i - 1));
  EXPECT_EQ(Config(), expected);
  EXPECT_EQ(files.Bytes(kBackup), cfg) << "the backup holds the file as it was";
}

TEST_F(AreaStore, RemovalTakesOnlyTheFirstOfTwoAreasWithTheFolder) {
  files.Put(kConfig, kGeneral + Area("Area.001", "a", "1") + Area("Area.002", "A", "2"));
  Entries({"a"});
  entries[0].Delete = 1;
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  // Area.001 goes, and the remaining area's layer drops from 2 to 1 to close the gap.
  EXPECT_EQ(Config(), kGeneral + Area("Area.002", "A", "1"));
}

// Removing c first leaves layers 1 and 2. Removing a then moves b from 2 to 1. "missing" finds
// nothing and is passed over. All of this happens on one read of the file with one write at the
// end.
TEST_F(AreaStore, EachRemovalSeesWhatTheEarlierOnesDid) {
  files.Put(kConfig, kGeneral + Area("Area.001", "a", "1") + Area("Area.002", "b", "2") + Area("Area.003", "c", "3"));
  Entries({"c", "a", "missing"});
  entries[0].Delete = entries[1].Delete = entries[2].Delete = 1;
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  EXPECT_EQ(Config(), kGeneral + Area("Area.002", "b", "1"));
  EXPECT_EQ(files.Count("Read"), 1);
  EXPECT_EQ(files.Count("Replace"), 1) << "one write-back, after the last removal";
}

TEST_F(AreaStore, RemovalThatFindsNoAreaWritesNothing) {
  files.Put(kConfig, kGeneral + Area("Area.001", "a", "1"));
  Entries({"missing", "gone"});
  entries[0].Delete = entries[1].Delete = 1;
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1"));
  EXPECT_EQ(files.Count("Replace"), 0);
}

// Passing true makes DeleteAreas back up the file before it looks at any entry, so the backup
// exists even though nothing is removed or written.
TEST_F(AreaStore, NothingMarkedForRemovalStillMakesTheBackupOnly) {
  Entries({"a"});
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  EXPECT_EQ(files.Bytes(kBackup), kGeneral);
  EXPECT_EQ(files.Count("Replace"), 0);
}

TEST_F(AreaStore, BackupOverwritesAnOlderOne) {
  files.Put(kBackup, "old backup");
  EXPECT_TRUE(BackupConfig(kConfig, access));
  EXPECT_EQ(files.Bytes(kBackup), kGeneral);
}

TEST(BackupName, LastFourCharactersGiveWayToMvBak) {
  EXPECT_EQ(BackupPathOf("C:\\FS9\\scenery.cfg"), "C:\\FS9\\scenery.MV_BAK");
  // Only the last four characters are replaced. The rest keeps its case.
  EXPECT_EQ(BackupPathOf("D:\\x\\SCENERY.CFG"), "D:\\x\\SCENERY.MV_BAK");
}

// The third argument marks the file read-only. Answering No to the one question, which names the
// file, leaves the attribute, the old backup and the file as they were. DeleteAreas returns false
// while failure.kind stays None.
TEST_F(AreaStore, ReadOnlyFileAnsweredNoLeavesEverythingAsItWas) {
  files.Put(kConfig, kGeneral + Area("Area.001", "a", "1"), true);
  files.Put(kBackup, "old backup");
  messages.answers = {kAnswerNo};
  Entries({"a"});
  entries[0].Delete = 1;
  EXPECT_FALSE(DeleteAreas(&data, true, access));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, BoxKind::Question);
  EXPECT_EQ(messages.boxes[0].text, &texts::kReadOnlyUpdate);
  EXPECT_EQ(messages.boxes[0].argument, kConfig);
  EXPECT_TRUE(files.At(kConfig).readOnly);
  EXPECT_EQ(files.Bytes(kBackup), "old backup");
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1"));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::None) << "a refusal is no failure to report";
}

// No answer is scripted here. The test expects the attribute cleared, the backup made from the
// original and Area.001 removed.
TEST_F(AreaStore, ReadOnlyFileAnsweredYesIsClearedBackedUpAndChanged) {
  files.Put(kConfig, kGeneral + Area("Area.001", "a", "1"), true);
  Entries({"a"});
  entries[0].Delete = 1;
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  EXPECT_FALSE(files.At(kConfig).readOnly);
  EXPECT_EQ(files.Bytes(kBackup), kGeneral + Area("Area.001", "a", "1"));
  EXPECT_EQ(Config(), kGeneral);
}

TEST_F(AreaStore, MissingFileAtBackupTime) {
  MemoryFiles empty;
  // With no scenery.cfg present, the backup cannot start: failure kind Missing, and no backup file
  // is created.
  TStoreAccess bare{empty, messages};
  Entries({"a"});
  EXPECT_FALSE(DeleteAreas(&data, true, bare));
  EXPECT_EQ(bare.failure.kind, StoreFailure::Kind::Missing);
  EXPECT_FALSE(empty.Has(kBackup));
}

TEST_F(AreaStore, FailedBackupStopsBeforeAnyChange) {
  files.Put(kConfig, kGeneral + Area("Area.001", "a", "1"));
  // Copying the file to its backup fails, so DeleteAreas stops with BackupFailed before anything
  // is replaced.
  files.failCopy = true;
  Entries({"a"});
  entries[0].Delete = 1;
  EXPECT_FALSE(DeleteAreas(&data, true, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::BackupFailed);
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1"));
  EXPECT_EQ(files.Count("Replace"), 0);
}

// A Layer that is no integer stops the change, wherever the store meets it.
struct BadLayerCase {
  const char* name;
  std::string layer;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const BadLayerCase& c, std::ostream* out) { *out << c.name; }

// Overflow lies outside the int range. Neither a fraction nor hex notation is read as an integer.
const BadLayerCase kBadLayers[] = {
    {"Letters", "abc"}, {"Empty", ""}, {"Fraction", "1.5"}, {"Overflow", "99999999999"}, {"Hex", "0x10"},
};

class BadLayer : public ::testing::TestWithParam<BadLayerCase> {};

// Adding scans every area's layer for the highest one, meets Area.002 and stops, naming that
// section in failure.section.
TEST_P(BadLayer, StopsAdditionAndRemovalAndNamesTheArea) {
  const std::string cfg = kGeneral + Area("Area.001", "a", "1") + Area("Area.002", "b", GetParam().layer) +
                          Area("Area.003", "c", "3");
  MemoryFiles files;
  ScriptedMessages messages;
  TStoreAccess access{files, messages};
  files.Put(kConfig, cfg);
  A_DATA entry;
  entry.Local = "new";
  entry.Add = 1;
  S_DATA data{kConfig, 1, &entry};
  EXPECT_FALSE(AddAreas(&data, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::BadLayer);
  EXPECT_EQ(access.failure.section, "Area.002");
  EXPECT_EQ(files.Bytes(kConfig), cfg);

  // The same entry is reused. Clearing Add leaves only the removal marked.
  entry.Add = 0;
  // Removing Area.001 must lower every layer above 1, so the renumbering reaches Area.002's bad
  // layer.
  entry.Local = "a";  // the renumbering meets the bad layer
  entry.Delete = 1;
  EXPECT_FALSE(DeleteAreas(&data, true, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::BadLayer);
  EXPECT_EQ(files.Bytes(kConfig), cfg);
  EXPECT_EQ(files.Bytes(kBackup), cfg) << "the backup was made before the stop";
}

INSTANTIATE_TEST_SUITE_P(Values, BadLayer, ::testing::ValuesIn(kBadLayers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaStore, BlanksAndSignsAroundALayerAreAccepted) {
  // Blanks around the value and a leading sign are accepted, so " +7 " counts as layer 7 and the
  // new Area.002 gets layer 8.
  files.Put(kConfig, kGeneral + Area("Area.001", "a", " +7 "));
  Entries({"new"});
  entries[0].Add = 1;
  EXPECT_TRUE(AddAreas(&data, access));
  EXPECT_EQ(LayerOf("Area.002"), "8");
}

TEST_F(AreaStore, NoLayerAboveTheLargestIntegerStopsTheAddition) {
  // The highest layer plus one would exceed the int range, so AddAreas fails with LayerTooHigh
  // naming Area.001. The most negative int is also present, as the lowest layer.
  const std::string cfg = kGeneral + Area("Area.001", "a", "2147483647") + Area("Area.002", "b", "-2147483648");
  files.Put(kConfig, cfg);
  Entries({"new"});
  entries[0].Add = 1;
  EXPECT_FALSE(AddAreas(&data, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::LayerTooHigh);
  EXPECT_EQ(access.failure.section, "Area.001");
  EXPECT_EQ(Config(), cfg);
  // Removing the lowest moves every layer above it down, the largest included.
  entries[0] = A_DATA{};
  entries[0].Local = "b";
  entries[0].Delete = 1;
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  // The layer 2147483647 becomes 2147483646 when the area below it goes.
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "2147483646"));
}

// The matching Area.001 comes before the bad layer, and the test expects AddAreas to switch it on
// and succeed, leaving Area.002's "abc" as written.
TEST_F(AreaStore, MatchingAreaBeforeABadLayerIsStillSwitchedOn) {
  const std::string cfg = kGeneral + Area("Area.001", "a", "1", "FALSE") + Area("Area.002", "b", "abc");
  files.Put(kConfig, cfg);
  Entries({"a"});
  entries[0].Add = 1;
  EXPECT_TRUE(AddAreas(&data, access));
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1", "TRUE") + Area("Area.002", "b", "abc"));
}

TEST_F(AreaStore, ReadAndWriteFailuresAreReportedNotSwallowed) {
  Entries({"a"});
  entries[0].Add = 1;
  // A failed read is reported by both the check and the addition as ReadFailed.
  files.failRead = true;
  EXPECT_FALSE(CheckRegistered(&data, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::ReadFailed);
  EXPECT_FALSE(AddAreas(&data, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::ReadFailed);

  files.failRead = false;
  // A failed replace reports WriteFailed and leaves the stored bytes at kGeneral.
  files.failReplace = true;
  EXPECT_FALSE(AddAreas(&data, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::WriteFailed);
  EXPECT_EQ(Config(), kGeneral);

  // A write the seam could neither finish nor undo is not told as "not written".
  files.failReplace = false;
  files.damageReplace = true;
  EXPECT_FALSE(AddAreas(&data, access));
  EXPECT_EQ(access.failure.kind, StoreFailure::Kind::MayBeDamaged);
}

// Everything outside the changed areas must come back byte for byte: the comment before the first
// section, unknown keys and their order, the blank line and comment inside Area.002, and the
// non-ASCII Title bytes. Only Area.003 goes, and Area.004's layer drops from 4 to 3.
TEST_F(AreaStore, EverythingOutsideTheChangedAreasComesBackAsItWas) {
  const std::string cfg =
      "; my library, tuned by hand\r\n"
      "[General]\r\nTitle=FS9 World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n"
      "[Area.001]\r\nTitle=Default\r\nTexture_ID=1\r\nRemote=\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n"
      "Required=TRUE\r\n\r\n"
      "[Area.002]\r\n; mine\r\nTitle=\x93\xFA\x96\x7B\r\nLocal=x\r\n\r\nLayer=2\r\nExclude=1\r\n\r\n"
      "[Area.003]\r\nTitle=gone\r\nLocal=gone\r\nLayer=3\r\n\r\n"
      "[Area.004]\r\nTitle=top\r\nLocal=top\r\nLayer=4\r\nActive=FALSE\r\n\r\n";
  files.Put(kConfig, cfg);
  Entries({"gone"});
  entries[0].Delete = 1;
  EXPECT_TRUE(DeleteAreas(&data, true, access));
  EXPECT_EQ(Config(),
            "; my library, tuned by hand\r\n"
            "[General]\r\nTitle=FS9 World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n"
            "[Area.001]\r\nTitle=Default\r\nTexture_ID=1\r\nRemote=\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n"
            "Required=TRUE\r\n\r\n"
            "[Area.002]\r\n; mine\r\nTitle=\x93\xFA\x96\x7B\r\nLocal=x\r\n\r\nLayer=2\r\nExclude=1\r\n\r\n"
            "[Area.004]\r\nTitle=top\r\nLocal=top\r\nLayer=3\r\nActive=FALSE\r\n\r\n");
}

// ---------------------------------------------------------------------------
// One operation's session: one read shared by the calls, one write at the end.

TEST_F(AreaStore, ASessionReadsOnceAndWritesOnceAtTheCommit) {
  files.Put(kConfig, kGeneral + Area("Area.001", "a", "1") + Area("Area.002", "b", "2"));
  StoreSession session;
  // The session pointer makes the three calls share one read and defer every write to CommitStore.
  TStoreAccess shared{files, messages, {}, &session};
  Entries({"b", "c"});
  ASSERT_TRUE(CheckRegistered(&data, shared));
  entries[0].Delete = 1;
  entries[1].Add = 1;
  ASSERT_TRUE(DeleteAreas(&data, true, shared));
  // After Area.002 (b) is removed in the session, the highest area is Area.001 at layer 1. So c is
  // added as Area.002 at layer 2.
  ASSERT_TRUE(AddAreas(&data, shared));
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1") + Area("Area.002", "b", "2"))
      << "nothing is written before the commit";
  ASSERT_TRUE(CommitStore(kConfig, shared));
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1") + NewArea("Area.002", "T c", "c", 2));
  EXPECT_EQ(files.Count("Read"), 1);
  EXPECT_EQ(files.Count("Replace"), 1);
  // The commit clears what the session had to write, so a second commit makes no Replace call.
  ASSERT_TRUE(CommitStore(kConfig, shared));
  EXPECT_EQ(files.Count("Replace"), 1) << "a second commit has nothing left to write";
}

// Changes scenery.cfg while the read-only prompt is open, as a user could.
class EditingMessages : public ScriptedMessages {
 public:
  EditingMessages(MemoryFiles& files, std::string edited) : files_(files), edited_(std::move(edited)) {}
  // Puts the edited bytes, marked read-only, before the question is shown, as an outside edit made
  // during the prompt would.
  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view argument) override {
    files_.Put(kConfig, edited_, true);
    return ScriptedMessages::Show(kind, text, caption, argument);
  }

 private:
  MemoryFiles& files_;
  std::string edited_;
};

TEST_F(AreaStore, ASessionWorksOnTheFileAsItIsAfterAQuestion) {
  const std::string before = kGeneral + Area("Area.001", "a", "1") + Area("Area.002", "b", "2");
  const std::string edited = before + Area("Area.003", "added meanwhile", "3");
  // The file starts read-only, so removing b asks the question, and the question rewrites the
  // file.
  files.Put(kConfig, before, true);
  EditingMessages editing(files, edited);
  StoreSession session;
  TStoreAccess shared{files, editing, {}, &session};
  Entries({"b"});
  ASSERT_TRUE(CheckRegistered(&data, shared));
  entries[0].Delete = 1;
  ASSERT_TRUE(DeleteAreas(&data, true, shared));
  ASSERT_TRUE(CommitStore(kConfig, shared));
  // The backup and the change are both made from the file as edited while the question was open.
  // Area.003 is kept, and its layer drops from 3 to 2 once b is gone.
  EXPECT_EQ(files.Bytes(kBackup), edited);
  EXPECT_EQ(Config(), kGeneral + Area("Area.001", "a", "1") + Area("Area.003", "added meanwhile", "2"))
      << "the area added while the prompt was open is kept";
}

}  // namespace

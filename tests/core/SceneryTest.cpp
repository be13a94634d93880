/*
 * Checks scenery registration and removal against an in-memory file store and scripted message
 * boxes, with no real disk or dialog. The fixture seeds a simulator folder holding scenery.cfg,
 * marks catalogue rows present by writing a .bgl below each row's folder, and drives
 * RegisterScenery and DeleteScenery through a TSceneryMachine that also holds a folder relativiser
 * and a previous-product lookup. Assertions read the result back as an INI file, count the calls
 * the store records (Read, Copy, Replace, the order of copies) and inspect the boxes shown.
 * Parameterised suites cover how a row's folder is written, every cause that stops an action, and
 * which areas the keep questions leave.
 */
#include "Scenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Inifile.h"
#include "MemIniFile.h"
#include "MemoryFiles.h"
#include "SceneryTexts.h"
#include "fs2002/SceneryCatalog.h"
#include "fs2004/SceneryCatalog.h"

namespace {

// The shell's answer for two folders, as far as these tests need it: a common
// root is required; the path climbs out of what is left of the first folder.
bool RelativePath(const std::string& from, const std::string& to, std::string& relative) {
  // Appending a backslash flushes the last part when the loop ends, and empty parts from doubled
  // or trailing separators are dropped, so "C:\\Games\\FS9\\" and "C:\\Games\\FS9" both split into
  // {C:, Games, FS9}.
  auto split = [](const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + "\\") {
      if (c != '\\') { part += c; continue; }
      if (!part.empty()) parts.push_back(part);
      part.clear();
    }
    return parts;
  };
  // Parts are compared ignoring ASCII case, which is why "c:\\games\\fs9" matches the simulator
  // folder in the SameFolderOtherCase row.
  const auto a = split(from), b = split(to);
  std::size_t common = 0;
  while (common < a.size() && common < b.size() && EqualIgnoringAsciiCase(a[common], b[common])) ++common;
  // No shared first part (another drive, or a share against a drive letter) yields no relative
  // path, and registration must then write the absolute folder, as the OtherDrive and share rows
  // expect.
  if (common == 0) return false;
  // The first ".." covers one leftover part of the first folder, so the loop below starts at
  // common + 1. From C:\\Games\\FS9 to C:\\Games\\Addon, common is 2 and a has 3 parts, giving
  // ".." then "\\Addon". To C:\\Games\\FS9\\Addon, common equals a.size() and the result is
  // ".\\Addon".
  relative = common == a.size() ? "." : "..";
  for (std::size_t i = common + 1; i < a.size(); ++i) relative += "\\..";
  for (std::size_t i = common; i < b.size(); ++i) relative += "\\" + b[i];
  return true;
}

// addonPath is the add-on folder handed to registration, and expected is the Local value the row
// must end up with in its AData entry.
struct LocalCase {
  const char* name;
  const char* addonPath;
  const char* expected;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const LocalCase& c, std::ostream* out) { *out << c.name; }

// The simulator in C:\Games\FS9; the row Addon Scenery\Mirtaval\RJGG.
const LocalCase kLocals[] = {
    {"SameFolderWithBackslash", "C:\\Games\\FS9\\", "Addon Scenery\\Mirtaval\\RJGG"},
    {"SameFolderOtherCase", "c:\\games\\fs9", "Addon Scenery\\Mirtaval\\RJGG"},
    {"OtherDrive", "D:\\Addon", "D:\\Addon\\Addon Scenery\\Mirtaval\\RJGG"},
    {"SiblingFolder", "C:\\Games\\Addon", "..\\Addon\\Addon Scenery\\Mirtaval\\RJGG"},
    {"BelowTheSimulator", "C:\\Games\\FS9\\Addon", ".\\Addon\\Addon Scenery\\Mirtaval\\RJGG"},
    {"NoRelativePathFallsBackToAbsolute", "\\\\server\\addon", "\\\\server\\addon\\Addon Scenery\\Mirtaval\\RJGG"},
};

// The fixture: an FS2004 simulator folder with scenery.cfg and the add-on's
// folders; a test adds the .bgl files it wants present.
class SceneryOperation : public ::testing::Test {
 protected:
  // The AData tables of both editions are globals that registration fills, so each test starts
  // them from empty A_DATA values or it would see the previous test's rows.
  SceneryOperation() {
    files.Put(kConfig, kGeneral);
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    for (auto& entry : fs2002::AData) entry = A_DATA{};
  }

  // The file goes to <addon>\\<row Local>\\Scenery\\area.BGL. A row counts as present only through
  // such a file below its Scenery folder.
  void Present(const SceneryRow& row, const std::string& addon = kAddon) {
    files.Put(addon + "\\" + row.Local + "\\Scenery\\" + "area.BGL", "bgl");
  }
  void AllPresent(const TSceneryEdition& edition) {
    for (int i = 0; i < edition.rows; ++i) Present(edition.catalog[i]);
  }
  // Register passes the simulator folder with a trailing backslash and Delete passes it without
  // one. Both must still resolve to kConfig, which every assertion reads.
  bool Register(const TSceneryEdition& edition, const char* folder = "C:\\FS9\\", const std::string& addon = kAddon) {
    return RegisterScenery(edition, machine, {folder, addon});
  }
  bool Delete(const TSceneryEdition& edition, const std::string& addon = kAddon) {
    return DeleteScenery(edition, machine, {"C:\\FS9", addon});
  }
  std::string Config() const { return files.Bytes(kConfig); }
  // Collects the Local value of each section whose name starts with "Area." (rfind at position 0
  // is a prefix test), in the order ReadSections returns them. The default terrain comes first.
  std::vector<std::string> AreaFolders() const {
    const MemIniFile ini(Config());
    std::vector<std::string> sections, folders;
    ini.ReadSections(sections);
    for (const auto& s : sections)
      if (s.rfind("Area.", 0) == 0) folders.push_back(ini.ReadString(s, "Local", ""));
    return folders;
  }

  // The per-run backup is rewritten by every action that reaches its backup step. kFirstBackup
  // below is written only once.
  static inline const std::string kConfig = "C:\\FS9\\scenery.cfg";
  static inline const std::string kBackup = "C:\\FS9\\scenery.MV_BAK";
  static inline const std::string kFirstBackup = "C:\\FS9\\scenery.MV_ORG";
  // The add-on folder equals the simulator folder here, so each row's Local is written unchanged,
  // as the first-registration test checks.
  static inline const std::string kAddon = "C:\\FS9";
  static inline const std::string kGeneral =
      "[General]\r\nTitle=FS9 World Scenery\r\n\r\n"
      "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n\r\n";

  MemoryFiles files;
  ScriptedMessages messages;
  bool previousProduct = false;
  int previousProductLookups = 0;
  // The lookup counts its calls so a test can prove that the previous-product answer was never
  // asked for. Its result is whatever previousProduct holds at the moment of the call.
  TSceneryMachine machine{files, messages, RelativePath, [this] {
                            ++previousProductLookups;
                            return previousProduct;
                          }};
};

class SceneryLocal : public SceneryOperation, public ::testing::WithParamInterface<LocalCase> {};

// scenery.cfg is empty and no row's files are written. The assertions only look at AData[12],
// where registration puts the Local it computed for the add-on folder given by the parameter.
TEST_P(SceneryLocal, FolderAsTheSimulatorIsToFindIt) {
  files.Put("C:\\Games\\FS9\\scenery.cfg", "");
  EXPECT_TRUE(RegisterScenery(fs2004::SceneryEdition, machine, {"C:\\Games\\FS9", GetParam().addonPath}));
  EXPECT_EQ(fs2004::AData[12].Local, GetParam().expected);
  EXPECT_EQ(fs2004::AData[12].Title, "Mirtaval - RJGG");
}

// Each instance is named after the case name, so failures read
// SceneryLocal/FolderAsTheSimulatorIsToFindIt/OtherDrive and so on.
INSTANTIATE_TEST_SUITE_P(Examples, SceneryLocal, ::testing::ValuesIn(kLocals),
                         [](const auto& info) { return std::string(info.param.name); });

// The default terrain holds Area.001 and layer 1, so catalogue row r lands in Area.(r+2) with
// layer r+2. For example, row 0 goes to Area.002 at layer 2 and the last fs2004 row (15) to
// Area.017.
TEST_F(SceneryOperation, FirstRegistrationAppendsEveryRowInCatalogueOrder) {
  AllPresent(fs2004::SceneryEdition);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  EXPECT_EQ(files.Bytes(kBackup), kGeneral);
  const MemIniFile ini(Config());
  for (int row = 0; row < fs2004::kSceneryRows; ++row) {
    char name[16];
    // %03d pads to three digits, matching the section names the registration writes, for example
    // Area.002.
    std::snprintf(name, sizeof name, "Area.%03d", row + 2);
    EXPECT_EQ(ini.ReadString(name, "Title", ""), fs2004::SceneryCatalog[row].Title);
    EXPECT_EQ(ini.ReadString(name, "Local", ""), fs2004::SceneryCatalog[row].Local);
    EXPECT_EQ(ini.ReadString(name, "Layer", ""), std::to_string(row + 2));
    EXPECT_EQ(ini.ReadString(name, "Active", ""), "TRUE");
  }
  EXPECT_TRUE(messages.boxes.empty());
}

// One read of scenery.cfg per action, the backup written from it; a removal
// reads once more after its keep questions, and backs up what it then found.
TEST_F(SceneryOperation, ActionsReadSceneryCfgOnceAndBackUpWhatTheyRead) {
  AllPresent(fs2004::SceneryEdition);
  // This is the exact record the store keeps for the copy to the per-run backup. Counting it
  // proves there is one backup per action.
  const std::string heldCopy = "Copy " + kConfig + " -> " + kBackup + " (held)";
  EXPECT_TRUE(Register(fs2004::SceneryEdition));
  EXPECT_EQ(files.Count("Read"), 1);
  EXPECT_EQ(std::count(files.calls.begin(), files.calls.end(), heldCopy), 1);
  EXPECT_EQ(files.Bytes(kBackup), kGeneral);
  const std::string registered = Config();

  files.calls.clear();
  // With previousProduct false, only the first keep question is asked, so a single Yes answers the
  // whole removal.
  messages.answers = {kAnswerYes};  // keep AFCAD2
  EXPECT_TRUE(Delete(fs2004::SceneryEdition));
  // The removal reads once before its questions and once after them, unlike registration's single
  // read.
  EXPECT_EQ(files.Count("Read"), 2);
  EXPECT_EQ(std::count(files.calls.begin(), files.calls.end(), heldCopy), 1);
  // The backup holds the registered content that the second read found, not the default file.
  EXPECT_EQ(files.Bytes(kBackup), registered);
}

// Nothing changes on the second run, so no Replace happens. The first backup already exists, so
// the one Copy is the per-run backup.
TEST_F(SceneryOperation, SecondRegistrationBacksUpAgainButDoesNotRewrite) {
  AllPresent(fs2002::SceneryEdition);
  ASSERT_TRUE(Register(fs2002::SceneryEdition));
  const std::string registered = Config();
  files.calls.clear();
  ASSERT_TRUE(Register(fs2002::SceneryEdition));
  EXPECT_EQ(files.Count("Replace"), 0);
  EXPECT_EQ(files.Count("Copy"), 1);
  EXPECT_EQ(files.Bytes(kBackup), registered);
  EXPECT_EQ(Config(), registered);
}

// scenery.MV_ORG: the library as the first action that came to change it
// found it, made before anything else and never written again.
TEST_F(SceneryOperation, FirstBackupIsMadeOnceAndKeptByLaterActions) {
  AllPresent(fs2004::SceneryEdition);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  EXPECT_EQ(files.Bytes(kFirstBackup), kGeneral);
  // find returns end() when a record is missing, so the EXPECT_LT below also fails when the
  // first-backup copy never happened.
  const auto first = std::find(files.calls.begin(), files.calls.end(),
                               "Copy " + kConfig + " -> " + kFirstBackup + " (held)");
  const auto every = std::find(files.calls.begin(), files.calls.end(), "Copy " + kConfig + " -> " + kBackup + " (held)");
  EXPECT_LT(first, every) << "the first backup comes before the backup of every run";

  const std::string registered = Config();
  ASSERT_NE(registered, kGeneral);
  // No lets the first kept area go as well, so the removal leaves the file as kGeneral again. The
  // later registration's per-run backup must hold that state.
  messages.answers = {kAnswerNo};  // AFCAD2 goes too
  ASSERT_TRUE(Delete(fs2004::SceneryEdition));
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  EXPECT_EQ(files.Bytes(kFirstBackup), kGeneral);
  // Across the removal and the second registration, no further copy to the first backup is made,
  // and it still holds the untouched original.
  EXPECT_EQ(files.Count("Copy " + kConfig + " -> " + kFirstBackup), 1);
  EXPECT_EQ(files.Bytes(kBackup), kGeneral) << "the backup of every run holds what the removal left";
}

// A read-only scenery.cfg is copied to the first backup before the answer to
// its prompt clears the attribute, so that the copy keeps it.
TEST_F(SceneryOperation, FirstBackupOfAReadOnlyFileIsMadeBeforeTheAttributeGoes) {
  // The third argument marks the file read-only, which makes registration ask before clearing the
  // attribute. The clearing is recorded as "SetArchiveOnly <path>".
  files.Put(kConfig, kGeneral, true);
  AllPresent(fs2004::SceneryEdition);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  const auto first = std::find(files.calls.begin(), files.calls.end(),
                               "Copy " + kConfig + " -> " + kFirstBackup + " (held)");
  const auto cleared = std::find(files.calls.begin(), files.calls.end(), "SetArchiveOnly " + kConfig);
  ASSERT_NE(cleared, files.calls.end());
  EXPECT_LT(first, cleared);
}

// No first backup where the action stopped before its backup, or had nothing to change.
TEST_F(SceneryOperation, NoFirstBackupWithoutABackup) {
  // No row is present, so registration warns and returns true without reaching a backup.
  EXPECT_TRUE(Register(fs2004::SceneryEdition));  // no row present
  EXPECT_FALSE(files.Has(kFirstBackup));
  files.Put(kConfig, kGeneral, true);
  AllPresent(fs2004::SceneryEdition);
  // Refusing the read-only prompt stops registration before its backup, so no first backup appears
  // either.
  messages.answers = {kAnswerNo};  // the read-only prompt refused
  EXPECT_FALSE(Register(fs2004::SceneryEdition));
  EXPECT_FALSE(files.Has(kFirstBackup));
}

// When the presence of the first backup cannot be told, it may neither be
// overwritten nor passed over: the action stops before any change.
TEST_F(SceneryOperation, FirstBackupWhosePresenceCannotBeToldStopsTheAction) {
  // Only the first-backup path reports an unknown presence. Every other path is answered by the
  // ordinary store.
  struct UnknownFirstBackup : MemoryFiles {
    Presence Look(const std::string& path) override {
      return path == kFirstBackup ? Presence::Unknown : MemoryFiles::Look(path);
    }
  } unknown;
  unknown.Put(kConfig, kGeneral);
  unknown.Put(kFirstBackup, "the library before the tool");
  // A separate machine over this store, with the previous-product lookup fixed to false.
  TSceneryMachine onUnknown{unknown, messages, RelativePath, [] { return false; }};
  for (int i = 0; i < fs2004::kSceneryRows; ++i)
    unknown.Put(kAddon + "\\" + fs2004::SceneryCatalog[i].Local + "\\Scenery\\area.bgl", "bgl");
  EXPECT_FALSE(RegisterScenery(fs2004::SceneryEdition, onUnknown, {"C:\\FS9", kAddon}));
  // The only box is the backup error. The first backup keeps its content, scenery.cfg is not
  // written and no per-run backup is made.
  EXPECT_EQ(messages.Texts(), std::vector<const Bilingual*>{&texts::kBackupNotMade});
  EXPECT_EQ(unknown.Bytes(kFirstBackup), "the library before the tool");
  EXPECT_EQ(unknown.Bytes(kConfig), kGeneral);
  EXPECT_FALSE(unknown.Has(kBackup));
}

// After a full registration, the store is replaced by one holding just the registered file and the
// files of every row except row 5. Row 5 sits in Area.007 at layer 7.
TEST_F(SceneryOperation, RowWhoseFilesAreGoneIsRemovedAndNothingAdded) {
  AllPresent(fs2004::SceneryEdition);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  const std::string registered = Config();
  files = MemoryFiles();
  files.Put(kConfig, registered);
  for (int row = 0; row < fs2004::kSceneryRows; ++row)
    if (row != 5) Present(fs2004::SceneryCatalog[row]);
  // Area.007 disappears. The areas above it keep their section names but drop one layer: Area.008
  // from 8 to 7 and Area.017 from 17 to 16. The single Replace shows that removal and renumbering
  // are written in one go.
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  const MemIniFile ini(Config());
  EXPECT_EQ(ini.ReadString("Area.007", "Local", "(gone)"), "(gone)");
  EXPECT_EQ(ini.ReadString("Area.006", "Layer", ""), "6");
  EXPECT_EQ(ini.ReadString("Area.008", "Layer", ""), "7") << "the layers above moved down";
  EXPECT_EQ(ini.ReadString("Area.017", "Layer", ""), "16");
  EXPECT_EQ(files.Count("Replace"), 1);
}

// The existing area names row 12's folder in lower case and is switched off. Matching ignores
// case, so the row is not added a second time, leaving two areas, and Active stays FALSE.
TEST_F(SceneryOperation, AreaSwitchedOffStaysOff) {
  files.Put(kConfig, kGeneral + "[Area.002]\r\nTitle=RJGG\r\nLocal=addon scenery\\mirtaval\\rjgg\r\nLayer=2\r\n"
                                "Active=FALSE\r\n\r\n");
  Present(fs2004::SceneryCatalog[12]);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  EXPECT_EQ(MemIniFile(Config()).ReadString("Area.002", "Active", ""), "FALSE");
  EXPECT_EQ(AreaFolders().size(), 2u);
}

// The missing rows are found before scenery.cfg is touched: the action warns, returns true, and
// neither reads nor backs up the file.
TEST_F(SceneryOperation, NoRowPresentWarnsAndLeavesTheFileUnread) {
  ASSERT_TRUE(Register(fs2002::SceneryEdition));
  EXPECT_EQ(messages.Texts(), std::vector<const Bilingual*>{&texts::kNoSceneryToRegister});
  EXPECT_EQ(messages.boxes[0].kind, BoxKind::Warning);
  EXPECT_EQ(files.Count("Read"), 0);
  EXPECT_EQ(files.Count("Copy"), 0);
}

// The fresh store has no scenery.cfg. The rows are written after the reset, so only the missing
// file can stop both actions, each with the same error box.
TEST_F(SceneryOperation, MissingSceneryCfgStopsBothOperations) {
  files = MemoryFiles();
  AllPresent(fs2004::SceneryEdition);
  EXPECT_FALSE(Register(fs2004::SceneryEdition));
  EXPECT_FALSE(Delete(fs2004::SceneryEdition));
  ASSERT_EQ(messages.boxes.size(), 2u);
  for (const auto& box : messages.boxes) {
    EXPECT_EQ(box.text, &texts::kSceneryCfgMissing);
    EXPECT_EQ(box.caption, &texts::kSceneryCfgMissingCaption);
    EXPECT_EQ(box.kind, BoxKind::Error);
  }
  EXPECT_FALSE(files.Has(kBackup));
}

// A folder that cannot be searched is not a folder without scenery: taking it
// for one would remove the area of an airport that is still installed.
TEST_F(SceneryOperation, UnsearchableSceneryFolderStopsRegistrationBeforeAnyChange) {
  AllPresent(fs2004::SceneryEdition);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  const std::string registered = Config();
  // failMatch makes every folder search fail. A failure must stop registration rather than count
  // the row as absent.
  files.failMatch = true;
  files.calls.clear();
  EXPECT_FALSE(Register(fs2004::SceneryEdition));
  ASSERT_EQ(messages.Texts(), std::vector<const Bilingual*>{&texts::kSceneryFolderUnreadable});
  // The argument is row 0's Scenery folder, so the first search that fails stops the action at
  // once.
  EXPECT_EQ(messages.boxes[0].argument, kAddon + "\\" + fs2004::SceneryCatalog[0].Local + "\\Scenery");
  EXPECT_EQ(Config(), registered);
  EXPECT_EQ(files.Count("Copy") + files.Count("Replace") + files.Count("Read"), 0);
}

// defaultAnswer answers every question with Yes. Since previousProduct is false, a single keep
// question is expected, and its area stays beside the default terrain.
TEST_F(SceneryOperation, UnsearchableFolderStillAsksWhetherToKeepItsArea) {
  AllPresent(fs2004::SceneryEdition);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  files.failMatch = true;
  messages.defaultAnswer = kAnswerYes;
  ASSERT_TRUE(Delete(fs2004::SceneryEdition));
  EXPECT_EQ(messages.Texts(), std::vector<const Bilingual*>{&texts::kKeepAfcad2})
      << "a folder that may hold the files is asked about as one that does";
  EXPECT_EQ(AreaFolders().size(), 2u) << "the default terrain and the kept area";
}

// The refusal ends the action with no box after the prompt and leaves the file as it was.
TEST_F(SceneryOperation, RefusedReadOnlyPromptEndsSilently) {
  files.Put(kConfig, kGeneral, true);
  AllPresent(fs2004::SceneryEdition);
  messages.answers = {kAnswerNo};
  EXPECT_FALSE(Register(fs2004::SceneryEdition));
  EXPECT_EQ(messages.Texts(), std::vector<const Bilingual*>{&texts::kReadOnlyUpdate});
  EXPECT_EQ(Config(), kGeneral);
}

// arrange runs after every row is made present and changes the store or scenery.cfg. message and
// argument are what the single error box must show.
struct StopCase {
  const char* name;
  void (*arrange)(MemoryFiles&);
  const Bilingual* message;
  const char* argument;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// A layer that is not a number, or 2147483647 (the largest 32-bit int), names its section. The
// sizes start just past kLargestSceneryCfg and include 4,294,967,299, which is 2^32 + 3 and would
// wrap to 3 in a 32-bit count. A folder placed at the first-backup path makes its copy fail.
const StopCase kStops[] = {
    {"BadLayer",
     [](MemoryFiles& f) { f.Put("C:\\FS9\\scenery.cfg", "[Area.004]\r\nLocal=x\r\nLayer=abc\r\n"); },
     &texts::kLayerNotNumber, "Area.004"},
    {"LayerTooHigh",
     [](MemoryFiles& f) { f.Put("C:\\FS9\\scenery.cfg", "[Area.004]\r\nLocal=x\r\nLayer=2147483647\r\n"); },
     &texts::kLayerTooHigh, "Area.004"},
    {"WriteFails", [](MemoryFiles& f) { f.failReplace = true; }, &texts::kSceneryCfgNotWritten, ""},
    {"BackupFails", [](MemoryFiles& f) { f.failCopy = true; }, &texts::kBackupNotMade, ""},
    {"ReadFails", [](MemoryFiles& f) { f.failRead = true; }, &texts::kSceneryCfgUnreadable, ""},
    // Sizes told apart from what a 32-bit count would make of them.
    {"OneByteOverTheLimit", [](MemoryFiles& f) { f.PutHuge("C:\\FS9\\scenery.cfg", kLargestSceneryCfg + 1); },
     &texts::kSceneryCfgTooLarge, "C:\\FS9\\scenery.cfg (67,108,865)"},
    {"OneAndAHalfGigabytes", [](MemoryFiles& f) { f.PutHuge("C:\\FS9\\scenery.cfg", 1610612736); },
     &texts::kSceneryCfgTooLarge, "C:\\FS9\\scenery.cfg (1,610,612,736)"},
    {"FourGigabytesAndAFewBytes", [](MemoryFiles& f) { f.PutHuge("C:\\FS9\\scenery.cfg", 4294967299); },
     &texts::kSceneryCfgTooLarge, "C:\\FS9\\scenery.cfg (4,294,967,299)"},
    // A count of digits divisible by three gets no comma in front.
    {"NineDigits", [](MemoryFiles& f) { f.PutHuge("C:\\FS9\\scenery.cfg", 134217728); },
     &texts::kSceneryCfgTooLarge, "C:\\FS9\\scenery.cfg (134,217,728)"},
    {"TwelveDigits", [](MemoryFiles& f) { f.PutHuge("C:\\FS9\\scenery.cfg", 999999999999); },
     &texts::kSceneryCfgTooLarge, "C:\\FS9\\scenery.cfg (999,999,999,999)"},
    // The first backup is made before the backup of every run.
    {"FirstBackupFails", [](MemoryFiles& f) { f.MakeFolder("C:\\FS9\\scenery.MV_ORG"); }, &texts::kBackupNotMade,
     ""},
};

class SceneryStop : public SceneryOperation, public ::testing::WithParamInterface<StopCase> {};

// before is taken after arrange, so it holds the arranged content. Every cause must show exactly
// one Error box, return false and leave scenery.cfg as it was.
TEST_P(SceneryStop, IsReportedAsAnErrorAndNeverAsCompleted) {
  AllPresent(fs2002::SceneryEdition);
  GetParam().arrange(files);
  const std::string before = Config();
  EXPECT_FALSE(Register(fs2002::SceneryEdition));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].kind, BoxKind::Error);
  EXPECT_EQ(messages.boxes[0].text, GetParam().message);
  EXPECT_EQ(messages.boxes[0].argument, GetParam().argument);
  EXPECT_EQ(Config(), before);
}

// A write into the file itself that could neither finish nor be undone: the
// user is not told the file is unchanged, and is told where its previous
// content is, which the backup made before must then hold.
TEST_F(SceneryOperation, AWriteThatMayHaveDamagedTheFileSaysSoAndNamesTheBackup) {
  AllPresent(fs2004::SceneryEdition);
  // damageReplace makes the write into scenery.cfg change the file and then fail, so the file no
  // longer equals kGeneral while the backup still does.
  files.damageReplace = true;
  EXPECT_FALSE(Register(fs2004::SceneryEdition));
  ASSERT_EQ(messages.Texts(), std::vector<const Bilingual*>{&texts::kSceneryCfgMayBeDamaged});
  EXPECT_EQ(messages.boxes[0].kind, BoxKind::Error);
  EXPECT_EQ(files.Bytes(kBackup), kGeneral);
  EXPECT_NE(Config(), kGeneral);
}

// Too large to read is decided before anything is backed up or written, and
// the limit itself is still read.
TEST_F(SceneryOperation, SceneryCfgPastTheLimitStopsRemovalBeforeAnyChange) {
  AllPresent(fs2004::SceneryEdition);
  // The file is one byte past the limit. The refusal comes before any Copy or Replace, and no
  // backup file exists afterwards.
  files.PutHuge(kConfig, kLargestSceneryCfg + 1);
  EXPECT_FALSE(Delete(fs2004::SceneryEdition));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, &texts::kSceneryCfgTooLarge);
  EXPECT_EQ(files.Count("Copy") + files.Count("Replace"), 0);
  EXPECT_FALSE(files.Has(kBackup));

  // A file of exactly kLargestSceneryCfg bytes is accepted, and the removal completes with no box.
  files.PutHuge(kConfig, kLargestSceneryCfg);
  messages.boxes.clear();
  EXPECT_TRUE(Delete(fs2004::SceneryEdition));
  EXPECT_EQ(messages.boxes.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Causes, SceneryStop, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneryOperation, TooLongPathsAreRefusedBeforeAnythingIsTouched) {
  // "C:\\" plus 242 characters is 245. Adding "\\scenery.cfg" gives 257, and "\\scenery.MV_BAK"
  // gives 260, one past the 259 characters the next test accepts.
  const std::string longFolder = "C:\\" + std::string(242, 'f');  // scenery.cfg fits, the backup not
  // The simulator folder: its backup path would not fit.
  EXPECT_FALSE(RegisterScenery(fs2004::SceneryEdition, machine, {longFolder, kAddon}));
  // The add-on folder: a row's search pattern would not fit.
  EXPECT_FALSE(RegisterScenery(fs2004::SceneryEdition, machine, {"C:\\FS9", "D:\\" + std::string(220, 'a')}));
  // Removal checks the add-on folder's length as registration does. The three refusals happen
  // before the store records any call.
  EXPECT_FALSE(DeleteScenery(fs2004::SceneryEdition, machine, {"C:\\FS9", "D:\\" + std::string(220, 'a')}));
  ASSERT_EQ(messages.boxes.size(), 3u);
  for (const auto& box : messages.boxes) EXPECT_EQ(box.text, &texts::kPathTooLong);
  EXPECT_EQ(messages.boxes[0].argument, longFolder + "\\scenery.MV_BAK");
  EXPECT_TRUE(files.calls.empty());
}

TEST_F(SceneryOperation, LongestFolderThatFitsIsAccepted) {
  // 3 + 241 + 15 = 259 characters for the backup path, the longest accepted. Only row 3 is
  // present, so something is registered and a backup is written.
  const std::string folder = "C:\\" + std::string(241, 'f');  // its backup path has 259 characters
  files.Put(folder + "\\scenery.cfg", "");
  Present(fs2004::SceneryCatalog[3]);
  EXPECT_TRUE(RegisterScenery(fs2004::SceneryEdition, machine, {folder, kAddon}));
  EXPECT_TRUE(files.Has(folder + "\\scenery.MV_BAK"));
}

// With nothing registered, the removal still backs up scenery.cfg but has no area to remove, so it
// writes nothing and shows nothing.
TEST_F(SceneryOperation, RemovalWithNothingRegisteredBacksUpAndWritesNothing) {
  ASSERT_TRUE(Delete(fs2004::SceneryEdition));
  EXPECT_TRUE(files.Has(kBackup));
  EXPECT_EQ(files.Count("Replace"), 0);
  EXPECT_TRUE(messages.boxes.empty());
}

// Another program adds an area while the keep question is open: the removal
// works on the file as it is after the question, and the area stays.
TEST_F(SceneryOperation, RemovalWorksOnTheFileAsItIsAfterItsQuestions) {
  AllPresent(fs2004::SceneryEdition);
  ASSERT_TRUE(Register(fs2004::SceneryEdition));
  // The subclass appends Area.900 to scenery.cfg whenever a Question box is shown, then answers as
  // the scripted base does.
  struct Editing : ScriptedMessages {
    MemoryFiles* files = nullptr;
    int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view argument) override {
      if (kind == BoxKind::Question)
        files->Put(kConfig, files->Bytes(kConfig) + "[Area.900]\r\nLocal=Addon Scenery\\Mine\r\nLayer=900\r\n");
      return ScriptedMessages::Show(kind, text, caption, argument);
    }
  } editing;
  editing.files = &files;
  // No removes every fs2004 row. previousProduct is false, so the first keep question is the only
  // question.
  editing.defaultAnswer = kAnswerNo;
  TSceneryMachine editingMachine{files, editing, RelativePath, [] { return false; }};
  ASSERT_TRUE(DeleteScenery(fs2004::SceneryEdition, editingMachine, {"C:\\FS9", kAddon}));
  ASSERT_EQ(editing.boxes.size(), 1u) << "the AFCAD2 question only";
  EXPECT_EQ(AreaFolders(), (std::vector<std::string>{"Scenery\\World", "Addon Scenery\\Mine"}));
  // Area.900 exists only in the read made after the question. Its layer drops by the 16 removed
  // rows, 900 − 16 = 884, while its section stays.
  EXPECT_EQ(MemIniFile(Config()).ReadString("Area.900", "Layer", ""), "884") << "lowered past the 16 removed";
}

// Removal questions: which rows stay for each answer and installed state.
struct KeepCase {
  const char* name;
  bool fs2004;
  bool previousProduct;
  bool akashiPresent;
  std::vector<int> answers;
  std::vector<const Bilingual*> asked;
  std::vector<int> keptRows;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const KeepCase& c, std::ostream* out) { *out << c.name; }

// The same add-on row is index 12 in fs2002 and 13 in fs2004, because the fs2004 rows 2 to 15 are
// the fs2002 rows 1 to 14. A Yes to the coast question keeps that row only when its files are
// present. With no previous product, fs2002 asks nothing and removes everything.
const KeepCase kKeeps[] = {
    {"Fs2002YesKeepsCoastAndAkashi", false, true, true, {kAnswerYes}, {&texts::kKeepCoastFs2002}, {0, 12}},
    {"Fs2002YesWithoutAkashiFilesKeepsCoastOnly", false, true, false, {kAnswerYes}, {&texts::kKeepCoastFs2002}, {0}},
    {"Fs2002NoRemovesAll", false, true, true, {kAnswerNo}, {&texts::kKeepCoastFs2002}, {}},
    {"Fs2002WithoutPreviousProductAsksNothing", false, false, true, {}, {}, {}},
    {"Fs2004BothYes", true, true, true, {kAnswerYes, kAnswerYes},
     {&texts::kKeepAfcad2, &texts::kKeepCoastFs2004}, {0, 1, 13}},
    {"Fs2004AfcadNoCoastYes", true, true, true, {kAnswerNo, kAnswerYes},
     {&texts::kKeepAfcad2, &texts::kKeepCoastFs2004}, {1, 13}},
    {"Fs2004WithoutPreviousProductAsksAfcadOnly", true, false, true, {kAnswerYes}, {&texts::kKeepAfcad2}, {0}},
};

class KeepQuestions : public SceneryOperation, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepQuestions, DecideWhichAreasStay) {
  const KeepCase& c = GetParam();
  const TSceneryEdition& edition = c.fs2004 ? fs2004::SceneryEdition : fs2002::SceneryEdition;
  // Index of the row whose files akashiPresent controls, in the chosen edition.
  const int akashi = c.fs2004 ? 13 : 12;
  for (int row = 0; row < edition.rows; ++row) Present(edition.catalog[row]);
  ASSERT_TRUE(Register(edition));
  // The store is rebuilt with the registered file and every row's files except that row, so the
  // removal sees it as no longer installed.
  if (!c.akashiPresent) {
    const std::string cfg = Config();
    files = MemoryFiles();
    files.Put(kConfig, cfg);
    for (int row = 0; row < edition.rows; ++row)
      if (row != akashi) Present(edition.catalog[row]);
  }
  // This is set after registration, so the lookup only answers for the removal.
  previousProduct = c.previousProduct;
  messages.answers.assign(c.answers.begin(), c.answers.end());
  ASSERT_TRUE(Delete(edition));
  EXPECT_EQ(messages.Texts(), c.asked);
  std::vector<std::string> kept;
  for (int row : c.keptRows) kept.push_back(edition.catalog[row].Local);
  auto folders = AreaFolders();
  // Area.001 is the default terrain, always first, and never part of keptRows.
  folders.erase(folders.begin());  // the simulator's own area
  EXPECT_EQ(folders, kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepQuestions, ::testing::ValuesIn(kKeeps),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing registered, the coast row is not found in scenery.cfg, so neither the question nor
// the lookup happens, even though previousProduct is true.
TEST_F(SceneryOperation, RegistryIsReadOnlyForAMarkedPresentCoastRow) {
  // Nothing registered: no question and no registry lookup.
  previousProduct = true;
  AllPresent(fs2002::SceneryEdition);
  ASSERT_TRUE(Delete(fs2002::SceneryEdition));
  EXPECT_EQ(previousProductLookups, 0);
  EXPECT_TRUE(messages.boxes.empty());
}

// Removal leaves AData[3] with the Title and Active that registration put there. SData.Count stays
// at the 15 fs2002 rows, and scenery.cfg returns to kGeneral.
TEST_F(SceneryOperation, RemovalKeepsTitlesAndActiveOfTheRegistration) {
  AllPresent(fs2002::SceneryEdition);
  ASSERT_TRUE(Register(fs2002::SceneryEdition));
  ASSERT_TRUE(Delete(fs2002::SceneryEdition));
  EXPECT_EQ(fs2002::AData[3].Title, "Mirtaval - RJOS");
  EXPECT_EQ(fs2002::AData[3].Active, "TRUE");
  EXPECT_EQ(fs2002::SData.Count, 15);
  EXPECT_EQ(Config(), kGeneral);
}

// Each Title must stay under 64 characters, and each Local must start with the add-on's own
// folder.
TEST(SceneryCatalogs, RowsFitTheirFieldsAndCountsMatch) {
  auto check = [](const TSceneryEdition& edition, int rows) {
    EXPECT_EQ(edition.rows, rows);
    for (int i = 0; i < edition.rows; ++i) {
      EXPECT_LT(std::string(edition.catalog[i].Title).size(), 64u);
      EXPECT_EQ(std::string(edition.catalog[i].Local).rfind("Addon Scenery\\Mirtaval\\", 0), 0u);
    }
  };
  check(fs2002::SceneryEdition, 15);
  check(fs2004::SceneryEdition, 16);
  // The FS2004 rows 2 to 15 are the FS2002 rows 1 to 14.
  for (int i = 1; i < 15; ++i) {
    EXPECT_STREQ(fs2004::SceneryCatalog[i + 1].Title, fs2002::SceneryCatalog[i].Title);
    EXPECT_STREQ(fs2004::SceneryCatalog[i + 1].Local, fs2002::SceneryCatalog[i].Local);
  }
}

// The simulator folder is given with a doubled trailing backslash. Without scenery.cfg nothing is
// written. With it, NewScenery.CFG is overwritten by scenery.cfg's bytes.
TEST(NewSceneryCfg, CopiedWhenSceneryCfgExists) {
  MemoryFiles files;
  CopyNewSceneryCfg(files, "C:\\FS9\\\\");
  EXPECT_FALSE(files.Has("C:\\FS9\\NewScenery.CFG"));
  files.Put("C:\\FS9\\scenery.cfg", "cfg");
  files.Put("C:\\FS9\\NewScenery.CFG", "old");
  CopyNewSceneryCfg(files, "C:\\FS9\\\\");
  EXPECT_EQ(files.Bytes("C:\\FS9\\NewScenery.CFG"), "cfg");
}

}  // namespace

namespace {

// The message names the limit in figures; they must stay the store's.
TEST(SceneryTexts, TooLargeNamesTheStoresLimit) {
  // 67108864 is 64 × 1024 × 1024. Both language versions of the message spell that figure with
  // thousands commas.
  ASSERT_EQ(kLargestSceneryCfg, 67108864u) << "change the figures in the message with the limit";
  for (const char* text : {texts::kSceneryCfgTooLarge.japanese, texts::kSceneryCfgTooLarge.english})
    EXPECT_NE(std::string(text).find("67,108,864"), std::string::npos) << text;
}

}  // namespace

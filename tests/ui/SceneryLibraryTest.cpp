// Registering and removing the add-on's scenery areas from the main window:
// the questions and messages a user sees, and what becomes of scenery.cfg,
// its backup and (FS2004) NewScenery.CFG.
#include <string>
#include <vector>

#include "SceneryActionTest.h"

namespace ui {
namespace {

// Fifteen rows. Row 0 is the FS2002 coast area and row 12 is the Akashi area, and the removal
// cases keep both by index.
const std::vector<Row> kFs2002Rows = {
    {"Mirtaval - Dovrel3 Coast for FS2002", "Addon Scenery\\Mirtaval\\Dv3_Coast2"},
    {"Mirtaval - Dovrel4 Terrain", "Addon Scenery\\Mirtaval\\Dv4_Terrain"},
    {"Mirtaval - RJFS", "Addon Scenery\\Mirtaval\\RJFS"},
    {"Mirtaval - RJOS", "Addon Scenery\\Mirtaval\\RJOS"},
    {"Mirtaval - RJOB", "Addon Scenery\\Mirtaval\\RJOB"},
    {"Mirtaval - RJNT", "Addon Scenery\\Mirtaval\\RJNT"},
    {"Mirtaval - RJCO", "Addon Scenery\\Mirtaval\\RJCO"},
    {"Mirtaval - RJCB", "Addon Scenery\\Mirtaval\\RJCB"},
    {"Mirtaval - RJCK", "Addon Scenery\\Mirtaval\\RJCK"},
    {"Mirtaval - RJCC", "Addon Scenery\\Mirtaval\\RJCC"},
    {"Mirtaval - RJBE", "Addon Scenery\\Mirtaval\\RJBE"},
    {"Mirtaval - RJGG", "Addon Scenery\\Mirtaval\\RJGG"},
    {"Mirtaval - Dovrel3 Akashi", "Addon Scenery\\Mirtaval\\Dv3_Akashi"},
    {"Mirtaval - Dovrel4 Naruto", "Addon Scenery\\Mirtaval\\Dv4_Naruto"},
    {"Mirtaval - Dovrel4 Car", "Addon Scenery\\Mirtaval\\Dv4_Cars"},
};

// Swaps the FS2002 coast row for two rows and then appends the rest, giving 16 rows. Every FS2002
// row i from 1 on sits at i + 1 here, so FS2002 row 12 becomes row 13.
std::vector<Row> Fs2004Rows() {
  std::vector<Row> rows = {{"Mirtaval - AFCAD2", "Addon Scenery\\Mirtaval\\AFCAD2"},
                           {"Mirtaval - Dovrel3 Coast for FS2004", "Addon Scenery\\Mirtaval\\Dv3_Coast4"}};
  rows.insert(rows.end(), kFs2002Rows.begin() + 1, kFs2002Rows.end());
  return rows;
}

// A library as a simulator and years of add-ons leave it: the simulator's own
// areas with keys the tool does not know, a hand-written comment.
std::string RealisticLibrary(int areas) {
  std::string cfg = "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nClean_on_Exit=TRUE\r\n\r\n";
  for (int i = 1; i <= areas; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Area.%03d", i);
    // Areas are numbered Area.001 upward with Layer equal to the number. Texture_ID cycles 2, 3, 1
    // (for i = 1, 2, 3), and only area 7 carries a comment line.
    cfg += std::string("[") + name + "]\r\nTitle=Region " + std::to_string(i) + "\r\nTexture_ID=" +
           std::to_string(i % 3 + 1) + "\r\nRemote=\r\nActive=TRUE\r\nRequired=FALSE\r\nLocal=Scenery\\Region" +
           std::to_string(i) + "\r\nLayer=" + std::to_string(i) + "\r\n" + (i == 7 ? "; moved by hand\r\n" : "") +
           "\r\n";
  }
  return cfg;
}

// The exact bytes the tests expect for an added area, with its keys in an order different from
// RealisticLibrary's.
std::string NewArea(int number, const Row& row, const std::string& local, int layer) {
  char name[16];
  std::snprintf(name, sizeof name, "Area.%03d", number);
  return std::string("[") + name + "]\r\nTitle=" + row.title + "\r\nLocal=" + local +
         "\r\nActive=TRUE\r\nLayer=" + std::to_string(layer) + "\r\nRequired=FALSE\r\nRemote=\r\n\r\n";
}

class SceneryLibraryTest : public SceneryActionTest {
 protected:
  // The library after a first registration of every row into RealisticLibrary(40).
  std::string RegisteredLibrary() const {
    // Rows follow the 40 existing areas as Area.041 onward, with layer 41 + row, so FS2002 ends at
    // Area.055 and FS2004 ends at Area.056.
    std::string cfg = RealisticLibrary(40);
    for (int row = 0; row < static_cast<int>(Rows().size()); ++row)
      cfg += NewArea(41 + row, Rows()[row], LocalOf(row), 41 + row);
    return cfg;
  }
};

class SceneryRegistration : public SceneryLibraryTest, public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(SceneryRegistration, FirstRegistrationAppendsEveryRowAfterABackup) {
  Install(std::get<0>(GetParam()), std::get<1>(GetParam()));
  const std::string original = RealisticLibrary(40);
  WriteBytes(Config(), original);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), RegisteredLibrary());
  EXPECT_EQ(ReadBytes(Backup()), original);
  // NewScenery.CFG must match the new scenery.cfg byte for byte.
  if (edition == Edition::Fs2004)
    EXPECT_EQ(ReadBytes(NewSceneryCfg()), RegisteredLibrary()) << "NewScenery.CFG follows scenery.cfg";
  else
    EXPECT_FALSE(IsFile(NewSceneryCfg())) << "the FS2002 edition has no NewScenery.CFG";
  EXPECT_FALSE(IsFile(Temporary())) << "no temporary file may stay behind";
}

TEST_P(SceneryRegistration, SecondRegistrationBacksUpAgainWithoutRewriting) {
  Install(std::get<0>(GetParam()), std::get<1>(GetParam()));
  WriteBytes(Config(), RegisteredLibrary());
  WriteBytes(Backup(), "an old backup");
  // A fixed write time, compared again after the run; an unchanged time shows that the program did
  // not rewrite scenery.cfg even though nothing needed adding.
  const FILETIME old{0x12345678, 0x01D00000};
  SetLastWrite(Config(), old);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), RegisteredLibrary());
  const FILETIME after = LastWriteOf(Config());
  EXPECT_EQ(CompareFileTime(&old, &after), 0) << "scenery.cfg was rewritten";
  // Even without a rewrite, the backup is refreshed with the current library and the old backup
  // text is gone.
  EXPECT_EQ(ReadBytes(Backup()), RegisteredLibrary());
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, SceneryRegistration, UI_ALL_EDITIONS_AND_LANGUAGES, EditionLanguageName);

class SceneryLibrary : public SceneryLibraryTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(SceneryLibrary, AirportWhoseFilesWereRemovedLosesItsAreaAndTheLayersClose) {
  Install(GetParam(), Language::English);
  WriteBytes(Config(), RegisteredLibrary());
  PutAllRows();
  // size minus 4 picks RJGG in both lists: index 11 of 15 rows for FS2002 and index 12 of 16 for
  // FS2004.
  const int gone = static_cast<int>(Rows().size()) - 4;  // RJGG
  RemoveRow(gone);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  std::string expected = RealisticLibrary(40);
  for (int row = 0; row < static_cast<int>(Rows().size()); ++row)
    if (row != gone) expected += NewArea(41 + row, Rows()[row], LocalOf(row), row < gone ? 41 + row : 40 + row);
  EXPECT_EQ(ConfigBytes(), expected);
}

TEST_P(SceneryLibrary, AreaSwitchedOffByTheUserStaysOff) {
  Install(GetParam(), Language::English);
  std::string cfg = RegisteredLibrary();
  // NewArea puts Active right after Local, so this pattern matches only row 3's area and turns it
  // off.
  const std::string on = "Local=" + LocalOf(3) + "\r\nActive=TRUE";
  cfg.replace(cfg.find(on), on.size(), "Local=" + LocalOf(3) + "\r\nActive=FALSE");
  WriteBytes(Config(), cfg);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), cfg);
}

TEST_P(SceneryLibrary, ReadOnlyLibraryAnsweredNoIsLeftAlone) {
  Install(GetParam(), Language::Japanese);
  WriteBytes(Config(), RealisticLibrary(5));
  WriteBytes(Backup(), "old backup");
  SetFileAttributesW(Config().c_str(), FILE_ATTRIBUTE_READONLY);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kReadOnlyUpdate, IDNO, Config());
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), RealisticLibrary(5));
  EXPECT_TRUE(AttributesOf(Config()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ReadBytes(Backup()), "old backup");
  EXPECT_FALSE(IsFile(NewSceneryCfg()));
  // Clears the read-only flag so the sandbox can delete the folder.
  SetFileAttributesW(Config().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_P(SceneryLibrary, ReadOnlyLibraryAnsweredYesIsUpdated) {
  Install(GetParam(), Language::English);
  WriteBytes(Config(), RealisticLibrary(40));
  SetFileAttributesW(Config().c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kReadOnlyUpdate, IDYES, Config());
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), RegisteredLibrary());
  EXPECT_EQ(ReadBytes(Backup()), RealisticLibrary(40));
  EXPECT_FALSE(AttributesOf(Config()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
}

TEST_P(SceneryLibrary, MissingLibraryStopsBothActions) {
  Install(GetParam(), Language::Japanese);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kConfigMissing, IDOK);
  ExpectIdle();
  Delete();
  Expect(kConfigMissing, IDOK);
  ExpectIdle();
  EXPECT_EQ(EntriesIn(sandbox.SimulatorFolder()), 0u) << "nothing may be created";
}

TEST_P(SceneryLibrary, NoRowPresentWarnsThenCompletes) {
  Install(GetParam(), Language::English);
  WriteBytes(Config(), RealisticLibrary(3));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kNothingToRegister, IDOK);
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), RealisticLibrary(3));
  EXPECT_FALSE(IsFile(Backup())) << "nothing to change, nothing backed up";
  // The FS2004 edition writes NewScenery.CFG even when nothing was registered.
  EXPECT_EQ(IsFile(NewSceneryCfg()), GetParam() == Edition::Fs2004);
}

TEST_P(SceneryLibrary, NoToTheQuestionTouchesNothing) {
  Install(GetParam(), Language::English);
  WriteBytes(Config(), RealisticLibrary(3));
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register(IDNO);
  ExpectIdle();
  Delete(IDNO);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), RealisticLibrary(3));
  // Only scenery.cfg itself is present, so neither answer of No created a backup or a temporary
  // file.
  EXPECT_EQ(EntriesIn(sandbox.SimulatorFolder()), 1u);
}

TEST_P(SceneryLibrary, LayerThatIsNoNumberIsReportedNotCompleted) {
  Install(GetParam(), Language::English);
  std::string cfg = RealisticLibrary(10);
  // "Layer=6\r\n" is 9 bytes, and in RealisticLibrary(10) only Area.006 has layer 6.
  cfg.replace(cfg.find("Layer=6\r\n"), 9, "Layer=abc\r\n");
  WriteBytes(Config(), cfg);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  const Message layerNotNumber{
      L"scenery.cfg のエリア [Area.006] の Layer が数値ではありません。処理を中止します。\n"
      L"scenery.cfg は変更されていません。",
      L"The \"Layer\" of the area [Area.006] in \"scenery.cfg\" is not a number. The process was stopped.\n"
      L"\"scenery.cfg\" was not changed.",
      L"エラー", L"Error"};
  Expect(layerNotNumber, IDOK);
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), cfg);
  // The backup is expected even though the run stops.
  EXPECT_EQ(ReadBytes(Backup()), cfg);
  EXPECT_FALSE(IsFile(NewSceneryCfg()));
}

TEST_P(SceneryLibrary, FolderTooLongForItsPathsIsRefused) {
  Install(GetParam(), Language::English);
  WriteBytes(Config(), RealisticLibrary(3));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  HWND field = Control(main, IdEditFolder);
  // The folder field gets "C:\" plus 250 characters, which is 253 in all, and the message must
  // name that folder with "\scenery.cfg" added.
  SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((L"C:\\" + std::wstring(250, L'x')).c_str()));
  Register();
  Expect(kPathTooLong, IDOK, L"C:\\" + std::wstring(250, L'x') + L"\\scenery.cfg");
  ExpectIdle();
}

TEST_P(SceneryLibrary, CloseBoxWhileTheQuestionIsOpenIsRefused) {
  Install(GetParam(), Language::English);
  WriteBytes(Config(), RealisticLibrary(3));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Click(Control(main, IdAction1));
  const auto question = WaitForMessageBox(run->pid());
  ASSERT_TRUE(question);
  // Asks the main window to close while the question box is still open; the wait below looks for a
  // second box, which must be the busy warning.
  PostClose(main);
  ASSERT_TRUE(WaitUntil([&] {
    const auto box = FindMessageBox(run->pid());
    return box && box->window != question->window;
  }));
  const auto warning = FindMessageBox(run->pid());
  EXPECT_TEXT(warning->text, BoxText(kBusyNoExit, language));
  Answer(*warning, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(warning->window) || !IsVisible(warning->window); }));
  EXPECT_TRUE(IsVisible(main));
  Answer(*question, IDNO);
  ExpectIdle();
  EXPECT_TRUE(run->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Editions, SceneryLibrary, UI_ALL_EDITIONS, EditionName);

// Removal and its keep questions: which areas stay.
struct RemovalCase {
  const char* name;
  Edition edition;
  bool previousProduct;
  // questions and answers run in parallel: answers[i] is pressed on questions[i], in order.
  std::vector<const Message*> questions;
  std::vector<int> answers;
  // Indexes into the edition's rows, in order, of the areas expected to remain after removal.
  std::vector<int> keptRows;
};

const RemovalCase kRemovals[] = {
    {"Fs2002KeepCoastYes", Edition::Fs2002, true, {&kKeepCoast2002}, {IDYES}, {0, 12}},
    {"Fs2002KeepCoastNo", Edition::Fs2002, true, {&kKeepCoast2002}, {IDNO}, {}},
    {"Fs2002WithoutPreviousProduct", Edition::Fs2002, false, {}, {}, {}},
    {"Fs2004KeepBoth", Edition::Fs2004, true, {&kKeepAfcad2, &kKeepCoast2004}, {IDYES, IDYES}, {0, 1, 13}},
    {"Fs2004KeepNeither", Edition::Fs2004, true, {&kKeepAfcad2, &kKeepCoast2004}, {IDNO, IDNO}, {}},
    {"Fs2004WithoutPreviousProductAfcadYes", Edition::Fs2004, false, {&kKeepAfcad2}, {IDYES}, {0}},
};

class SceneryRemoval : public SceneryLibraryTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SceneryRemoval, KeepQuestionsDecideWhatStays) {
  const RemovalCase& c = GetParam();
  Install(c.edition, Language::English);
  if (c.previousProduct) sandbox.SetPreviousProductKey();
  WriteBytes(Config(), RegisteredLibrary());
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Delete();
  for (std::size_t i = 0; i < c.questions.size(); ++i) ASSERT_NO_FATAL_FAILURE(Expect(*c.questions[i], c.answers[i]));
  Expect(kDeleteDone, IDOK);
  ExpectIdle();
  std::string expected = RealisticLibrary(40);
  int layer = 41;
  // Area numbers keep 41 + row, while layers are renumbered from 41; Fs2004KeepBoth gives
  // Area.041/41, Area.042/42 and Area.054/43.
  for (int row : c.keptRows) expected += NewArea(41 + row, Rows()[row], LocalOf(row), layer++);
  EXPECT_EQ(ConfigBytes(), expected);
  EXPECT_EQ(ReadBytes(Backup()), RegisteredLibrary());
  if (c.edition == Edition::Fs2004) EXPECT_EQ(ReadBytes(NewSceneryCfg()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneryRemoval, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The FS2004 list is built once, on first call. Every edition other than Fs2002 gets it.
const std::vector<Row>& RowsOf(Edition edition) {
  static const std::vector<Row> fs2004 = Fs2004Rows();
  return edition == Edition::Fs2002 ? kFs2002Rows : fs2004;
}

}  // namespace ui

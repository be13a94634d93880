// The FS2002 edition's facility-data actions, register and restore: the
// question, the backups of japanafd.bgl, the start of the vendor's installer
// (a stub that records how it was started) and every box they can end in.
#include <optional>

#include "DiskFiles.h"
#include "FacilityFixture.h"

namespace ui {
namespace {

// ---------------------------------------------------------------------------
// Every way an action can end, for both actions in both languages.

struct OutcomeCase {
  const char* name;
  void (*arrange)(FacilityTest& world);  // what differs from the usual world
  const char* items;                     // the dialog's items checked
  int answer;                            // to the question
  std::optional<FacilityMessage> outcome;
  bool orgWritten, bakWritten, installerStarted;
};

const OutcomeCase kOutcomeCases[] = {
    {"AnsweredNo", [](FacilityTest&) {}, "0010000000", IDNO, std::nullopt, false, false, false},
    // With the facility file gone too: the folder is not even looked at.
    {"NothingChecked", [](FacilityTest& w) { DeleteFileW(w.AfdFile().c_str()); }, "0000000000", IDYES,
     FacilityMessage::NoData, false, false, false},
    {"FacilityFileMissing", [](FacilityTest& w) { DeleteFileW(w.AfdFile().c_str()); }, "0010000000", IDYES,
     FacilityMessage::NotFound, false, false, false},
    {"FacilityFileIsAFolder",
     [](FacilityTest& w) {
       DeleteFileW(w.AfdFile().c_str());
       MakeFolders(w.AfdFile());
     },
     "0010000000", IDYES, FacilityMessage::NotFound, false, false, false},
    // A folder in the first backup's place: the copy onto it fails.
    {"FirstBackupNotWritable", [](FacilityTest& w) { MakeFolders(w.OrgFile()); }, "0010000000", IDYES,
     FacilityMessage::BackupError, false, false, false},
    {"InstallerMissing", [](FacilityTest& w) { DeleteFileW(w.Installer().c_str()); }, "0010000000", IDYES,
     FacilityMessage::StartError, true, true, false},
    // The backup of every run is not examined: the action goes on.
    {"EveryRunBackupNotWritable", [](FacilityTest& w) { MakeFolders(w.BakFile()); }, "0010000000", IDYES,
     FacilityMessage::Completion, true, false, true},
    {"RjccAlone", [](FacilityTest&) {}, "0010000000", IDYES, FacilityMessage::Completion, true, true, true},
};

std::ostream& operator<<(std::ostream& out, const OutcomeCase& c) { return out << c.name; }

class FacilityOutcome : public FacilityTest,
                        public ::testing::WithParamInterface<std::tuple<OutcomeCase, FacilityAction, Language>> {};

TEST_P(FacilityOutcome, BoxesFilesAndInstaller) {
  const auto& [c, action, language] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Arrange(language));
  c.arrange(*this);
  ASSERT_NO_FATAL_FAILURE(Start());

  ASSERT_NO_FATAL_FAILURE(Choose(action, c.items));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(action, c.answer));
  if (c.outcome) {
    ASSERT_NO_FATAL_FAILURE(ExpectBox(action, *c.outcome));
  }
  ExpectIdle();

  EXPECT_EQ(ReadBytes(OrgFile()), c.orgWritten ? std::optional<std::string>(kOriginal) : std::nullopt);
  EXPECT_EQ(ReadBytes(BakFile()), c.bakWritten ? std::optional<std::string>(kOriginal) : std::nullopt);
  if (c.installerStarted) {
    const auto runs = WaitForInstallerRuns(1);
    ASSERT_EQ(runs.size(), 1u) << "the installer did not record one start";
    EXPECT_EQ(runs[0].args, RjccAloneParameters(action));
    // Started in the program's folder, where the relative names of its parameters lie.
    EXPECT_EQ(runs[0].cwd, Utf8(sandbox.ProgramFolder()));
  } else {
    ExpectNoInstallerRun();
  }
  // The tool only ever copies the facility file.
  if (IsFile(AfdFile())) {
    EXPECT_EQ(ReadBytes(AfdFile()), std::optional<std::string>(kOriginal));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FacilityOutcome,
                         ::testing::Combine(::testing::ValuesIn(kOutcomeCases),
                                            ::testing::Values(FacilityAction::Register, FacilityAction::Restore),
                                            ::testing::Values(Language::English, Language::Japanese)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param)) +
                                  "_" + Name(std::get<2>(info.param));
                         });

// ---------------------------------------------------------------------------
// The first backup keeps the facility file as it was before the first run;
// the backup of every run follows the file.

class FacilityBackups : public FacilityTest, public ::testing::WithParamInterface<FacilityAction> {};

TEST_P(FacilityBackups, FirstBackupIsKeptAndEveryRunBackupIsOverwritten) {
  const FacilityAction action = GetParam();
  ASSERT_NO_FATAL_FAILURE(Arrange(Language::English));
  ASSERT_NO_FATAL_FAILURE(Start());

  ASSERT_NO_FATAL_FAILURE(Choose(action, "0010000000"));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(action, IDYES));
  ASSERT_NO_FATAL_FAILURE(ExpectBox(action, FacilityMessage::Completion));
  ExpectIdle();
  EXPECT_EQ(ReadBytes(OrgFile()), std::optional<std::string>(kOriginal));
  EXPECT_EQ(ReadBytes(BakFile()), std::optional<std::string>(kOriginal));
  ASSERT_EQ(WaitForInstallerRuns(1).size(), 1u);

  // What the installer would have made of the file, then a second run.
  WriteBytes(AfdFile(), "facility data after the first run");
  ASSERT_NO_FATAL_FAILURE(Choose(action, "1000000001"));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(action, IDYES));
  ASSERT_NO_FATAL_FAILURE(ExpectBox(action, FacilityMessage::Completion));
  ExpectIdle();
  EXPECT_EQ(ReadBytes(OrgFile()), std::optional<std::string>(kOriginal));
  EXPECT_EQ(ReadBytes(BakFile()), std::optional<std::string>("facility data after the first run"));
  const auto runs = WaitForInstallerRuns(2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].args, action == FacilityAction::Register ? "New\\AFCAD1_RJGG.TXT New\\AFCAD1_RJFS.TXT"
                                                             : "Org\\RJGG.TXT Org\\RJFS.TXT");
}

INSTANTIATE_TEST_SUITE_P(Actions, FacilityBackups,
                         ::testing::Values(FacilityAction::Register, FacilityAction::Restore),
                         [](const auto& info) { return std::string(Name(info.param)); });

// ---------------------------------------------------------------------------
// What the installer is given for a choice made in the dialog.

struct ChoiceCase {
  const char* name;
  const char* items;
  bool allBox;
  const char* registerParameters;
  const char* restoreParameters;
};

const ChoiceCase kChoiceCases[] = {
    {"AllViaTheAllBox", "0000000000", true,
     "New\\AFCAD1_RJGG.TXT New\\AFCAD1_RJBE.TXT New\\AFCAD1_RJCC.TXT New\\AFCAD1_RJCK.TXT "
     "New\\AFCAD1_RJCB.TXT New\\AFCAD1_RJCO.TXT New\\AFCAD1_RJNT.TXT New\\AFCAD1_RJOB.TXT "
     "New\\AFCAD1_RJOS.TXT New\\AFCAD1_RJFS.TXT New\\AFCAD1_RJCJ.TXT",
     "Org\\RJGG.TXT Org\\RJBE.TXT Org\\RJCC.TXT Org\\RJCK.TXT Org\\RJCB.TXT Org\\RJCO.TXT "
     "Org\\RJNT.TXT Org\\RJOB.TXT Org\\RJOS.TXT Org\\RJFS.TXT Org\\RJCJ.TXT"},
    // The all-box checked, then RJCC unchecked: RJCJ goes with it.
    {"AllButRjcc", "0010000000", true,
     "New\\AFCAD1_RJGG.TXT New\\AFCAD1_RJBE.TXT New\\AFCAD1_RJCK.TXT New\\AFCAD1_RJCB.TXT "
     "New\\AFCAD1_RJCO.TXT New\\AFCAD1_RJNT.TXT New\\AFCAD1_RJOB.TXT New\\AFCAD1_RJOS.TXT "
     "New\\AFCAD1_RJFS.TXT",
     "Org\\RJGG.TXT Org\\RJBE.TXT Org\\RJCK.TXT Org\\RJCB.TXT Org\\RJCO.TXT Org\\RJNT.TXT "
     "Org\\RJOB.TXT Org\\RJOS.TXT Org\\RJFS.TXT"},
    {"RjbeAndRjcc", "0110000000", false, "New\\AFCAD1_RJBE.TXT New\\AFCAD1_RJCC.TXT New\\AFCAD1_RJCJ.TXT",
     "Org\\RJBE.TXT Org\\RJCC.TXT Org\\RJCJ.TXT"},
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) { return out << c.name; }

class FacilityChoice : public FacilityTest,
                       public ::testing::WithParamInterface<std::tuple<ChoiceCase, FacilityAction>> {};

TEST_P(FacilityChoice, TheInstallerGetsTheChosenFilesInTableOrder) {
  const auto& [c, action] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Arrange(Language::English));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Choose(action, c.items, c.allBox));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(action, IDYES));
  ASSERT_NO_FATAL_FAILURE(ExpectBox(action, FacilityMessage::Completion));
  ExpectIdle();
  const auto runs = WaitForInstallerRuns(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, action == FacilityAction::Register ? c.registerParameters : c.restoreParameters);
}

INSTANTIATE_TEST_SUITE_P(Cases, FacilityChoice,
                         ::testing::Combine(::testing::ValuesIn(kChoiceCases),
                                            ::testing::Values(FacilityAction::Register, FacilityAction::Restore)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// The backups' paths are 41 characters longer than the folder: a folder of
// 218 characters is the longest that works; one longer is refused before
// anything is copied or started, whatever lies there.

struct LimitCase {
  const char* name;
  size_t folderLength;  // the folder without trailing backslashes
  const wchar_t* trailing;
  bool refused;
};

const LimitCase kLimitCases[] = {
    {"Folder218", 218, L"", false},
    {"Folder218WithTrailingBackslashes", 218, L"\\\\", false},
    {"Folder219", 219, L"\\", true},
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c) { return out << c.name; }

class FacilityFolderLimit : public FacilityTest,
                            public ::testing::WithParamInterface<std::tuple<LimitCase, Language>> {};

TEST_P(FacilityFolderLimit, TooLongForTheBackupsIsRefusedBeforeAnythingHappens) {
  const auto& [c, language] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Arrange(language));
  // A simulator folder of exactly the length wanted, with japanafd.bgl in it.
  std::wstring folder = sandbox.SimulatorFolder() + L"\\";
  ASSERT_LT(folder.size(), c.folderLength);
  folder += std::wstring(c.folderLength - folder.size(), L'f');
  const std::wstring scenery = folder + L"\\Scenedb\\AFDFILES\\scenery";
  MakeFolders(scenery);
  WriteBytes(scenery + L"\\japanafd.bgl", kOriginal);
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND field = Control(main, IdEditFolder);
  DWORD_PTR unused;
  ASSERT_TRUE(SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((folder + c.trailing).c_str()),
                                  SMTO_ABORTIFHUNG, 5000, &unused));
  EXPECT_TEXT(TextOf(field), folder + c.trailing);

  ASSERT_NO_FATAL_FAILURE(Choose(FacilityAction::Register, "0010000000"));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(FacilityAction::Register, IDYES));
  if (c.refused) {
    const auto box = WaitForMessageBox(run->pid());
    ASSERT_TRUE(box) << "no refusal";
    EXPECT_TEXT(box->text, BoxText(kPathTooLong, language, scenery + L"\\japanafd.MV_ORG"));
    EXPECT_TEXT(box->caption, BoxCaption(kPathTooLong, language));
    EXPECT_EQ(box->buttons, BoxButtons(kPathTooLong));
    Answer(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(box->window); })) << "the box did not close";
  } else {
    ASSERT_NO_FATAL_FAILURE(ExpectBox(FacilityAction::Register, FacilityMessage::Completion));
  }
  ExpectIdle();
  const auto backup = c.refused ? std::nullopt : std::optional<std::string>(kOriginal);
  EXPECT_EQ(ReadBytes(scenery + L"\\japanafd.MV_ORG"), backup);
  EXPECT_EQ(ReadBytes(scenery + L"\\japanafd.MV_BAK"), backup);
  if (c.refused) {
    ExpectNoInstallerRun();
  } else {
    EXPECT_EQ(WaitForInstallerRuns(1).size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FacilityFolderLimit,
                         ::testing::Combine(::testing::ValuesIn(kLimitCases),
                                            ::testing::Values(Language::English, Language::Japanese)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace ui

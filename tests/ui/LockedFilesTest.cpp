// Files the simulator holds open while the tool works on them. The test holds
// the file itself, from its own process, so that Wine's server enforces the
// sharing rules between two programs. Every action must then end in its error
// box, never in its completion box, and leave the file as it was, no
// temporary file beside it, and each backup either as it was or a whole copy.
#include <memory>
#include <optional>
#include <string>

#include "DiskFiles.h"
#include "FacilityFixture.h"
#include "Messages.h"

namespace ui {
namespace {

// The tool's temporary files have an extension of tildes.
bool AnyTemporaryFileIn(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(ExtendedPath(folder + L"\\*.~*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// A backup after a failed action: untouched, or a whole copy of the file it keeps.
void ExpectUnchangedOrWholeCopy(const std::wstring& backup, const std::optional<std::string>& before,
                                const std::optional<std::string>& file) {
  const auto now = ReadBytes(backup);
  EXPECT_TRUE(now == before || now == file) << "the backup is neither as it was nor a whole copy: \""
                                            << now.value_or("(missing)") << "\"";
}

// Waits for a box of the program, checks its English text (the path after it
// where the message takes one), presses `answer` and waits until it is gone.
void MeetBox(const ProgramUnderTest& run, const Message& message, int answer, const std::wstring& path = {}) {
  const std::wstring text = BoxText(message, Language::English, path);
  const auto box = WaitForMessageBox(run.pid());
  ASSERT_TRUE(box) << "no box; expected \"" << Utf8(text) << "\"";
  EXPECT_TEXT(box->text, text);
  EXPECT_TEXT(box->caption, BoxCaption(message, Language::English));
  Answer(*box, answer);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }))
      << "the box did not close";
}

// The action is over: all four buttons usable again and no box left, so no
// completion box followed the error.
void ExpectActionEnded(const ProgramUnderTest& run, HWND main) {
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; })) << "the busy state did not end";
  RoundTrip(main);
  const auto extra = FindMessageBox(run.pid());
  EXPECT_FALSE(extra) << "a box more than expected: \"" << Utf8(extra ? extra->text : L"") << "\"";
}

// ---------------------------------------------------------------------------
// scenery.cfg and the traffic file: a question, then the error.

enum class Held { SceneryCfg, TrafficFile };

struct LockedCase {
  const char* name;
  Edition edition;
  Held held;
  DWORD shareMode;  // what the holder still lets others do with the file
  int button;
  const Message* question;
  const Message* error;  // the held file's path follows where the message takes one
  bool registeredFirst;   // registered before the file is held, so that removal has areas to take out
};

std::ostream& operator<<(std::ostream& out, const LockedCase& c) { return out << c.name; }

const LockedCase kLockedCases[] = {
    // Held so that nobody else may even read it: nothing is read, so nothing is backed up.
    {"RegisterUnshared_FS2002", Edition::Fs2002, Held::SceneryCfg, 0, IdAction1, &kRegisterQuestion,
     &kConfigUnreadable, false},
    {"RegisterUnshared_FS2004", Edition::Fs2004, Held::SceneryCfg, 0, IdAction1, &kRegisterQuestion,
     &kConfigUnreadable, false},
    {"RemoveUnshared_FS2002", Edition::Fs2002, Held::SceneryCfg, 0, IdAction2, &kDeleteQuestion,
     &kConfigUnreadable, true},
    {"RemoveUnshared_FS2004", Edition::Fs2004, Held::SceneryCfg, 0, IdAction2, &kDeleteQuestion,
     &kConfigUnreadable, true},
    // A reader that lets others read but neither write nor delete: the backup
    // can be made, the new scenery.cfg cannot take the old one's place.
    {"RegisterReadShared_FS2002", Edition::Fs2002, Held::SceneryCfg, FILE_SHARE_READ, IdAction1,
     &kRegisterQuestion, &kConfigNotWritten, false},
    {"RegisterReadShared_FS2004", Edition::Fs2004, Held::SceneryCfg, FILE_SHARE_READ, IdAction1,
     &kRegisterQuestion, &kConfigNotWritten, false},
    {"RemoveReadShared_FS2002", Edition::Fs2002, Held::SceneryCfg, FILE_SHARE_READ, IdAction2,
     &kDeleteQuestion, &kConfigNotWritten, true},
    {"RemoveReadShared_FS2004", Edition::Fs2004, Held::SceneryCfg, FILE_SHARE_READ, IdAction2,
     &kDeleteQuestion, &kConfigNotWritten, true},
    // The traffic file in use by the simulator's traffic engine.
    {"TrafficAddUnshared", Edition::Fs2004, Held::TrafficFile, 0, IdAction3, &kTrafficAddQuestion,
     &kTrafficCopyFailed, false},
    {"TrafficRemoveUnshared", Edition::Fs2004, Held::TrafficFile, 0, IdAction4, &kTrafficRemoveQuestion,
     &kTrafficDeleteFailed, false},
};

// The simulator's files as these tests arrange and hold them.
class SimulatorFiles : public UiTest {
 protected:
  std::wstring InSimulator(const wchar_t* name) const { return sandbox.SimulatorFolder() + L"\\" + name; }
  std::wstring Config() const { return InSimulator(L"scenery.cfg"); }
  std::wstring ConfigBackup() const { return InSimulator(L"scenery.MV_BAK"); }
  std::wstring NewSceneryCfg() const { return InSimulator(L"NewScenery.CFG"); }
  std::wstring WorldFolder() const { return InSimulator(L"Scenery\\World\\scenery"); }
  std::wstring TrafficTarget() const { return WorldFolder() + L"\\Traffic_Harvo4.bgl"; }

  // Two areas of the simulator's own and, in the add-on folder, the scenery
  // files of one airport, so that registering has an area to add.
  void ArrangeLibrary() {
    WriteBytes(Config(),
               "[General]\r\nTitle=FS World Scenery\r\n\r\n"
               "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n\r\n"
               "[Area.002]\r\nTitle=Region\r\nTexture_ID=2\r\nLocal=Scenery\\Region\r\nLayer=2\r\n"
               "Active=TRUE\r\n\r\n");
    WriteBytes(sandbox.AddonFolder() + L"\\Addon Scenery\\Mirtaval\\RJGG\\Scenery\\sample.bgl", "BGL");
    WriteBytes(ConfigBackup(), "a backup from an earlier run");
    WriteBytes(NewSceneryCfg(), "NewScenery.CFG from an earlier run");
  }

  void ArrangeTraffic() {
    sandbox.SetTrafficKey();
    WriteBytes(sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl", "new traffic file");
    WriteBytes(TrafficTarget(), "traffic file the simulator is using");
  }

  std::unique_ptr<HeldOpen> held;
};

class LockedFiles : public SimulatorFiles, public ::testing::WithParamInterface<LockedCase> {
 protected:
  std::wstring HeldFile(Held held) const { return held == Held::SceneryCfg ? Config() : TrafficTarget(); }
};

TEST_P(LockedFiles, EndInTheErrorBoxAndLeaveTheFilesWhole) {
  const LockedCase& c = GetParam();
  sandbox.InstallBoth(c.edition, Language::English);
  if (c.held == Held::SceneryCfg)
    ASSERT_NO_FATAL_FAILURE(ArrangeLibrary());
  else
    ASSERT_NO_FATAL_FAILURE(ArrangeTraffic());
  ProgramUnderTest* run = nullptr;
  const HWND main = StartCopyToMainWindow(run, c.edition);
  ASSERT_TRUE(main);
  if (c.registeredFirst) {
    Click(Control(main, IdAction1));
    ASSERT_NO_FATAL_FAILURE(MeetBox(*run, kRegisterQuestion, IDYES));
    ASSERT_NO_FATAL_FAILURE(MeetBox(*run, kRegisterDone, IDOK));
    ExpectActionEnded(*run, main);
    ASSERT_NE(ReadBytes(Config()).value_or("").find("RJGG"), std::string::npos) << "nothing registered to remove";
  }
  const std::wstring file = HeldFile(c.held);
  const auto fileBefore = ReadBytes(file);
  const auto backupBefore = ReadBytes(ConfigBackup());
  const auto newSceneryBefore = ReadBytes(NewSceneryCfg());

  held = std::make_unique<HeldOpen>(file, c.shareMode);
  ASSERT_TRUE(held->IsOpen()) << "the test cannot hold the file, error " << GetLastError();
  Click(Control(main, c.button));
  ASSERT_NO_FATAL_FAILURE(MeetBox(*run, *c.question, IDYES));
  ASSERT_NO_FATAL_FAILURE(MeetBox(*run, *c.error, IDOK, file));
  ExpectActionEnded(*run, main);
  held.reset();

  EXPECT_EQ(ReadBytes(file), fileBefore) << "the held file was changed";
  EXPECT_FALSE(AnyTemporaryFileIn(sandbox.SimulatorFolder())) << "a temporary file was left behind";
  if (c.held == Held::SceneryCfg) {
    ExpectUnchangedOrWholeCopy(ConfigBackup(), backupBefore, fileBefore);
    // Only a completed action refreshes the FS2004 edition's copy; the FS2002 edition never touches it.
    EXPECT_EQ(ReadBytes(NewSceneryCfg()), newSceneryBefore) << "NewScenery.CFG was refreshed";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedFiles, ::testing::ValuesIn(kLockedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// japanafd.bgl held by the simulator: no backup of it can be made, so the
// action stops with its backup error before the installer is started,
// whether or not the first backup exists already. A backup that cannot be
// written over is no such reason: it is still passed over in silence.

const char kEarlierFirstBackup[] = "facility data before the tool first ran";
const char kEarlierBackup[] = "facility data before the last run";

struct HeldFacilityCase {
  const char* name;
  bool facilityFileHeld;
  bool firstBackupPresent;
  bool everyRunBackupReadOnly;
  FacilityMessage outcome;
};

std::ostream& operator<<(std::ostream& out, const HeldFacilityCase& c) { return out << c.name; }

const HeldFacilityCase kHeldFacilityCases[] = {
    {"HeldWithoutFirstBackup", true, false, false, FacilityMessage::BackupError},
    {"HeldWithFirstBackup", true, true, false, FacilityMessage::BackupError},
    {"NotHeldEveryRunBackupReadOnly", false, true, true, FacilityMessage::Completion},
};

class LockedFacilityFile : public FacilityTest,
                           public ::testing::WithParamInterface<std::tuple<HeldFacilityCase, FacilityAction>> {
 protected:
  std::unique_ptr<HeldOpen> held;
};

TEST_P(LockedFacilityFile, StopsBeforeTheInstallerOrGoesOn) {
  const auto& [c, action] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Arrange(Language::English));
  if (c.firstBackupPresent) WriteBytes(OrgFile(), kEarlierFirstBackup);
  WriteBytes(BakFile(), kEarlierBackup);
  if (c.everyRunBackupReadOnly) {
    ASSERT_TRUE(SetFileAttributesW(ExtendedPath(BakFile()).c_str(), FILE_ATTRIBUTE_READONLY));
  }
  const auto orgBefore = ReadBytes(OrgFile());
  ASSERT_NO_FATAL_FAILURE(Start());
  if (c.facilityFileHeld) {
    held = std::make_unique<HeldOpen>(AfdFile(), 0);
    ASSERT_TRUE(held->IsOpen()) << "the test cannot hold the file, error " << GetLastError();
  }

  ASSERT_NO_FATAL_FAILURE(Choose(action, "0010000000"));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(action, IDYES));
  ASSERT_NO_FATAL_FAILURE(ExpectBox(action, c.outcome));
  ExpectIdle();
  if (c.outcome == FacilityMessage::Completion)
    EXPECT_EQ(WaitForInstallerRuns(1).size(), 1u) << "the installer was not started";
  else
    ExpectNoInstallerRun();
  held.reset();

  EXPECT_EQ(ReadBytes(AfdFile()), std::optional<std::string>(kOriginal));
  EXPECT_EQ(ReadBytes(OrgFile()), orgBefore);
  // Windows refuses to copy over the read-only backup; Wine, run as root, does
  // not: either way the backup is whole.
  ExpectUnchangedOrWholeCopy(BakFile(), std::string(kEarlierBackup), std::string(kOriginal));
  EXPECT_FALSE(AnyTemporaryFileIn(SceneryFolder()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedFacilityFile,
                         ::testing::Combine(::testing::ValuesIn(kHeldFacilityCases),
                                            ::testing::Values(FacilityAction::Register, FacilityAction::Restore)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// A file another program holds for a while after the user's Yes, as a virus
// scanner or the search indexer does right after a write: reading it and
// writing to it shared, but not letting it be deleted or renamed over. Held
// for a moment, the action waits for it and completes. Held for long, it
// ends in its error while the file is still held, and nothing is lost.

enum class HeldFile { SceneryCfg, SceneryBackup, TrafficTarget };

struct HeldAWhileCase {
  const char* name;
  HeldFile held;
  int button;
  const Message* question;
  const Message* completion;
  const Message* error;  // the held file's path follows where the message takes one
};

std::ostream& operator<<(std::ostream& out, const HeldAWhileCase& c) { return out << c.name; }

const HeldAWhileCase kHeldAWhileCases[] = {
    {"SceneryCfg", HeldFile::SceneryCfg, IdAction1, &kRegisterQuestion, &kRegisterDone, &kConfigNotWritten},
    {"SceneryBackup", HeldFile::SceneryBackup, IdAction1, &kRegisterQuestion, &kRegisterDone, &kBackupNotMade},
    {"TrafficTargetAdded", HeldFile::TrafficTarget, IdAction3, &kTrafficAddQuestion, &kTrafficAdded,
     &kTrafficCopyFailed},
    {"TrafficTargetRemoved", HeldFile::TrafficTarget, IdAction4, &kTrafficRemoveQuestion, &kTrafficRemoved,
     &kTrafficDeleteFailed},
};

constexpr DWORD kScannerShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

class FilesHeldAWhile : public SimulatorFiles, public ::testing::WithParamInterface<HeldAWhileCase> {
 protected:
  std::wstring HeldPath(HeldFile held) const {
    switch (held) {
      case HeldFile::SceneryCfg: return Config();
      case HeldFile::SceneryBackup: return ConfigBackup();
      case HeldFile::TrafficTarget: break;
    }
    return TrafficTarget();
  }

  // Both sets of files, the program started; the held file's path.
  std::wstring Start() {
    sandbox.InstallBoth(Edition::Fs2004, Language::English);
    ArrangeLibrary();
    ArrangeTraffic();
    main = StartCopyToMainWindow(run, Edition::Fs2004);
    return HeldPath(GetParam().held);
  }

  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
};

TEST_P(FilesHeldAWhile, ForAMomentTheActionWaitsAndCompletes) {
  const HeldAWhileCase& c = GetParam();
  const std::wstring file = Start();
  ASSERT_TRUE(main);
  const auto configBefore = ReadBytes(Config());
  held = std::make_unique<HeldOpen>(file, kScannerShare);
  ASSERT_TRUE(held->IsOpen()) << "the test cannot hold the file, error " << GetLastError();
  Click(Control(main, c.button));
  ASSERT_NO_FATAL_FAILURE(MeetBox(*run, *c.question, IDYES));
  Sleep(300);
  held.reset();
  ASSERT_NO_FATAL_FAILURE(MeetBox(*run, *c.completion, IDOK));
  ExpectActionEnded(*run, main);

  switch (c.held) {
    case HeldFile::SceneryCfg:
    case HeldFile::SceneryBackup:
      EXPECT_NE(ReadBytes(Config()).value_or("").find("RJGG"), std::string::npos) << "nothing registered";
      EXPECT_EQ(ReadBytes(ConfigBackup()), configBefore) << "the backup is not the file as it was";
      break;
    case HeldFile::TrafficTarget:
      EXPECT_EQ(ReadBytes(TrafficTarget()), c.button == IdAction3 ? std::optional<std::string>("new traffic file")
                                                                  : std::nullopt);
      break;
  }
  EXPECT_FALSE(AnyTemporaryFileIn(sandbox.SimulatorFolder())) << "a temporary file was left behind";
  EXPECT_FALSE(AnyTemporaryFileIn(WorldFolder())) << "a temporary file was left behind";
}

TEST_P(FilesHeldAWhile, ForLongTheActionEndsInItsErrorWhileItIsHeldAndNothingIsLost) {
  const HeldAWhileCase& c = GetParam();
  const std::wstring file = Start();
  ASSERT_TRUE(main);
  const auto configBefore = ReadBytes(Config());
  const auto backupBefore = ReadBytes(ConfigBackup());
  const auto trafficBefore = ReadBytes(TrafficTarget());
  held = std::make_unique<HeldOpen>(file, kScannerShare);
  ASSERT_TRUE(held->IsOpen()) << "the test cannot hold the file, error " << GetLastError();
  Click(Control(main, c.button));
  ASSERT_NO_FATAL_FAILURE(MeetBox(*run, *c.question, IDYES));
  const DWORD answered = GetTickCount();
  const auto box = WaitForMessageBox(run->pid());
  const DWORD waited = GetTickCount() - answered;
  ASSERT_TRUE(box) << "no box";
  EXPECT_LT(waited, 10000u) << "the action waited as long as the file was held";
  EXPECT_TEXT(box->text, BoxText(*c.error, Language::English, file));
  Answer(*box, IDOK);
  ExpectActionEnded(*run, main);
  held.reset();

  EXPECT_EQ(ReadBytes(Config()), configBefore);
  EXPECT_EQ(ReadBytes(TrafficTarget()), trafficBefore);
  ExpectUnchangedOrWholeCopy(ConfigBackup(), backupBefore, configBefore);
  EXPECT_FALSE(AnyTemporaryFileIn(sandbox.SimulatorFolder())) << "a temporary file was left behind";
  EXPECT_FALSE(AnyTemporaryFileIn(WorldFolder())) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesHeldAWhile, ::testing::ValuesIn(kHeldAWhileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui

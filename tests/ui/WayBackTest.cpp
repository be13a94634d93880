// The way back. scenery.MV_ORG keeps the library as the first action that
// came to change it found it, time and attributes included; later actions
// leave it alone while scenery.MV_BAK follows each run. And a temporary file
// that a killed copy left read-only does not stop the next action.
#include <string>

#include "DiskFiles.h"
#include "Messages.h"
#include "SceneryActionTest.h"

namespace ui {
namespace {

const std::string kLibrary =
    "[General]\r\nTitle=FS Scenery\r\n\r\n"
    "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\Base\r\nLayer=1\r\nActive=TRUE\r\n\r\n";

// 1 January 2005, 09:00 UTC: a time no test run writes.
constexpr FILETIME kOldTime{0x460A2800, 0x01C4EFE0};

bool operator==(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

class FirstSceneryBackup : public SceneryActionTest, public ::testing::WithParamInterface<Edition> {
 protected:
  void Arrange(bool readOnly) {
    Install(GetParam(), Language::English);
    WriteBytes(Config(), kLibrary);
    SetLastWrite(Config(), kOldTime);
    if (readOnly) ASSERT_TRUE(SetFileAttributesW(Config().c_str(), FILE_ATTRIBUTE_READONLY));
    PutAllRows();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
  }
  // FS2004: with AFCAD2 registered and present, its keep question comes; No removes it too.
  void DeleteAll(bool registered = true) {
    Delete();
    if (registered && edition == Edition::Fs2004) ASSERT_NO_FATAL_FAILURE(Expect(kKeepAfcad2, IDNO));
    ASSERT_NO_FATAL_FAILURE(Expect(kDeleteDone, IDOK));
    ExpectIdle();
  }
  void RegisterAll() {
    Register();
    ASSERT_NO_FATAL_FAILURE(Expect(kRegisterDone, IDOK));
    ExpectIdle();
  }
  void ExpectFirstBackupUntouched() {
    EXPECT_EQ(ReadBytes(FirstBackup()), kLibrary);
    EXPECT_TRUE(LastWriteOf(FirstBackup()) == kOldTime) << "the first backup carries the library's time";
  }
};

TEST_P(FirstSceneryBackup, IsMadeByTheFirstRegistrationAndKeptByLaterActions) {
  ASSERT_NO_FATAL_FAILURE(Arrange(false));
  ASSERT_NO_FATAL_FAILURE(RegisterAll());
  ExpectFirstBackupUntouched();
  const std::string registered = ConfigBytes();
  ASSERT_NE(registered, kLibrary);

  ASSERT_NO_FATAL_FAILURE(DeleteAll());
  ExpectFirstBackupUntouched();
  EXPECT_EQ(ReadBytes(Backup()), registered);
  ASSERT_NO_FATAL_FAILURE(RegisterAll());
  ExpectFirstBackupUntouched();
  EXPECT_EQ(ConfigBytes(), registered);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_P(FirstSceneryBackup, IsMadeByTheFirstRemovalAndKeptByLaterActions) {
  ASSERT_NO_FATAL_FAILURE(Arrange(false));
  ASSERT_NO_FATAL_FAILURE(DeleteAll(false));  // nothing registered: backed up, not rewritten
  ExpectFirstBackupUntouched();
  ASSERT_NO_FATAL_FAILURE(RegisterAll());
  ASSERT_NO_FATAL_FAILURE(DeleteAll());
  ExpectFirstBackupUntouched();
}

// Made before the answer to the read-only prompt clears the attribute.
TEST_P(FirstSceneryBackup, OfAReadOnlyLibraryIsReadOnly) {
  ASSERT_NO_FATAL_FAILURE(Arrange(true));
  Register();
  ASSERT_NO_FATAL_FAILURE(Expect(kReadOnlyUpdate, IDYES, Config()));
  ASSERT_NO_FATAL_FAILURE(Expect(kRegisterDone, IDOK));
  ExpectIdle();
  ExpectFirstBackupUntouched();
  EXPECT_TRUE(AttributesOf(FirstBackup()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(AttributesOf(Config()) & FILE_ATTRIBUTE_READONLY);
}

INSTANTIATE_TEST_SUITE_P(Editions, FirstSceneryBackup, UI_ALL_EDITIONS, EditionName);

// A copy of a read-only file marks its temporary file read-only before the
// move; a kill at that moment leaves it so. Adding the traffic file removes
// it first and completes.
class TrafficLeftover : public UiTest {};

TEST_F(TrafficLeftover, ReadOnlyTemporaryFileDoesNotStopAddingTheTrafficFile) {
  sandbox.InstallBoth(Edition::Fs2004, Language::English);
  sandbox.SetTrafficKey();
  const std::wstring folder = sandbox.SimulatorFolder() + L"\\Scenery\\World\\scenery";
  const std::wstring leftover = folder + L"\\Traffic_Harvo4.~~~";
  WriteBytes(sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl", "traffic file of the add-on");
  WriteBytes(leftover, "half a traffic file");
  ASSERT_TRUE(SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_READONLY));

  ProgramUnderTest* run = nullptr;
  HWND main = StartCopyToMainWindow(run, Edition::Fs2004);
  ASSERT_TRUE(main);
  Click(Control(main, IdAction3));
  const auto question = WaitForMessageBox(run->pid());
  ASSERT_TRUE(question) << "no question";
  EXPECT_TEXT(question->text, BoxText(kTrafficAddQuestion, Language::English));
  Answer(*question, IDYES);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question->window) || !IsVisible(question->window); }));
  const auto done = WaitForMessageBox(run->pid());
  ASSERT_TRUE(done) << "no box after the question";
  EXPECT_TEXT(done->text, BoxText(kTrafficAdded, Language::English));
  Answer(*done, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; })) << "the busy state did not end";
  EXPECT_EQ(ReadBytes(folder + L"\\Traffic_Harvo4.bgl"), "traffic file of the add-on");
  EXPECT_FALSE(IsFile(leftover));
}

}  // namespace
}  // namespace ui

// Folders with Japanese names on a Japanese system, whose ANSI code page is
// Shift-JIS (932). The programs keep paths as ANSI texts, and in Shift-JIS the
// second byte of a character may be a backslash (表 is 0x95 0x5C, ソ is
// 0x83 0x5C) or an ASCII letter (ア is 0x83 0x41, ヂ is 0x83 0x61). What the
// simulator reads from scenery.cfg must be exactly the Shift-JIS bytes of its
// folders, and the boxes must show those folders as the user named them.
//
// CTest runs these suites under the Japanese locale (see CMakeLists.txt).
#include <cstdio>
#include <string>

#include "CheckListDriver.h"
#include "DiskFiles.h"
#include "Messages.h"
#include "UiTest.h"

namespace ui {
namespace {

constexpr UINT kShiftJis = 932;

// The Shift-JIS bytes of a text, as the programs hold it in code page 932.
std::string ShiftJis(const std::wstring& text) {
  if (text.empty()) return {};
  BOOL lossy = FALSE;
  const int size = WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, &lossy);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), bytes.data(),
                      size, nullptr, &lossy);
  if (lossy) ADD_FAILURE() << Utf8(text) << " has no Shift-JIS form";
  return bytes;
}

// The folder names; each simulator folder ends in a character whose second
// byte is 0x5C, as does the add-on folder.
const wchar_t kSimulatorName[] = L"シミュレータ表";
const wchar_t kAddonName[] = L"アドオンソ";

// The one catalogue row these tests put on disk; both editions have it.
const char kRowTitle[] = "Mirtaval - RJGG";
const wchar_t kRowLocal[] = L"Addon Scenery\\Mirtaval\\RJGG";

// A library of two areas of the user's own, with a Japanese title and folder.
std::string OwnLibrary() {
  return "[General]\r\nTitle=FS9 World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n"
         "[Area.001]\r\nTitle=" + ShiftJis(L"日本の空港") + "\r\nLocal=" + ShiftJis(L"Scenery\\日本表") +
         "\r\nActive=TRUE\r\nLayer=1\r\n\r\n"
         "[Area.002]\r\nTitle=Region 2\r\nLocal=Scenery\\Region2\r\nActive=TRUE\r\nLayer=2\r\n\r\n";
}

// The row's Local for an add-on folder of that name: relative to the
// simulator folder, as both lie in the sandbox.
std::string RowLocalFor(const std::wstring& addonName) {
  return ShiftJis(L"..\\..\\Harvolen4\\" + addonName + L"\\" + kRowLocal);
}

// An area as the programs append it.
std::string AppendedArea(int number, const char* title, const std::string& local) {
  char name[16];
  std::snprintf(name, sizeof name, "Area.%03d", number);
  return std::string("[") + name + "]\r\nTitle=" + title + "\r\nLocal=" + local + "\r\nActive=TRUE\r\nLayer=" +
         std::to_string(number) + "\r\nRequired=FALSE\r\nRemote=\r\n\r\n";
}

// A Japanese system and a Japanese user; each test names its folders itself.
class JapaneseSystemTest : public UiTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), kShiftJis)
        << "run under the Japanese locale: TESSMO_WINE_LOCALE=ja_JP.UTF-8 scripts/wine-run ...";
    sandbox.UseLanguage(Language::Japanese);
  }

  std::wstring Simulator() const { return sandbox.SimulatorFolder() + L"\\" + simulatorName; }
  std::wstring InSimulator(const wchar_t* name) const { return Simulator() + L"\\" + name; }
  std::wstring Config() const { return InSimulator(L"scenery.cfg"); }

  void StartProgram(Edition edition, bool copy = false) {
    main = copy ? StartCopyToMainWindow(run, edition) : StartToMainWindow(run, edition);
    ASSERT_TRUE(main);
    idle = EnabledStatesOf(main);
  }

  // Waits for the program's next box, checks its caption and its Japanese
  // text (the path after it where the message takes one), and presses `answer`.
  void Meet(const Message& message, int answer, const std::wstring& path = {}) {
    const std::wstring text = BoxText(message, Language::Japanese, path);
    const auto box = WaitForMessageBox(run->pid());
    ASSERT_TRUE(box) << "no box; expected \"" << Utf8(text) << "\"";
    EXPECT_TEXT(box->caption, BoxCaption(message, Language::Japanese));
    EXPECT_TEXT(box->text, text);
    Answer(*box, answer);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }))
        << "the box did not close";
  }

  void ExpectIdle() {
    EXPECT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == idle; }))
        << "controls after the action: " << EnabledStatesOf(main) << ", before: " << idle;
    const auto extra = FindMessageBox(run->pid());
    EXPECT_FALSE(extra) << "a box more than expected: \"" << Utf8(extra ? extra->text : L"") << "\"";
  }

  std::wstring simulatorName = kSimulatorName;
  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
  EnabledStates idle{};
};

// ---------------------------------------------------------------------------
// The scenery library.

// How the registry gives the folders: as an installer stores them, with a
// trailing backslash, or without.
struct RegistryForm {
  const char* name;
  bool trailingBackslash;
};

const RegistryForm kRegistryForms[] = {{"WithBackslash", true}, {"WithoutBackslash", false}};

class SceneryLibraryTest : public JapaneseSystemTest {
 protected:
  // The add-on in a folder of the given name inside the sandbox's add-on folder.
  void Install(Edition edition, const std::wstring& addonName, bool trailingBackslash) {
    const std::wstring addonFolder = sandbox.AddonFolder() + L"\\" + addonName;
    const std::wstring end = trailingBackslash ? L"\\" : L"";
    sandbox.SetSimulatorKey(edition, Simulator() + end);
    sandbox.SetAddonKey(addonFolder + end);
    MakeFolders(Simulator());
    WriteBytes(addonFolder + L"\\" + kRowLocal + L"\\Scenery\\sample.bgl", "BGL");
  }

  std::string ConfigBytes() const { return ReadBytes(Config()).value_or("(missing)"); }

  void Register() {
    Click(Control(main, IdAction1));
    Meet(kRegisterQuestion, IDYES);
  }
  void Delete() {
    Click(Control(main, IdAction2));
    Meet(kDeleteQuestion, IDYES);
  }

};

class JapaneseSceneryLibrary : public SceneryLibraryTest,
                               public ::testing::WithParamInterface<std::tuple<Edition, RegistryForm>> {};

TEST_P(JapaneseSceneryLibrary, RegistersAndRemovesTheShiftJisLocal) {
  const auto& [edition, form] = GetParam();
  Install(edition, kAddonName, form.trailingBackslash);
  const std::string original = OwnLibrary();
  WriteBytes(Config(), original);
  SetFileAttributesW(Config().c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_NO_FATAL_FAILURE(StartProgram(edition));
  EXPECT_TEXT(TextOf(Control(main, IdEditFolder)), Simulator() + (form.trailingBackslash ? L"\\" : L""));

  ASSERT_NO_FATAL_FAILURE(Register());
  // The read-only prompt names the file in the folder the user knows.
  ASSERT_NO_FATAL_FAILURE(Meet(kReadOnlyUpdate, IDYES, Config()));
  ASSERT_NO_FATAL_FAILURE(Meet(kRegisterDone, IDOK));
  ExpectIdle();
  const std::string registered = original + AppendedArea(3, kRowTitle, RowLocalFor(kAddonName));
  EXPECT_EQ(ConfigBytes(), registered);
  EXPECT_EQ(ReadBytes(InSimulator(L"scenery.MV_BAK")), original);
  if (edition == Edition::Fs2004) {
    EXPECT_EQ(ReadBytes(InSimulator(L"NewScenery.CFG")), registered);
  }

  ASSERT_NO_FATAL_FAILURE(Delete());
  ASSERT_NO_FATAL_FAILURE(Meet(kDeleteDone, IDOK));
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), original) << "the area the program added must be found and removed";
}

INSTANTIATE_TEST_SUITE_P(, JapaneseSceneryLibrary,
                         ::testing::Combine(UI_ALL_EDITIONS, ::testing::ValuesIn(kRegistryForms)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
                         });

// Another product's area lies in a folder whose name differs from the
// add-on's only in a second byte that reads as "a" where the add-on's reads
// as "A": it is not the add-on's area.
class JapaneseFolderNames : public SceneryLibraryTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(JapaneseFolderNames, SecondBytesLikeLettersAreNotFoldedTogether) {
  simulatorName = L"シミュレータ";  // no 0x5C at its end: only the comparison is at stake here
  Install(GetParam(), L"ア", true);
  const std::string original = OwnLibrary() + AppendedArea(3, "Another product", RowLocalFor(L"ヂ"));
  WriteBytes(Config(), original);
  ASSERT_NO_FATAL_FAILURE(StartProgram(GetParam()));

  ASSERT_NO_FATAL_FAILURE(Register());
  ASSERT_NO_FATAL_FAILURE(Meet(kRegisterDone, IDOK));
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), original + AppendedArea(4, kRowTitle, RowLocalFor(L"ア")));

  ASSERT_NO_FATAL_FAILURE(Delete());
  ASSERT_NO_FATAL_FAILURE(Meet(kDeleteDone, IDOK));
  ExpectIdle();
  EXPECT_EQ(ConfigBytes(), original) << "the other product's area must stay";
}

INSTANTIATE_TEST_SUITE_P(, JapaneseFolderNames, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// The FS2002 facility data and the FS2004 traffic file, each under a
// simulator folder ending in 表 stored with a trailing backslash.

class JapaneseSimulatorFolder : public JapaneseSystemTest {
 protected:
  void Install(Edition edition) {
    sandbox.SetSimulatorKey(edition, Simulator() + L"\\");
    sandbox.SetAddonKey(sandbox.AddonFolder());
  }
};

TEST_F(JapaneseSimulatorFolder, FacilityDataIsBackedUpAndHandedToTheInstaller) {
  Install(Edition::Fs2002);
  const std::wstring& program = sandbox.ProgramFolder();
  MakeFolders(program + L"\\New");
  WriteBytes(program + L"\\New\\AFCAD1_RJCC.TXT", "text file of the vendor's");
  ASSERT_FALSE(StubInstallerPath().empty()) << "the stub installer's path was not given (--installer=PATH)";
  ASSERT_TRUE(CopyFileW(StubInstallerPath().c_str(), (program + L"\\Quorvane.exe").c_str(), FALSE));
  const std::wstring scenery = InSimulator(L"Scenedb\\AFDFILES\\scenery");
  WriteBytes(scenery + L"\\japanafd.bgl", "facility data");
  ASSERT_NO_FATAL_FAILURE(StartProgram(Edition::Fs2002, true));

  Click(Control(main, IdAction3));
  HWND dialog = WaitForTopLevel(run->pid(), L"TForm2");
  ASSERT_TRUE(dialog) << "the airport dialog did not open";
  ASSERT_TRUE(ClickItemCheckBox(Control(dialog, IdAirportList), 2));  // RJCC
  Click(Control(dialog, IdAirportOk));
  const auto action = FacilityAction::Register;
  ASSERT_NO_FATAL_FAILURE(Meet(FacilityBox(action, FacilityMessage::Question), IDYES));
  ASSERT_NO_FATAL_FAILURE(Meet(FacilityBox(action, FacilityMessage::Completion), IDOK));
  ExpectIdle();
  EXPECT_EQ(ReadBytes(scenery + L"\\japanafd.MV_ORG"), "facility data");
  EXPECT_EQ(ReadBytes(scenery + L"\\japanafd.MV_BAK"), "facility data");
  EXPECT_TRUE(WaitUntil([&] { return IsFile(program + L"\\Quorvane.log"); })) << "the installer was not started";
}

TEST_F(JapaneseSimulatorFolder, TrafficFileReplacesAReadOnlyTargetNamedInTheQuestion) {
  Install(Edition::Fs2004);
  sandbox.SetTrafficKey();
  const std::wstring source = sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl";
  WriteBytes(source, "new traffic");
  const std::wstring target = InSimulator(L"Scenery\\World\\scenery\\Traffic_Harvo4.bgl");
  WriteBytes(target, "old traffic file");
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_NO_FATAL_FAILURE(StartProgram(Edition::Fs2004, true));

  Click(Control(main, IdAction3));
  ASSERT_NO_FATAL_FAILURE(Meet(kTrafficAddQuestion, IDYES));
  ASSERT_NO_FATAL_FAILURE(Meet(kTrafficOverwriteReadOnly, IDYES, target));
  ASSERT_NO_FATAL_FAILURE(Meet(kTrafficAdded, IDOK));
  ExpectIdle();
  EXPECT_EQ(ReadBytes(target), "new traffic");
}

}  // namespace
}  // namespace ui

// A simulator folder below Program Files (x86), where Windows keeps a
// per-user copy of what a program that is not elevated writes there. Wine
// runs every program as administrator (its token says elevated, with a split
// token, and not virtualized), so the programs under test run as a tool
// started with "Run as administrator" would: with a copy of the file in the
// VirtualStore, the simulator started normally would read the copy, and the
// action warns before it changes anything.
#include <string>
#include <utility>
#include <vector>

#include "SceneryActionTest.h"
#include "VirtualizedFolder.h"

namespace ui {
namespace {

const wchar_t kLayersKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

// The warning as the user must read it, the two paths in place.
std::wstring SeparateViewText(Language language, const std::wstring& changed, const std::wstring& read) {
  if (language == Language::Japanese)
    return L"このツールは「管理者として実行」で起動されています。\n"
           L"通常どおり起動した Flight Simulator は、このツールが変更するファイルではなく、"
           L"Windows がユーザーごとに保存している別のファイルを読み込みます。"
           L"このまま続けても、変更は Flight Simulator に反映されません。\n\n"
           L"このツールが変更するファイル:\n" +
           changed + L"\n\nFlight Simulator が読み込むファイル:\n" + read +
           L"\n\n［いいえ］を押してこのツールを終了し、Flight Simulator と同じ方法で"
           L"（「管理者として実行」を使わずに）起動し直してください。\n"
           L"このまま続けますか？";
  return L"This tool was started with \"Run as administrator\".\n"
         L"Flight Simulator, started normally, does not read the file this tool would change, but another file "
         L"that Windows keeps for each user. If you go on, Flight Simulator will not see the change.\n\n"
         L"File this tool would change:\n" +
         changed + L"\n\nFile Flight Simulator reads:\n" + read +
         L"\n\nPress \"No\", exit this tool and start it again the same way as Flight Simulator "
         L"(without \"Run as administrator\").\n"
         L"Do you want to go on anyway?";
}

const std::string kLibrary =
    "[General]\r\nTitle=FS9 World Scenery\r\n\r\n[Area.001]\r\nTitle=Base\r\n"
    "Local=Scenery\\Base\r\nActive=TRUE\r\nLayer=1\r\n\r\n";
const std::string kCopy = "[General]\r\nTitle=the copy Windows keeps for the user\r\n\r\n";

// The sandbox's install, with the simulator folder moved below Program Files
// (x86)\Microsoft Games; the compatibility flags a test sets are removed again.
class SeparateViewsTest : public SceneryActionTest {
 protected:
  void TearDown() override {
    for (const auto& [root, value] : flags) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(root, kLayersKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, value.c_str());
        RegCloseKey(key);
      }
    }
    SceneryActionTest::TearDown();
  }

  void Install(Edition e, Language l) {
    SceneryActionTest::Install(e, l);
    sandbox.SetSimulatorKey(e, folders.Real() + L"\\");  // as the simulator's installer stores it
  }

  // "Run this program as an administrator" on the simulator's program, per
  // user or for the machine, in the 64-bit view as the shell writes it.
  void FlagSimulatorAsAdministrator(HKEY root, const wchar_t* program) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, kLayersKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring value = folders.Real() + L"\\" + program;
    const wchar_t data[] = L"~ RUNASADMIN";
    flags.emplace_back(root, value);
    const LONG result = RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
    RegCloseKey(key);
    ASSERT_EQ(result, ERROR_SUCCESS);
  }

  std::wstring Real(const wchar_t* name) const { return folders.Real() + L"\\" + name; }
  std::wstring Copy(const wchar_t* name) const { return folders.Copy() + L"\\" + name; }

  // Waits for the warning, checks it and answers it.
  void ExpectSeparateViews(const std::wstring& changed, const std::wstring& read, int answer) {
    const auto box = WaitForMessageBox(run->pid());
    ASSERT_TRUE(box) << "no warning about the two files";
    EXPECT_TEXT(box->text, SeparateViewText(language, changed, read));
    EXPECT_TEXT(box->caption, TextIn(language, L"警告", L"Warning"));
    EXPECT_EQ(box->buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(box->owner, nullptr);
    EXPECT_FALSE(IsEnabled(Control(main, IdAction1))) << "the window must be busy while a box is open";
    Answer(*box, answer);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }));
  }

  VirtualizedFolder folders{L"Tessmo Views " + std::to_wstring(GetCurrentProcessId())};
  std::vector<std::pair<HKEY, std::wstring>> flags;  // values to remove afterwards
};

// ---------------------------------------------------------------------------
// Registration with a copy of scenery.cfg in the VirtualStore.

class SeparateViewsRegistration : public SeparateViewsTest, public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(SeparateViewsRegistration, NoLeavesBothFilesAsTheyWere) {
  Install(std::get<0>(GetParam()), std::get<1>(GetParam()));
  WriteBytes(Real(L"scenery.cfg"), kLibrary);
  WriteBytes(Copy(L"scenery.cfg"), kCopy);
  const FILETIME before = LastWriteOf(Real(L"scenery.cfg"));
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  ExpectSeparateViews(Real(L"scenery.cfg"), Copy(L"scenery.cfg"), IDNO);
  ExpectIdle();
  EXPECT_EQ(ReadBytes(Real(L"scenery.cfg")), kLibrary);
  const FILETIME after = LastWriteOf(Real(L"scenery.cfg"));
  EXPECT_EQ(CompareFileTime(&before, &after), 0) << "not even rewritten";
  EXPECT_EQ(ReadBytes(Copy(L"scenery.cfg")), kCopy);
  EXPECT_EQ(NamesIn(folders.Real()), std::vector<std::wstring>{L"scenery.cfg"}) << "no backup, no NewScenery.CFG";
  EXPECT_EQ(NamesIn(folders.Copy()), std::vector<std::wstring>{L"scenery.cfg"});
}

TEST_P(SeparateViewsRegistration, YesRegistersAsWithoutTheWarning) {
  Install(std::get<0>(GetParam()), std::get<1>(GetParam()));
  WriteBytes(Real(L"scenery.cfg"), kLibrary);
  WriteBytes(Copy(L"scenery.cfg"), kCopy);
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  ExpectSeparateViews(Real(L"scenery.cfg"), Copy(L"scenery.cfg"), IDYES);
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  // The tool, elevated, changed the real file; the copy stays the user's.
  const std::string library = ReadBytes(Real(L"scenery.cfg")).value_or("");
  EXPECT_EQ(library.compare(0, kLibrary.size(), kLibrary), 0) << library;
  for (const Row& row : Rows()) EXPECT_NE(library.find(std::string("Title=") + row.title + "\r\n"), std::string::npos);
  EXPECT_EQ(ReadBytes(Real(L"scenery.MV_BAK")), kLibrary);
  EXPECT_EQ(ReadBytes(Copy(L"scenery.cfg")), kCopy);
}

INSTANTIATE_TEST_SUITE_P(Editions, SeparateViewsRegistration, UI_ALL_EDITIONS_AND_LANGUAGES, EditionLanguageName);

// ---------------------------------------------------------------------------
// Both see the same file: no new box.

enum class Sameness { NoCopy, SimulatorAsAdminForUser, SimulatorAsAdminForMachine };

struct SameCase {
  const char* name;
  Edition edition;
  Sameness sameness;
};

const SameCase kSameCases[] = {
    {"Fs2002NoCopy", Edition::Fs2002, Sameness::NoCopy},
    {"Fs2004NoCopy", Edition::Fs2004, Sameness::NoCopy},
    // The simulator runs as administrator too: both read the real file.
    {"Fs2004SimulatorAsAdminForUser", Edition::Fs2004, Sameness::SimulatorAsAdminForUser},
    {"Fs2002SimulatorAsAdminForMachine", Edition::Fs2002, Sameness::SimulatorAsAdminForMachine},
};

std::ostream& operator<<(std::ostream& out, const SameCase& c) { return out << c.name; }

class SeparateViewsSameFile : public SeparateViewsTest, public ::testing::WithParamInterface<SameCase> {};

TEST_P(SeparateViewsSameFile, RegistersWithoutTheWarning) {
  const SameCase& c = GetParam();
  Install(c.edition, Language::English);
  WriteBytes(Real(L"scenery.cfg"), kLibrary);
  const wchar_t* program = c.edition == Edition::Fs2004 ? L"fs9.exe" : L"fs2002.exe";
  if (c.sameness != Sameness::NoCopy) {
    WriteBytes(Copy(L"scenery.cfg"), kCopy);
    ASSERT_NO_FATAL_FAILURE(FlagSimulatorAsAdministrator(
        c.sameness == Sameness::SimulatorAsAdminForUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, program));
  }
  PutAllRows();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Register();
  Expect(kRegisterDone, IDOK);
  ExpectIdle();
  EXPECT_EQ(ReadBytes(Real(L"scenery.MV_BAK")), kLibrary);
  EXPECT_NE(ReadBytes(Real(L"scenery.cfg")), kLibrary);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeparateViewsSameFile, ::testing::ValuesIn(kSameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The traffic file, with a copy of it in the VirtualStore.

class SeparateViewsTraffic : public SeparateViewsTest {};

TEST_F(SeparateViewsTraffic, AddAsksAndNoLeavesBothAsTheyWere) {
  Install(Edition::Fs2004, Language::Japanese);
  sandbox.SetTrafficKey();
  const wchar_t* target = L"Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
  WriteBytes(Real(target), "traffic of another add-on");
  WriteBytes(Copy(target), "the user's copy");
  MakeFolders(sandbox.ProgramFolder() + L"\\Traffic");
  WriteBytes(sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl", "ours");
  main = StartCopyToMainWindow(run, Edition::Fs2004);
  ASSERT_TRUE(main);
  Click(Control(main, IdAction3));
  Expect(kTrafficAddQuestion, IDYES);
  ExpectSeparateViews(Real(target), Copy(target), IDNO);
  ExpectIdle();
  EXPECT_EQ(ReadBytes(Real(target)), "traffic of another add-on");
  EXPECT_EQ(ReadBytes(Copy(target)), "the user's copy");
}

}  // namespace
}  // namespace ui

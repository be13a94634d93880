// DLLs planted beside the programs under the names of system DLLs that are
// loaded on demand: the programs still start, show every window and start the
// facility-data installer, and none of the planted DLLs is taken.
#include <windows.h>
#include <tlhelp32.h>

#include <cwctype>

#include "FacilityFixture.h"

namespace ui {
namespace {

constexpr const wchar_t* kPlantedNames[] = {L"uxtheme.dll", L"dwmapi.dll", L"propsys.dll", L"version.dll"};

std::wstring Folded(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

class PlantedDlls : public FacilityTest {
 protected:
  // Copies of the planted DLL under each name, in the program's folder.
  void Plant() {
    ASSERT_FALSE(PlantedDllPath().empty()) << "the planted DLL's path was not given (--planted-dll=PATH)";
    for (const wchar_t* name : kPlantedNames)
      ASSERT_TRUE(CopyFileW(PlantedDllPath().c_str(), (sandbox.ProgramFolder() + L"\\" + name).c_str(), FALSE))
          << "cannot plant " << Utf8(name);
  }

  // What the planted DLL leaves when a process loads it: "<name>.loaded"
  // beside it, holding the loading program's path.
  std::vector<std::string> LoadRecords() {
    std::vector<std::string> records;
    for (const wchar_t* name : kPlantedNames) {
      const std::wstring record = sandbox.ProgramFolder() + L"\\" + name + L".loaded";
      if (const auto bytes = ReadBytes(record)) {
        const std::wstring loader(reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / sizeof(wchar_t));
        records.push_back(Utf8(name) + " loaded by " + Utf8(loader));
      }
    }
    return records;
  }

  // The modules of the running program that were mapped from a planted file.
  // Wine has no known DLLs: its user32, which every program imports, imports
  // version.dll, and the loader, finding the planted file first, maps Wine's
  // own version.dll under that file's name before the program's first code
  // runs (the planted code never runs; the load records show that). On
  // Windows user32 is a known DLL and brings its imports from the system.
  std::vector<std::string> PlantedModules(DWORD pid) {
    std::vector<std::string> planted;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid);
    if (snapshot == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "cannot list the program's modules, error " << GetLastError();
      return planted;
    }
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
      for (const wchar_t* name : kPlantedNames) {
        if (Folded(module.szExePath) != Folded(sandbox.ProgramFolder() + L"\\" + name)) continue;
        if (UnderWine() && Folded(name) == L"version.dll") continue;
        planted.push_back(Utf8(module.szExePath));
      }
    }
    CloseHandle(snapshot);
    return planted;
  }

  void ShowSupportWindow() {
    Click(Control(main, IdButtonSupport));
    HWND support = WaitForTopLevel(run->pid(), L"TForm3");
    ASSERT_TRUE(support) << "the support window did not open";
    EXPECT_TEXT(TextOf(Control(support, IdSupportEdit)), sandbox.AddonFolder());
    Click(Control(support, IdSupportOk));
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(support); })) << "the support window did not close";
  }

  // The system's folder chooser: the shell and what it loads.
  void ShowFolderChooser() {
    Click(Control(main, IdButtonBrowse));
    HWND chooser = WaitForTopLevel(run->pid(), L"#32770");
    ASSERT_TRUE(chooser) << "the folder chooser did not open";
    Click(Control(chooser, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(chooser) || !IsVisible(chooser); }));
    EXPECT_TRUE(WaitUntil([&] { return IsEnabled(main); }));
  }

  void ExpectNothingPlantedTakenAndEnd() {
    EXPECT_EQ(PlantedModules(run->pid()), std::vector<std::string>{});
    Click(Control(main, IdButtonEnd));
    EXPECT_EQ(run->WaitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(LoadRecords(), std::vector<std::string>{});
  }
};

TEST_F(PlantedDlls, Fs2002ShowsEveryWindowAndStartsTheInstaller) {
  ASSERT_NO_FATAL_FAILURE(Arrange(Language::English));
  ASSERT_NO_FATAL_FAILURE(Plant());
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ShowSupportWindow());
  ASSERT_NO_FATAL_FAILURE(ShowFolderChooser());

  ASSERT_NO_FATAL_FAILURE(Choose(FacilityAction::Register, "0010000000"));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(FacilityAction::Register, IDYES));
  ASSERT_NO_FATAL_FAILURE(ExpectBox(FacilityAction::Register, FacilityMessage::Completion));
  ExpectIdle();
  const auto runs = WaitForInstallerRuns(1);
  ASSERT_EQ(runs.size(), 1u) << "the installer did not record one start";
  // By its name, in the program's folder, as without the planted files.
  EXPECT_EQ(runs[0].args, RjccAloneParameters(FacilityAction::Register));
  EXPECT_EQ(runs[0].cwd, Utf8(sandbox.ProgramFolder()));

  ExpectNothingPlantedTakenAndEnd();
}

TEST_F(PlantedDlls, Fs2004ShowsEveryWindow) {
  sandbox.InstallBoth(Edition::Fs2004, Language::English);
  ASSERT_NO_FATAL_FAILURE(Plant());
  main = StartCopyToMainWindow(run, Edition::Fs2004);
  ASSERT_TRUE(main) << "the program did not start with the planted files beside it";
  ASSERT_NO_FATAL_FAILURE(ShowSupportWindow());
  ASSERT_NO_FATAL_FAILURE(ShowFolderChooser());

  ExpectNothingPlantedTakenAndEnd();
}

}  // namespace
}  // namespace ui

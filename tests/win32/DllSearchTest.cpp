// The programs' first step narrows where Windows looks for DLLs loaded by
// bare name. A probe program, copied into a folder of its own, loads a DLL
// whose name is planted beside it or in its current folder, with and without
// that step, and says which file it got.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>

namespace {

std::wstring probeProgram;  // dll_search_probe.exe as built
std::wstring plantedDll;    // planted_dll.dll as built

std::wstring WindowsPath(std::wstring path) {
  if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::wstring Folded(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// A fresh folder under the temporary folder, removed afterwards.
class Folder {
 public:
  explicit Folder(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
    Remove();
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~Folder() { Remove(); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  void Remove() {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
      while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  std::wstring path_;
};

struct ProbeResult {
  DWORD exitCode = 100;
  std::wstring loaded;  // the path the probe printed
};

// Runs the probe with `current` as its working folder.
ProbeResult RunProbe(const std::wstring& program, const std::wstring& current, const wchar_t* how,
                     const wchar_t* dll) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  ProbeResult result;
  if (!CreatePipe(&read, &write, &inherit, 0)) return result;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  std::wstring command = L"\"" + program + L"\" " + how + L" " + dll;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                      nullptr, current.c_str(), &startup, &process);
  CloseHandle(write);
  if (started) {
    // Wait for the probe's end, then take what it wrote. Reading until the
    // pipe closes could wait forever: a process the probe's start brings
    // up (Wine's desktop, when uxtheme makes the first window) may inherit
    // the pipe's writing end and keep it open. One path fits the pipe.
    WaitForSingleObject(process.hProcess, 30000);
    std::string output;
    char buffer[512];
    DWORD got = 0, available = 0;
    while (PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available &&
           ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got)
      output.append(buffer, got);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The probe prints with the C runtime in the console code page.
    result.loaded.assign(output.begin(), output.end());
  }
  CloseHandle(read);
  return result;
}

enum class Got { None = 0, System = 1, Planted = 2 };
enum class PlantedIn { ProgramFolder, CurrentFolder };

struct SearchCase {
  const char* name;
  const wchar_t* how;  // none, system
  const wchar_t* dll;
  PlantedIn plantedIn;
  Got expected;
};

std::ostream& operator<<(std::ostream& out, const SearchCase& c) { return out << c.name; }

// tessmo_planted.dll is a name no system has: only the planted file can
// answer it, so its cases show whether the folder is searched at all.
// Under Wine, version.dll and uxtheme.dll are in the probe before its main
// runs (the C runtime's start-up loads user32, which imports them; Wine then
// takes its own code, under the name of the file it found): a later load by
// name gets that module. So the cases that must see the planted DLL taken use
// names nothing has loaded yet, and "Version" also shows that the search is
// narrowed before the C runtime's start-up loads anything.
const SearchCase kCases[] = {
    // Without the step the planted DLL is taken: the test can see the fault.
    {"BeforeTheStep_Dwmapi", L"none", L"dwmapi.dll", PlantedIn::ProgramFolder, Got::Planted},
    {"BeforeTheStep_Propsys", L"none", L"propsys.dll", PlantedIn::ProgramFolder, Got::Planted},
    {"BeforeTheStep_CurrentFolder", L"none", L"tessmo_planted.dll", PlantedIn::CurrentFolder, Got::Planted},
    // With it only the system folder counts.
    {"Version", L"system", L"version.dll", PlantedIn::ProgramFolder, Got::System},
    {"Uxtheme", L"system", L"uxtheme.dll", PlantedIn::ProgramFolder, Got::System},
    {"Dwmapi", L"system", L"dwmapi.dll", PlantedIn::ProgramFolder, Got::System},
    {"Propsys", L"system", L"propsys.dll", PlantedIn::ProgramFolder, Got::System},
    {"UnknownNameInTheProgramFolder", L"system", L"tessmo_planted.dll", PlantedIn::ProgramFolder, Got::None},
    {"UnknownNameInTheCurrentFolder", L"system", L"tessmo_planted.dll", PlantedIn::CurrentFolder, Got::None},
};

class DllSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DllSearch, TakesTheDllFromWhereTheStepAllows) {
  const SearchCase& c = GetParam();
  Folder program(L"dllsearch-program");
  Folder current(L"dllsearch-current");
  const std::wstring probe = program / L"dll_search_probe.exe";
  ASSERT_TRUE(CopyFileW(probeProgram.c_str(), probe.c_str(), FALSE)) << "error " << GetLastError();
  const Folder& plantedFolder = c.plantedIn == PlantedIn::ProgramFolder ? program : current;
  const std::wstring planted = plantedFolder / c.dll;
  ASSERT_TRUE(CopyFileW(plantedDll.c_str(), planted.c_str(), FALSE)) << "error " << GetLastError();

  const ProbeResult result = RunProbe(probe, current.path(), c.how, c.dll);
  ASSERT_LE(result.exitCode, 2u) << "the probe did not run";
  EXPECT_EQ(static_cast<Got>(result.exitCode), c.expected) << "loaded: " << ::testing::PrintToString(result.loaded);
  const bool markerLeft = GetFileAttributesW((planted + L".loaded").c_str()) != INVALID_FILE_ATTRIBUTES;
  EXPECT_EQ(markerLeft, c.expected == Got::Planted) << "the planted DLL's own record of being loaded";
  if (c.expected == Got::System) {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(Folded(result.loaded), Folded(std::wstring(system, length) + L"\\" + c.dll));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DllSearch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument.rfind(L"--probe=", 0) == 0) probeProgram = WindowsPath(argument.substr(8));
    if (argument.rfind(L"--planted=", 0) == 0) plantedDll = WindowsPath(argument.substr(10));
  }
  ::testing::InitGoogleTest(&argc, argv);
  if (probeProgram.empty() || plantedDll.empty()) {
    std::fprintf(stderr, "usage: dll_search_tests --probe=dll_search_probe.exe --planted=planted_dll.dll\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}

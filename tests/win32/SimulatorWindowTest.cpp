// Which running simulator stops an action: one whose program lies in the
// folder the action works on. A window of the simulators' class is made in
// this test process, so its program is this test's; the calls that tell a
// process's program are replaced where Wine cannot show a case (a process
// that may not be opened, a system without a call, a path of another form).
#include "SimulatorWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"

namespace {

// The program this test's fake calls report, and the rights that may open a process.
std::wstring reportedImage;
DWORD deniedRights = 0;  // an OpenProcess asking for exactly these fails
bool openFails = false;

HANDLE WINAPI FakeOpenProcess(DWORD access, BOOL inherit, DWORD processId) {
  if (openFails || access == deniedRights) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return OpenProcess(access, inherit, processId);
}

BOOL WINAPI FakeQueryImage(HANDLE, DWORD, LPWSTR path, PDWORD size) {
  if (reportedImage.size() + 1 > *size) return FALSE;
  reportedImage.copy(path, reportedImage.size());
  path[reportedImage.size()] = L'\0';
  *size = static_cast<DWORD>(reportedImage.size());
  return TRUE;
}

DWORD WINAPI FakeModuleFileName(HANDLE, HMODULE, LPWSTR path, DWORD size) {
  if (reportedImage.size() + 1 > size) return 0;
  reportedImage.copy(path, reportedImage.size());
  path[reportedImage.size()] = L'\0';
  return static_cast<DWORD>(reportedImage.size());
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window of the simulators' class, owned by this process.
class SimulatorWindowHere {
 public:
  SimulatorWindowHere() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"FS98MAIN";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, L"FS98MAIN", L"stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  ~SimulatorWindowHere() {
    DestroyWindow(window_);
    UnregisterClassW(L"FS98MAIN", GetModuleHandleW(nullptr));
  }
  SimulatorWindowHere(const SimulatorWindowHere&) = delete;
  SimulatorWindowHere& operator=(const SimulatorWindowHere&) = delete;
  bool IsUp() const { return window_ != nullptr; }

 private:
  HWND window_;
};

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.rfind('\\'));
}

std::wstring Wide(const std::string& ansi) { return std::wstring(ansi.begin(), ansi.end()); }

class SimulatorProcessFolder : public ::testing::Test {
 protected:
  SimulatorProcessFolder() {
    CreateDirectoryA(simulator.c_str(), nullptr);
    CreateDirectoryA(sibling.c_str(), nullptr);
    reportedImage = Wide(simulator) + L"\\fs9.exe";
    deniedRights = 0;
    openFails = false;
  }

  ScratchFolder scratch{"tessmo-simulator"};
  const std::string simulator = scratch.path() + "\\FS9";
  // Its name begins with the simulator folder's.
  const std::string sibling = scratch.path() + "\\FS9 2";
  const TProcessImageCalls vista{FakeOpenProcess, FakeQueryImage, nullptr};
  const TProcessImageCalls xp{FakeOpenProcess, nullptr, FakeModuleFileName};
};

TEST_F(SimulatorProcessFolder, NoSimulatorWindowIsNoSimulator) {
  openFails = true;  // nothing to look into: not even a failure holds
  EXPECT_FALSE(IsSimulatorRunningFrom(ProgramFolder(), vista));
  EXPECT_FALSE(IsSimulatorRunningFrom(simulator, vista));
}

TEST_F(SimulatorProcessFolder, TheSystemsOwnCallsFindThisProgramsFolder) {
  SimulatorWindowHere window;
  ASSERT_TRUE(window.IsUp());
  EXPECT_TRUE(IsSimulatorRunningFrom(ProgramFolder()));
  EXPECT_TRUE(IsSimulatorRunningFrom(ProgramFolder() + "\\"));
  EXPECT_FALSE(IsSimulatorRunningFrom(simulator));
}

// The same folder in any of its spellings; never a neighbour or a folder below.
TEST_F(SimulatorProcessFolder, ComparesTheFoldersFullAndLongWithoutRegardToCase) {
  SimulatorWindowHere window;
  ASSERT_TRUE(window.IsUp());
  CreateDirectoryA((simulator + "\\Modules").c_str(), nullptr);
  std::string lower = simulator;
  CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
  char shortForm[MAX_PATH] = {};
  GetShortPathNameA(simulator.c_str(), shortForm, MAX_PATH);

  struct Case {
    std::string folder;
    bool running;
  };
  const Case cases[] = {
      {simulator, true},
      {simulator + "\\", true},
      {lower, true},
      {simulator + "\\Modules\\..", true},
      {shortForm, true},
      {sibling, false},
      {scratch.path(), false},
      {simulator + "\\Modules", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSimulatorRunningFrom(c.folder, vista), c.running) << c.folder;
    EXPECT_EQ(IsSimulatorRunningFrom(c.folder, xp), c.running) << c.folder << " (XP)";
  }
}

// Forms of the program's path that the system may report.
TEST_F(SimulatorProcessFolder, ReadsTheProgramsPathInTheFormsTheSystemGives) {
  SimulatorWindowHere window;
  ASSERT_TRUE(window.IsUp());
  for (const std::wstring prefix : {L"\\\\?\\", L"\\??\\"}) {
    reportedImage = prefix + Wide(simulator) + L"\\fs9.exe";
    EXPECT_TRUE(IsSimulatorRunningFrom(simulator, vista));
    EXPECT_FALSE(IsSimulatorRunningFrom(sibling, vista));
  }
}

// Whatever cannot be told holds the action, also for a folder it would not be.
TEST_F(SimulatorProcessFolder, WhatCannotBeToldCountsAsRunning) {
  SimulatorWindowHere window;
  ASSERT_TRUE(window.IsUp());
  struct Case {
    const char* name;
    TProcessImageCalls calls;
    const wchar_t* image;
    bool openFails;
  };
  const Case cases[] = {
      {"AccessDenied", vista, nullptr, true},
      {"AccessDeniedOnXp", xp, nullptr, true},
      {"NeitherCallThere", {FakeOpenProcess, nullptr, nullptr}, nullptr, false},
      {"KernelDevicePath", vista, L"\\Device\\HarddiskVolume1\\FS9\\fs9.exe", false},
      {"RelativePath", vista, L"FS9\\fs9.exe", false},
      {"FolderNotThere", vista, L"C:\\no such folder\\fs9.exe", false},
  };
  for (const Case& c : cases) {
    openFails = c.openFails;
    if (c.image) reportedImage = c.image;
    EXPECT_TRUE(IsSimulatorRunningFrom(sibling, c.calls)) << c.name;
  }
  // The chosen folder itself does not convert.
  openFails = false;
  EXPECT_TRUE(IsSimulatorRunningFrom(scratch.path() + "\\no such folder", vista));
}

// Before Vista the limited right is unknown and OpenProcess refuses it: the
// full query right is asked for instead.
TEST_F(SimulatorProcessFolder, FallsBackToTheFullQueryRight) {
  SimulatorWindowHere window;
  ASSERT_TRUE(window.IsUp());
  deniedRights = PROCESS_QUERY_LIMITED_INFORMATION;
  EXPECT_FALSE(IsSimulatorRunningFrom(sibling, vista));
  EXPECT_TRUE(IsSimulatorRunningFrom(simulator, vista));
}

}  // namespace

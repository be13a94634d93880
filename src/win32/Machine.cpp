#include "Machine.h"

#include <windows.h>

#include <vector>

#include "PathText.h"
#include "Registry.h"
#include "SimulatorWindow.h"
#include "SystemLibrary.h"
#include "ViewProbes.h"

namespace {

// A folder text as the file system reads it: "." and ".." parts applied, a
// part's single trailing dot dropped, a relative text put below the current
// folder. The final part keeps trailing blanks, as it does in "folder\name".
// Empty when it cannot be resolved.
std::string ResolvedFolder(const std::string& folder) {
  const std::string withSeparator = folder + "\\";
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameA(withSeparator.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return {};
    if (length < buffer.size()) {
      std::string resolved(buffer.data(), length);
      if (resolved.size() > 3 && resolved.back() == '\\') resolved.pop_back();
      return resolved;
    }
    buffer.resize(length + 1);
  }
}

// The longest answer the shell can give for two folders that share their
// first `common` characters: every part of `from` beyond them becomes "..\",
// then the rest of `to`.
std::size_t LongestRelativePath(const std::string& from, const std::string& to, std::size_t common) {
  std::size_t parts = 1;
  for (std::size_t i = common; i < from.size(); ++i) parts += from[i] == '\\';
  return 3 * parts + (to.size() - common) + 2;
}

}  // namespace

bool ShellRelativePath(const std::string& fromFolder, const std::string& toFolder, std::string& relative) {
  // The shell compares the texts part by part; "x\..\FS9" would count as two
  // parts to climb out of, so both ends are resolved first.
  const std::string from = ResolvedFolder(fromFolder), to = ResolvedFolder(toFolder);
  if (from.empty() || to.empty() || !FitsInPath(from) || !FitsInPath(to)) return false;
  // The shell writes its answer into a MAX_PATH buffer without being told its
  // size; an answer that might not fit is not asked for (the absolute path serves).
  // The shell's path functions are loaded on an action's first use, not at start-up.
  using CommonPrefix = int(WINAPI*)(LPCSTR, LPCSTR, LPSTR);
  using RelativePath = BOOL(WINAPI*)(LPSTR, LPCSTR, DWORD, LPCSTR, DWORD);
  static const auto commonPrefix = SystemFunctionAs<CommonPrefix>(L"shlwapi.dll", "PathCommonPrefixA");
  static const auto relativePath = SystemFunctionAs<RelativePath>(L"shlwapi.dll", "PathRelativePathToA");
  if (!commonPrefix || !relativePath) return false;
  const std::size_t common = static_cast<std::size_t>(commonPrefix(from.c_str(), to.c_str(), nullptr));
  if (common == 0 || LongestRelativePath(from, to, common) >= MAX_PATH) return false;
  char buffer[MAX_PATH] = {};
  if (!relativePath(buffer, from.c_str(), FILE_ATTRIBUTE_DIRECTORY, to.c_str(), FILE_ATTRIBUTE_DIRECTORY))
    return false;
  relative = buffer;
  return true;
}

bool StartFacilityInstaller(const std::string& parameters) {
  // The shell is loaded on first use; it may hand the start to extensions
  // that need COM on this thread.
  using Execute = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  static const auto execute = SystemFunctionAs<Execute>(L"shell32.dll", "ShellExecuteA");
  if (!execute) return false;
  UseComOnThisThread();
  // The installer lies beside the program, as do the text files it is given:
  // both are named relative to the working directory, the program's folder.
  const HINSTANCE result = execute(nullptr, "open", "Quorvane.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

namespace {

bool SimulatorRunsFrom(const std::string& simulatorFolder) { return IsSimulatorRunningFrom(simulatorFolder); }

}  // namespace

TWindowsMachine::TWindowsMachine(const Bilingual& simulatorRunning)
    : scenery{files,
              messages,
              ShellRelativePath,
              [] { return IsPreviousProductInstalled(); },
              {&simulatorRunning, SimulatorRunsFrom},
              WindowsViewProbes()},
      traffic{files, messages, [] { return IsTrafficInstalled(); }, {&simulatorRunning, SimulatorRunsFrom},
              WindowsViewProbes()},
      facility{files, messages, StartFacilityInstaller, {&simulatorRunning, SimulatorRunsFrom}, WindowsViewProbes()} {}

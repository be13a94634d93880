#include "SimulatorWindow.h"

#include <optional>
#include <vector>

#include "SystemLibrary.h"

namespace {

// FS2002 and FS2004 show their main window in this class.
constexpr wchar_t kSimulatorClass[] = L"FS98MAIN";

// A long path may reach 32,767 characters.
constexpr DWORD kLongestPath = 32768;

BOOL CALLBACK CollectSimulator(HWND window, LPARAM found) {
  wchar_t name[16];
  if (GetClassNameW(window, name, 16) && lstrcmpiW(name, kSimulatorClass) == 0) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    reinterpret_cast<std::vector<DWORD>*>(found)->push_back(processId);
  }
  return TRUE;
}

std::vector<DWORD> SimulatorProcesses() {
  std::vector<DWORD> found;
  EnumWindows(CollectSimulator, reinterpret_cast<LPARAM>(&found));
  return found;
}

class ProcessHandle {
 public:
  explicit ProcessHandle(HANDLE handle) : handle_(handle) {}
  ~ProcessHandle() {
    if (handle_) CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The program's full path, or nothing when it cannot be told. Windows before
// Vista knows neither the limited right nor the call that needs only it.
std::optional<std::wstring> ImagePathOf(DWORD processId, const TProcessImageCalls& calls) {
  std::vector<wchar_t> path(kLongestPath);
  if (calls.queryFullProcessImageName) {
    ProcessHandle process(calls.openProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    ProcessHandle fallback(process.get() ? nullptr : calls.openProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    const HANDLE handle = process.get() ? process.get() : fallback.get();
    DWORD size = kLongestPath;
    if (!handle || !calls.queryFullProcessImageName(handle, 0, path.data(), &size) || size == 0) return std::nullopt;
    return std::wstring(path.data(), size);
  }
  if (calls.moduleFileNameEx) {
    ProcessHandle process(calls.openProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process.get()) return std::nullopt;
    const DWORD size = calls.moduleFileNameEx(process.get(), nullptr, path.data(), kLongestPath);
    if (size == 0 || size >= kLongestPath) return std::nullopt;
    return std::wstring(path.data(), size);
  }
  return std::nullopt;
}

bool IsAbsolute(const std::wstring& path) {
  const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
  return drive || path.compare(0, 2, L"\\\\") == 0;
}

// "\\?\C:\FS9" and "\\?\UNC\server\share" as the plain paths they stand for.
std::wstring WithoutLongPrefix(std::wstring path) {
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return path.erase(2, 6);
  if (path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\??\\") == 0) return path.erase(0, 4);
  return path;
}

// The folder as the file system names it: full, long, upper case (as NTFS
// compares names) and ending in one backslash. Nothing when it does not
// convert: a kernel path, a folder that is not there, one beyond MAX_PATH.
std::optional<std::wstring> ComparableFolder(std::wstring folder) {
  if (folder.empty()) return std::nullopt;
  if (folder.back() != L'\\') folder += L'\\';
  std::vector<wchar_t> full(kLongestPath), longForm(kLongestPath);
  DWORD size = GetFullPathNameW(folder.c_str(), kLongestPath, full.data(), nullptr);
  if (size == 0 || size >= kLongestPath || !IsAbsolute(full.data())) return std::nullopt;
  size = GetLongPathNameW(full.data(), longForm.data(), kLongestPath);
  if (size == 0 || size >= kLongestPath) return std::nullopt;
  std::wstring comparable(longForm.data(), size);
  while (!comparable.empty() && comparable.back() == L'\\') comparable.pop_back();
  comparable += L'\\';
  CharUpperBuffW(comparable.data(), static_cast<DWORD>(comparable.size()));
  return comparable;
}

std::optional<std::wstring> Wide(const std::string& ansi) {
  if (ansi.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), static_cast<int>(ansi.size()),
                                         nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
  return wide;
}

// Whether this simulator process runs from the folder; true when it cannot be told.
bool RunsFrom(DWORD processId, const std::optional<std::wstring>& folder, const TProcessImageCalls& calls) {
  if (!folder) return true;
  const auto found = ImagePathOf(processId, calls);
  if (!found) return true;
  // Early in a process's life the name may still be the kernel's.
  const std::wstring image = WithoutLongPrefix(*found);
  const auto cut = image.rfind(L'\\');
  if (!IsAbsolute(image) || cut == std::wstring::npos) return true;
  const auto imageFolder = ComparableFolder(image.substr(0, cut + 1));
  return !imageFolder || *imageFolder == *folder;
}

}  // namespace

TProcessImageCalls SystemProcessImageCalls() {
  static const TProcessImageCalls calls = [] {
    const auto query =
        SystemFunctionAs<TProcessImageCalls::QueryImageCall>(L"kernel32.dll", "QueryFullProcessImageNameW");
    // psapi is loaded only where it is needed: on a system without the call.
    const auto moduleFileName =
        query ? nullptr
              : SystemFunctionAs<TProcessImageCalls::ModuleFileNameCall>(L"psapi.dll", "GetModuleFileNameExW");
    return TProcessImageCalls{OpenProcess, query, moduleFileName};
  }();
  return calls;
}

bool IsSimulatorRunningFrom(const std::string& simulatorFolder, const TProcessImageCalls& calls) {
  const std::vector<DWORD> processes = SimulatorProcesses();
  if (processes.empty()) return false;
  const auto wide = Wide(simulatorFolder);
  const auto folder = wide ? ComparableFolder(WithoutLongPrefix(*wide)) : std::nullopt;
  for (const DWORD processId : processes)
    if (RunsFrom(processId, folder, calls)) return true;
  return false;
}

// Times start-up to a visible main window: the bare Win32 program beside one
// of our programs (--ours), started one after the other, several rounds,
// medians compared. With --bare-manifest, a second yardstick takes its turn
// too: the bare program carrying our manifest, which tells what the manifest
// itself costs from what our own start-up does. Each run is timed from
// CreateProcess until a visible top-level window of the expected class
// belongs to the new process (polled every millisecond), then the process is
// ended at once and the next start waits a moment for the server to tidy up
// after it.
//
//   startup_bench --ours PATH --bare PATH [--bare-manifest PATH] [--rounds N] [--max-ratio R]
//
// Our program needs its registry entries: the add-on's folder and the
// simulator's, both set to a folder of its own under %TEMP% for the run and
// taken out again afterwards when they were not there before. Exits 1 when a
// run fails and, with --max-ratio, when ours took more than R times the
// yardstick's median: the bare program with our manifest when it is given,
// since only what our own start-up adds is ours to answer for, else the
// plain one.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const wchar_t kAddonKey[] = L"Software\\Mirtaval\\ZPN\\Dovrel4";
const wchar_t kSimulatorKey[] = L"Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";

// A value set for the run and put back as it was.
class RegistryValue {
 public:
  RegistryValue(const wchar_t* key, const wchar_t* name, const std::wstring& value) : key_(key), name_(name) {
    HKEY handle = nullptr;
    keyExisted_ = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) == ERROR_SUCCESS;
    if (keyExisted_) {
      DWORD type = 0, size = 0;
      if (RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        old_.resize(size);
        oldType_ = type;
        valueExisted_ = RegQueryValueExW(handle, name, nullptr, &type, old_.data(), &size) == ERROR_SUCCESS;
      }
      RegCloseKey(handle);
    }
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
      throw std::runtime_error("cannot write the registry");
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
  }
  ~RegistryValue() {
    if (!keyExisted_) {
      RegDeleteKeyW(HKEY_LOCAL_MACHINE, key_);
      return;
    }
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_, 0, KEY_WRITE, &handle) != ERROR_SUCCESS) return;
    if (valueExisted_)
      RegSetValueExW(handle, name_, 0, oldType_, old_.data(), static_cast<DWORD>(old_.size()));
    else
      RegDeleteValueW(handle, name_);
    RegCloseKey(handle);
  }
  RegistryValue(const RegistryValue&) = delete;
  RegistryValue& operator=(const RegistryValue&) = delete;

 private:
  const wchar_t* key_;
  const wchar_t* name_;
  bool keyExisted_ = false, valueExisted_ = false;
  DWORD oldType_ = REG_SZ;
  std::vector<BYTE> old_;
};

struct WindowSearch {
  DWORD pid;
  const wchar_t* windowClass;
  bool found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t name[64] = {};
  if (pid == search->pid && IsWindowVisible(window) && GetClassNameW(window, name, 64) &&
      std::wcscmp(name, search->windowClass) == 0) {
    search->found = true;
    return FALSE;
  }
  return TRUE;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(to.QuadPart - from.QuadPart) / frequency;
}

struct Run {
  double wall = -1;  // ms from CreateProcess to the visible window; negative: none came
};

// One start of the program, until a visible window of the class belongs to
// it (at most 20 seconds, and not after the process ended).
Run TimeToWindow(const std::wstring& exe, const wchar_t* windowClass) {
  const std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/"));
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER start, now;
  QueryPerformanceCounter(&start);
  Run run;
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process))
    return run;
  for (;;) {
    WindowSearch search{process.dwProcessId, windowClass, false};
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    QueryPerformanceCounter(&now);
    if (search.found) {
      run.wall = Seconds(start, now) * 1000.0;
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) != WAIT_TIMEOUT || Seconds(start, now) > 20) break;
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The ended process's windows and server state are cleaned up after it is
  // gone; the next start should not pay for that.
  Sleep(300);
  return run;
}

// A path as Windows takes it; a Unix path (as CTest passes it) is on Wine's Z: drive.
std::wstring WindowsPath(std::wstring path) {
  if (path.empty() || path[0] != L'/') return path;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return L"Z:" + path;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// The programs of one run, each timed in every round.
struct Program {
  std::wstring path;
  const wchar_t* windowClass;
  std::string label;
  std::vector<double> wall;
};

// A program's name as the table shows it: its file name without ".exe".
std::string Label(const std::wstring& path) {
  std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0) name.resize(name.size() - 4);
  return std::string(name.begin(), name.end());
}

int wmain(int argc, wchar_t** argv) {
  std::wstring ours, bare, bareManifest;
  int rounds = 15;
  double maxRatio = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring flag = argv[i];
    if (flag == L"--ours") ours = WindowsPath(argv[i + 1]);
    else if (flag == L"--bare") bare = WindowsPath(argv[i + 1]);
    else if (flag == L"--bare-manifest") bareManifest = WindowsPath(argv[i + 1]);
    else if (flag == L"--rounds") rounds = std::max(1, _wtoi(argv[i + 1]));
    else if (flag == L"--max-ratio") maxRatio = _wtof(argv[i + 1]);
  }
  if (ours.empty() || bare.empty()) {
    std::fprintf(stderr,
                 "usage: startup_bench --ours PATH --bare PATH [--bare-manifest PATH] [--rounds N] [--max-ratio R]\n");
    return 2;
  }
  std::vector<Program> programs{{bare, L"BareWindow", "bare", {}}};
  if (!bareManifest.empty()) programs.push_back({bareManifest, L"BareWindow", "bare+manifest", {}});
  programs.push_back({ours, L"TMainF", Label(ours), {}});

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"tessmo-startup-bench";
  CreateDirectoryW(folder.c_str(), nullptr);
  try {
    RegistryValue addon(kAddonKey, L"Path", folder);
    RegistryValue simulator(kSimulatorKey, L"EXE Path", folder + L"\\");

    // One run of each first, not counted: files into the cache, Wine's
    // services started.
    for (const Program& program : programs) {
      if (TimeToWindow(program.path, program.windowClass).wall < 0) {
        std::fprintf(stderr, "a program did not show its window\n");
        return 1;
      }
    }
    const std::size_t count = programs.size();
    for (int round = 0; round < rounds; ++round) {
      // Each goes first in turn, so that none always follows another.
      std::printf("round %2d", round + 1);
      for (std::size_t turn = 0; turn < count; ++turn) {
        Program& program = programs[(turn + static_cast<std::size_t>(round)) % count];
        const Run run = TimeToWindow(program.path, program.windowClass);
        if (run.wall < 0) {
          std::fprintf(stderr, "\nround %d: %s did not show its window\n", round + 1, program.label.c_str());
          return 1;
        }
        program.wall.push_back(run.wall);
      }
      for (const Program& program : programs) std::printf("   %s %7.1f ms", program.label.c_str(), program.wall.back());
      std::printf("\n");
    }
    std::printf("median  ");
    for (const Program& program : programs) std::printf("   %s %7.1f ms", program.label.c_str(), Median(program.wall));
    const double ourMedian = Median(programs.back().wall);
    const double ratio = ourMedian / Median(programs.front().wall);
    std::printf("   ratio %.2f", ratio);
    double yardstickRatio = ratio;
    if (count == 3) {
      yardstickRatio = ourMedian / Median(programs[1].wall);
      std::printf(" (to bare+manifest %.2f)", yardstickRatio);
    }
    std::printf("\n");
    RemoveDirectoryW(folder.c_str());
    if (maxRatio > 0 && yardstickRatio > maxRatio) {
      std::printf("start-up took more than %.2f times the %s window's\n", maxRatio, programs[count - 2].label.c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

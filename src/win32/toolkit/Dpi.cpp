#include "Dpi.h"

#include "DisplayScale.h"
#include "SystemLibrary.h"

namespace {

template <class Function>
Function Find(const wchar_t* module, const char* name) {
  const HMODULE loaded = GetModuleHandleW(module);
  return loaded ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name))) : nullptr;
}

// DPI_AWARENESS_CONTEXT values.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kProcessPerMonitorDpiAware = 2;  // PROCESS_DPI_AWARENESS

constexpr int kEffectiveDpi = 0;  // MONITOR_DPI_TYPE

int SystemDpiWhereShown(HWND window, POINT point) {
  const HMONITOR target = MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY);
  // On the monitor it is on already, the window's own scale, which Windows
  // keeps up to date. The monitor's is asked of shcore only for another
  // monitor: loading it brings COM along, which start-up would wait for.
  if (MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY) == target) return WindowDpi(window);
  // Windows 8.1: shcore, from the system folder only.
  using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpi = SystemFunctionAs<GetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (getDpi && SUCCEEDED(getDpi(target, kEffectiveDpi, &x, &y)) && y > 0) return static_cast<int>(y);
  return SystemDpi();
}

}  // namespace

int (*DpiWhereShown)(HWND window, POINT point) = &SystemDpiWhereShown;

void UseDisplayScale() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (const auto setContext = Find<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
    // Refused when the manifest has set it already: then it is set.
    if (setContext(kPerMonitorAwareV2) || setContext(kPerMonitorAware) || GetLastError() == ERROR_ACCESS_DENIED)
      return;
  }
  // Windows 8.1: shcore, from the system folder only.
  using SetAwareness = HRESULT(WINAPI*)(int);
  if (const auto setAwareness = SystemFunctionAs<SetAwareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
    const HRESULT result = setAwareness(kProcessPerMonitorDpiAware);
    if (SUCCEEDED(result) || result == E_ACCESSDENIED) return;
  }
  using SetAware = BOOL(WINAPI*)();
  if (const auto setAware = Find<SetAware>(L"user32.dll", "SetProcessDPIAware")) setAware();
}

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

int WindowDpi(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto getDpi = Find<GetDpi>(L"user32.dll", "GetDpiForWindow");
  const UINT dpi = getDpi && window ? getDpi(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

void AdjustFrameForDpi(RECT& frame, DWORD style, DWORD exStyle, int dpi) {
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = Find<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (adjustForDpi && adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
}

void ScaleNonClientArea(HWND window) {
  using EnableScaling = BOOL(WINAPI*)(HWND);
  static const auto enableScaling = Find<EnableScaling>(L"user32.dll", "EnableNonClientDpiScaling");
  if (enableScaling) enableScaling(window);
}

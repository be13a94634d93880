/*
 * Finds a process's visible top-level windows and their controls by enumeration, reads text
 * through timed sent messages, and acts on controls by posting or sending button and key messages.
 * Message boxes are read into MessageBoxView snapshots by their dialog class, and the Wait
 * functions poll the Find functions through WaitUntil until a result appears or time runs out.
 */
#include "WindowDriver.h"

#include <algorithm>

namespace ui {

void BecomeDpiAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto setContext = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
  // Reached when user32 lacks the newer function or it fails; this older call gives system-wide
  // awareness only.
  SetProcessDPIAware();
}


namespace {

// Upper bound for each sent message; SMTO_ABORTIFHUNG can give up sooner on a thread Windows
// considers hung.
constexpr UINT kSendTimeoutMs = 5000;

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  // Truncates to 255 characters; on failure the buffer stays empty and no class matches.
  GetClassNameW(window, name, 256);
  return name;
}

struct TopLevelSearch {
  DWORD pid;
  const wchar_t* windowClass;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Class must match exactly, case included; returning TRUE keeps the enumeration going.
  if (pid == search->pid && IsWindowVisible(window) && ClassOf(window) == search->windowClass)
    search->found.push_back(window);
  return TRUE;
}

// In Z order, topmost first.
std::vector<HWND> TopLevelsOf(DWORD pid, const wchar_t* windowClass) {
  TopLevelSearch search{pid, windowClass, {}};
  // EnumWindows visits top-level windows topmost first, which gives the result its order.
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  // Descendants of children are visited too, not only direct children.
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// The message text is the box's one static control that is not its icon.
// Windows gives it the id 0xFFFF and Wine 100, so it is found by what it is.
std::wstring MessageTextOf(HWND box) {
  for (HWND child : ChildrenOf(box)) {
    if (_wcsicmp(ClassOf(child).c_str(), L"Static") != 0) continue;
    // The box's icon is a static control as well, so icons are skipped by style.
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
    const std::wstring text = TextOf(child);
    if (!text.empty()) return text;
  }
  return {};
}

}  // namespace

HWND FindTopLevel(DWORD pid, const wchar_t* windowClass) {
  const auto windows = TopLevelsOf(pid, windowClass);
  // The topmost match when several are open.
  return windows.empty() ? nullptr : windows.front();
}

HWND WaitForTopLevel(DWORD pid, const wchar_t* windowClass, std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  // The predicate stores each attempt, so a timeout returns the last result, nullptr.
  WaitUntil([&] { return (found = FindTopLevel(pid, windowClass)) != nullptr; }, timeout);
  return found;
}

std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  // A hung or silent window yields a marker text instead of blocking, so a text comparison fails
  // instead.
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                           &length))
    return L"<no answer>";
  // One more character for the terminating null that WM_GETTEXT writes.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied))
    return L"<no answer>";
  // The count excludes the null; resizing also drops the tail if the text shrank between the two
  // messages.
  text.resize(copied);
  return text;
}

bool IsEnabled(HWND window) { return IsWindowEnabled(window) != FALSE; }
bool IsVisible(HWND window) { return IsWindowVisible(window) != FALSE; }

std::vector<std::wstring> ChildTexts(HWND window) {
  std::vector<std::wstring> texts;
  for (HWND child : ChildrenOf(window)) texts.push_back(TextOf(child));
  return texts;
}

HWND ChildOfClass(HWND window, const wchar_t* windowClass) {
  for (HWND child : ChildrenOf(window))
    if (_wcsicmp(ClassOf(child).c_str(), windowClass) == 0) return child;
  return nullptr;
}

// GetDlgItem looks at direct children only.
HWND Control(HWND parent, int id) { return GetDlgItem(parent, id); }

SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

RECT RectInClientOf(HWND child, HWND window) {
  RECT r{};
  GetWindowRect(child, &r);
  // Two points: both corners move from screen to the window's client coordinates.
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

bool ClickNow(HWND button) {
  DWORD_PTR unused;
  return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &unused) != 0;
}

void TypeChar(HWND edit, wchar_t c) {
  DWORD_PTR unused;
  const auto length = TextOf(edit).size();
  // Caret to the end first: for text "ab" the selection is 2,2 and the character lands after "b".
  SendMessageTimeoutW(edit, EM_SETSEL, length, length, SMTO_ABORTIFHUNG, kSendTimeoutMs, &unused);
  // lParam 1 is a repeat count of one.
  SendMessageTimeoutW(edit, WM_CHAR, c, 1, SMTO_ABORTIFHUNG, kSendTimeoutMs, &unused);
}

// Backspace deletes before the caret, which TypeChar has put at the end.
void EraseLastChar(HWND edit) { TypeChar(edit, L'\b'); }

void PressKey(HWND focused, WORD virtualKey) {
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // Repeat count 1 and the scan code in bits 16 to 23; key-up also sets bit 30 (key was down) and
  // bit 31 (released).
  PostMessageW(focused, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
  PostMessageW(focused, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (1u << 30) | (1u << 31));
}

bool PressKeyNow(HWND control, WORD virtualKey) {
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  DWORD_PTR unused;
  // Short-circuit: key-up is not sent when key-down got no answer.
  return SendMessageTimeoutW(control, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16), SMTO_ABORTIFHUNG,
                             kSendTimeoutMs, &unused) &&
         SendMessageTimeoutW(control, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (1u << 30) | (1u << 31),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &unused);
}

void PressCloseBox(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void PostClose(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

bool RoundTrip(HWND window) {
  DWORD_PTR unused;
  // WM_NULL does nothing, so an answer only shows the thread is handling messages again.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &unused) !=
         0;
}

namespace {

MessageBoxView ViewOf(HWND box) {
  MessageBoxView view;
  view.window = box;
  // nullptr when the box has no owner.
  view.owner = GetWindow(box, GW_OWNER);
  view.caption = TextOf(box);
  view.text = MessageTextOf(box);
  for (HWND child : ChildrenOf(box))
    if (_wcsicmp(ClassOf(child).c_str(), L"Button") == 0 && IsWindowVisible(child))
      view.buttons.push_back(GetDlgCtrlID(child));
  // Sorted so tests can compare with a fixed list whatever the child order.
  std::sort(view.buttons.begin(), view.buttons.end());
  return view;
}

}  // namespace

std::optional<MessageBoxView> FindMessageBox(DWORD pid) {
  // Any dialog of this class counts, not only message boxes.
  HWND box = FindTopLevel(pid, L"#32770");
  if (!box) return std::nullopt;
  return ViewOf(box);
}

std::vector<MessageBoxView> FindMessageBoxes(DWORD pid) {
  std::vector<MessageBoxView> views;
  // Topmost first, as TopLevelsOf returns them.
  for (HWND box : TopLevelsOf(pid, L"#32770")) views.push_back(ViewOf(box));
  return views;
}

std::optional<MessageBoxView> WaitForMessageBox(DWORD pid, std::chrono::milliseconds timeout) {
  std::optional<MessageBoxView> box;
  // The box is visible a moment before its text is set; wait for both.
  WaitUntil([&] { return (box = FindMessageBox(pid)) && !box->text.empty(); }, timeout);
  return box;
}

// Posted through Click: returns before the box has closed.
void Answer(const MessageBoxView& box, int buttonId) { Click(GetDlgItem(box.window, buttonId)); }

}  // namespace ui

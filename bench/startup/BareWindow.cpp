// The yardstick for start-up: a bare Win32 program that shows a window of the
// main window's size with nine standard controls (a group box, an edit field
// and seven buttons), and nothing else. No framework, no registry, no files.
#include <windows.h>

namespace {

// Ends the message loop once the window is destroyed: PostQuitMessage makes GetMessageW return 0.
// Everything else, closing included, gets default handling, and the default for closing destroys
// the window.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// One control: its window class, its own style bits (combined with WS_CHILD | WS_VISIBLE when it
// is made), its place and size in client pixels, and its text.
struct Child {
  const wchar_t* windowClass;
  DWORD style;
  int left, top, width, height;
  const wchar_t* text;
};

// The main window's layout at 96 DPI: client 520 x 222.
constexpr Child kChildren[] = {
    {L"BUTTON", BS_PUSHBUTTON, 408, 176, 97, 32, L"End"},
    {L"BUTTON", BS_GROUPBOX, 16, 16, 489, 145, L" Microsoft Flight Simulator 2004 "},
    {L"EDIT", ES_AUTOHSCROLL, 32, 40, 385, 20, L""},
    {L"BUTTON", BS_PUSHBUTTON, 432, 40, 57, 25, L"Browse"},
    {L"BUTTON", BS_PUSHBUTTON, 32, 72, 209, 25, L"Register"},
    {L"BUTTON", BS_PUSHBUTTON, 256, 72, 209, 25, L"Delete"},
    {L"BUTTON", BS_PUSHBUTTON, 32, 112, 209, 25, L"Add traffic"},
    {L"BUTTON", BS_PUSHBUTTON, 256, 112, 209, 25, L"Remove traffic"},
    {L"BUTTON", BS_PUSHBUTTON, 16, 176, 97, 33, L"Support"},
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A class background may be a system colour index plus one, so the client area paints in the
  // button-face colour.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassExW(&windowClass);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  // AdjustWindowRectEx grows this client rectangle by the caption and borders of the style, so the
  // window comes out with a 520 x 222 client; left and top may turn negative, hence the widths
  // taken as right minus left.
  RECT frame{0, 0, 520, 222};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_APPWINDOW);
  HWND window = CreateWindowExW(WS_EX_APPWINDOW, L"BareWindow", L"Bare window", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                nullptr);
  if (!window) return 1;
  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const Child& child : kChildren) {
    // Of the classes used, only the edit class starts with 'E', so only the edit field gets the
    // sunken edge.
    HWND control = CreateWindowExW(child.windowClass[0] == L'E' ? WS_EX_CLIENTEDGE : 0, child.windowClass, child.text,
                                   WS_CHILD | WS_VISIBLE | child.style, child.left, child.top, child.width,
                                   child.height, window, nullptr, instance, nullptr);
    // FALSE: no redraw, since nothing is shown yet.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  // GetMessageW gives 0 on WM_QUIT and -1 on error; testing for more than 0 ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

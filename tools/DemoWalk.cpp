// Walks a running tessmo program through "Register the scenery library" as a
// user would: clicks the button, answers Yes, confirms the result, and saves
// a picture of the main window and of each box it meets (BMP, into --out).
// Prints what the window and the boxes said. A box in place of the main
// window (the add-on not found) is saved and printed, and the walk fails.
//   demo_walk --out=FOLDER
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ControlIds.h"
#include "Picture.h"
#include "Text.h"
#include "WindowDriver.h"

namespace {

using namespace ui;

bool WaitGone(HWND window) {
  return WaitUntil([&] { return !IsWindow(window) || !IsVisible(window); });
}

// Saves and reports a box, then presses the button.
bool Meet(const MessageBoxView& box, const std::wstring& out, const char* name, int button) {
  const bool saved = SaveWindowPicture(box.window, out + L"\\" + Wide(name) + L".bmp");
  std::printf("box \"%s\": %s\n", Utf8(box.caption).c_str(), Utf8(box.text).c_str());
  Answer(box, button);
  return WaitGone(box.window) && saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring out;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--out=", 6) == 0) out = ToWindowsPath(argv[i] + 6);
  if (out.empty()) {
    std::fprintf(stderr, "usage: demo_walk --out=FOLDER\n");
    return 2;
  }
  HWND main = nullptr;
  HWND box = nullptr;
  WaitUntil(
      [&] {
        main = FindWindowW(L"TMainF", nullptr);
        box = FindWindowW(L"#32770", nullptr);
        return (main && IsVisible(main)) || (box && IsVisible(box));
      },
      std::chrono::seconds(30));
  DWORD pid = 0;
  if (!main || !IsVisible(main)) {
    std::fprintf(stderr, "demo_walk: no main window\n");
    if (box) GetWindowThreadProcessId(box, &pid);
    if (const auto shown = FindMessageBox(pid)) Meet(*shown, out, "instead-of-main", IDOK);
    return 1;
  }
  GetWindowThreadProcessId(main, &pid);
  RECT frame{};
  GetWindowRect(main, &frame);
  std::printf("window \"%s\" %ldx%ld\n", Utf8(TextOf(main)).c_str(), frame.right - frame.left,
              frame.bottom - frame.top);
  if (!SaveWindowPicture(main, out + L"\\main.bmp")) return 1;
  std::printf("click \"%s\"\n", Utf8(TextOf(Control(main, IdAction1))).c_str());
  Click(Control(main, IdAction1));
  const auto question = WaitForMessageBox(pid);
  if (!question || !Meet(*question, out, "register-question", IDYES)) return 1;
  // Every box up to the end of the action: the completion, or what went wrong.
  bool ok = true;
  int n = 0;
  while (!WaitUntil([&] { return IsEnabled(Control(main, IdAction1)); }, std::chrono::milliseconds(200))) {
    if (++n > 100) return 1;  // the action never ended
    if (const auto box = FindMessageBox(pid))
      ok = Meet(*box, out, ("register-result-" + std::to_string(n)).c_str(), IDOK) && ok;
  }
  return ok ? 0 : 1;
}

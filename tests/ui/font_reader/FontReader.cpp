// Loaded into a program under test by the tests, to read the description of
// the font a control draws with: GDI handles mean nothing in another process,
// and Wine does not answer WM_GETFONT sent from one.
#include <windows.h>

struct FontQuery {
  HWND control;          // in: a control of the process that loaded this library
  LOGFONTW description;  // out
  BOOL ok;               // out
};

// A thread's start routine: the tests run it with CreateRemoteThread.
extern "C" __declspec(dllexport) DWORD WINAPI ReadFontDescription(void* query) {
  auto* q = static_cast<FontQuery*>(query);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(q->control, WM_GETFONT, 0, 0));
  q->ok = font && GetObjectW(font, sizeof q->description, &q->description) == sizeof q->description;
  return q->ok;
}

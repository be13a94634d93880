// The programs on today's displays: every window laid out from its table at
// the display's scale, again when it moves to a monitor of another scale; one
// task bar button reading "Setup Tool"; an icon of every size Windows asks for.
#include <windows.h>
#include <commctrl.h>

#include <set>

#include "CheckListDriver.h"
#include "LayoutCheck.h"
#include "Messages.h"
#include "RemoteBuffer.h"
#include "UiTest.h"

namespace ui {
namespace {

// 100 %, 125 %, 150 % and 200 %.
const int kDpis[] = {96, 120, 144, 192};

// The list view's hit test takes this many pixels beside the check box
// picture as the picture's own, at every scale.
constexpr int kStateImageSpacing = 2;

// All ten airports in view, no scroll bar, rows and check box pictures scaled.
void ExpectAirportRows(HWND list, int dpi) {
  SCOPED_TRACE(testing::Message() << "airport list at " << dpi << " dpi");
  const int row = Scaled(12, dpi);
  EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) << "a scroll bar hides airports";
  RECT client{};
  ASSERT_TRUE(GetClientRect(list, &client));
  ASSERT_EQ(ListItemCount(list), 10);
  for (int i = 0; i < 10; ++i) {
    RECT bounds{};
    ASSERT_TRUE(ListItemRect(list, i, LVIR_BOUNDS, bounds)) << "item " << i;
    EXPECT_EQ(bounds.top, i * row) << "item " << i;
    EXPECT_EQ(bounds.bottom - bounds.top, row) << "item " << i;
    EXPECT_LE(bounds.bottom, client.bottom) << "item " << i << " is not wholly in view";
  }
  int first = 0, last = 0, y = 0;
  ASSERT_TRUE(CheckBoxSpan(list, 0, first, last, y));
  EXPECT_EQ(last - first + 1 - kStateImageSpacing, Scaled(12, dpi)) << "check box picture width";
}

HWND OpenSupport(const ProgramUnderTest& run, HWND main) {
  Click(Control(main, IdButtonSupport));
  return WaitForTopLevel(run.pid(), L"TForm3");
}

HWND OpenAirportDialog(const ProgramUnderTest& run, HWND main) {
  Click(Control(main, IdAction3));
  return WaitForTopLevel(run.pid(), L"TForm2");
}

bool CloseWith(HWND window, int button) {
  Click(Control(window, button));
  return WaitUntil([&] { return !IsVisible(window); });
}

class DisplayScale : public UiTest, public ::testing::WithParamInterface<std::tuple<Edition, int>> {};

TEST_P(DisplayScale, EveryWindowIsItsTableScaled) {
  const auto [edition, dpi] = GetParam();
  sandbox.UseDpi(dpi);
  sandbox.InstallBoth(edition, Language::English);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  ExpectLayout(main, MainWindowLayout(edition), Language::English, dpi);
  if (dpi == 144) {
    const SIZE client = ClientSize(main);
    EXPECT_EQ(client.cx, 780);
    EXPECT_EQ(client.cy, 333);
  }

  HWND support = OpenSupport(*run, main);
  ASSERT_TRUE(support) << "the support window did not open";
  ExpectLayout(support, SupportWindowLayout(), Language::English, dpi);
  ASSERT_TRUE(CloseWith(support, IdSupportOk));

  if (edition == Edition::Fs2002) {
    HWND dialog = OpenAirportDialog(*run, main);
    ASSERT_TRUE(dialog) << "the airport dialog did not open";
    ASSERT_TRUE(RoundTrip(dialog));
    ExpectLayout(dialog, AirportDialogLayout(), Language::English, dpi);
    ExpectAirportRows(Control(dialog, IdAirportList), dpi);
    ASSERT_TRUE(CloseWith(dialog, IdAirportCancel));
  }
}

INSTANTIATE_TEST_SUITE_P(EditionDpi, DisplayScale, ::testing::Combine(UI_ALL_EDITIONS, ::testing::ValuesIn(kDpis)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Moved to a monitor of another scale, Windows sends WM_DPICHANGED with the
// new DPI and the rectangle it suggests; the window takes that rectangle and
// lays its controls out at the new scale.

// The outer rectangle that gives `window` the client size asked for, at the
// top-left corner where it is now.
RECT FrameFor(HWND window, int clientWidth, int clientHeight) {
  RECT now{};
  GetWindowRect(window, &now);
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  return {now.left, now.top, now.left + frame.right - frame.left, now.top + frame.bottom - frame.top};
}

// WM_DPICHANGED as Windows sends it; its rectangle lives in the window's process.
bool SendDpiChanged(HWND window, int dpi, const RECT& suggested) {
  RemoteBuffer buffer(window, sizeof suggested);
  DWORD_PTR unused = 0;
  return buffer.ok() && buffer.Write(&suggested, sizeof suggested) &&
         SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), buffer.at(), SMTO_ABORTIFHUNG, 10000,
                             &unused);
}

void ExpectWindowRect(HWND window, const RECT& expected) {
  RECT actual{};
  ASSERT_TRUE(GetWindowRect(window, &actual));
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

class DpiChange : public UiTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(DpiChange, LaysTheWindowOutAgainInTheSuggestedRectangle) {
  const Edition edition = GetParam();
  sandbox.UseDpi(96);
  sandbox.InstallBoth(edition, Language::English);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  const WindowLayout& layout = MainWindowLayout(edition);

  for (int dpi : {144, 192, 120, 96}) {
    const RECT suggested = FrameFor(main, Scaled(layout.clientWidth, dpi), Scaled(layout.clientHeight, dpi));
    ASSERT_TRUE(SendDpiChanged(main, dpi, suggested));
    ExpectWindowRect(main, suggested);
    ExpectLayout(main, layout, Language::English, dpi);
  }
  // Still usable as before: the support window opens and closes.
  HWND support = OpenSupport(*run, main);
  ASSERT_TRUE(support);
  EXPECT_TRUE(CloseWith(support, IdSupportOk));

  if (edition == Edition::Fs2002) {
    HWND dialog = OpenAirportDialog(*run, main);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(RoundTrip(dialog));
    const WindowLayout& dialogLayout = AirportDialogLayout();
    const RECT bigger = FrameFor(dialog, Scaled(dialogLayout.clientWidth, 144), Scaled(dialogLayout.clientHeight, 144));
    ASSERT_TRUE(SendDpiChanged(dialog, 144, bigger));
    ExpectWindowRect(dialog, bigger);
    ExpectLayout(dialog, dialogLayout, Language::English, 144);
    ExpectAirportRows(Control(dialog, IdAirportList), 144);
    EXPECT_TRUE(CloseWith(dialog, IdAirportCancel));
  }
}

INSTANTIATE_TEST_SUITE_P(Edition, DpiChange, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// The task bar and Alt+Tab list a program's visible top-level windows that
// have no owner and are no tool windows, and those that ask for a button
// (WS_EX_APPWINDOW).

struct Search {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTaskBarWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search.pid || !IsWindowVisible(window)) return TRUE;
  const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  const bool unownedAppWindow = !GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW);
  if (unownedAppWindow || (exStyle & WS_EX_APPWINDOW)) search.found.push_back(window);
  return TRUE;
}

std::vector<HWND> TaskBarWindows(DWORD pid) {
  Search search{pid, {}};
  EnumWindows(&CollectTaskBarWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One button, "Setup Tool", whose window owns the main window.
void ExpectOneButton(const ProgramUnderTest& run, HWND main, const char* when) {
  SCOPED_TRACE(when);
  const std::vector<HWND> buttons = TaskBarWindows(run.pid());
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_TEXT(TextOf(buttons[0]), kApplicationTitle);
  EXPECT_EQ(GetWindow(main, GW_OWNER), buttons[0]) << "the main window belongs to the application window";
  RECT frame{};
  GetWindowRect(buttons[0], &frame);
  EXPECT_EQ(frame.right - frame.left, 0) << "the application window is never seen";
  EXPECT_EQ(frame.bottom - frame.top, 0) << "the application window is never seen";
}

class TaskBar : public UiTest, public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(TaskBar, ShowsOneButtonReadingSetupTool) {
  const auto [edition, language] = GetParam();
  sandbox.InstallBoth(edition, language);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  ExpectOneButton(*run, main, "main window");

  HWND support = OpenSupport(*run, main);
  ASSERT_TRUE(support);
  ExpectOneButton(*run, main, "support window");
  ASSERT_TRUE(CloseWith(support, IdSupportOk));

  if (edition == Edition::Fs2002) {
    HWND dialog = OpenAirportDialog(*run, main);
    ASSERT_TRUE(dialog);
    ExpectOneButton(*run, main, "airport dialog");
    ASSERT_TRUE(CloseWith(dialog, IdAirportCancel));
  }
  EXPECT_TRUE(WaitUntil([&] { return IsEnabled(main); }));
  ExpectOneButton(*run, main, "main window again");
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, TaskBar, UI_ALL_EDITIONS_AND_LANGUAGES, EditionLanguageName);

// The task bar button's Close is a WM_CLOSE to the application window: it
// closes the main window, with its busy guard.
class TaskBarClose : public UiTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(TaskBarClose, EndsAnIdleProgramAndIsRefusedWhileBusy) {
  const Edition edition = GetParam();
  sandbox.InstallBoth(edition, Language::English);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  const std::vector<HWND> buttons = TaskBarWindows(run->pid());
  ASSERT_EQ(buttons.size(), 1u);
  HWND application = buttons[0];

  // Busy: a question box is open.
  Click(Control(main, IdAction1));
  const auto question = WaitForMessageBox(run->pid());
  ASSERT_TRUE(question);
  PostClose(application);
  std::optional<MessageBoxView> warning;
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& box : FindMessageBoxes(run->pid()))
      if (box.window != question->window) warning = box;
    return warning.has_value();
  })) << "no busy warning";
  EXPECT_TEXT(warning->text, BoxText(kBusyNoExit, Language::English));
  Answer(*warning, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(warning->window) || !IsVisible(warning->window); }));
  Answer(*question, IDNO);
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(Control(main, IdButtonEnd)); }));
  EXPECT_TRUE(run->IsRunning());

  PostClose(application);
  EXPECT_EQ(run->WaitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Edition, TaskBarClose, UI_ALL_EDITIONS, EditionName);

// ---------------------------------------------------------------------------
// The icon: Windows picks the size it needs for the display scale (16 to 64
// pixels for title bars, task bar and Alt+Tab at 100 % to 200 %, 256 for
// Explorer's large views); the 32 x 32 picture with 256 colours is there for
// older systems.

struct IconEntry {
  int width, bits;
  bool operator<(const IconEntry& o) const { return width != o.width ? width < o.width : bits < o.bits; }
};

std::set<IconEntry> IconEntries(const std::wstring& program) {
  std::set<IconEntry> entries;
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return entries;
  if (HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */)) {
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    // A header of three words, then 14 bytes per picture: width, height,
    // colours, reserved, planes, bits per pixel, byte count, resource id.
    if (data && size >= 6) {
      const int count = data[4] | data[5] << 8;
      for (int i = 0; i < count && 6u + 14u * (i + 1) <= size; ++i) {
        const BYTE* entry = data + 6 + 14 * i;
        entries.insert({entry[0] == 0 ? 256 : entry[0], entry[6] | entry[7] << 8});
      }
    }
  }
  FreeLibrary(module);
  return entries;
}

class ProgramIcon : public ::testing::TestWithParam<Edition> {};

TEST_P(ProgramIcon, HoldsEverySizeTheDisplayScalesAskFor) {
  const std::set<IconEntry> entries = IconEntries(ProgramPath(GetParam()));
  ASSERT_FALSE(entries.empty()) << "no icon MAINICON in the program";
  for (int width : {16, 20, 24, 32, 40, 48, 64, 256})
    EXPECT_TRUE(entries.count({width, 32})) << width << " x " << width << " with 32 bits per pixel";
  EXPECT_TRUE(entries.count({32, 8})) << "32 x 32 with 256 colours";
}

INSTANTIATE_TEST_SUITE_P(Edition, ProgramIcon, UI_ALL_EDITIONS, EditionName);

}  // namespace
}  // namespace ui

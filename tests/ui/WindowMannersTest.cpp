// How the windows behave between the steps of an action: the keyboard focus
// comes back to the control the user last used, and a box of the tool that is
// open comes to the front whenever the tool is activated.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "CheckListDriver.h"
#include "LayoutCheck.h"
#include "RemoteFont.h"
#include "UiTest.h"

namespace ui {
namespace {

bool Gone(HWND window) { return !IsWindow(window) || !IsVisible(window); }

// Answers every box the running action shows until its busy state has ended:
// Yes to a question (`questionAnswer`), OK to any other box or, with
// `closeBoxForOthers`, the box's close box.
void AnswerUntilIdle(const ProgramUnderTest& run, HWND main, const EnabledStates& idle, int questionAnswer,
                     bool closeBoxForOthers = false) {
  for (int boxes = 0; boxes < 5; ++boxes) {
    std::optional<MessageBoxView> box;
    ASSERT_TRUE(WaitUntil([&] {
      box = FindMessageBox(run.pid());
      return box.has_value() || (EnabledStatesOf(main) == idle && IsEnabled(main));
    })) << "neither a box nor the idle window";
    if (!box) return;
    const bool question = std::find(box->buttons.begin(), box->buttons.end(), IDYES) != box->buttons.end();
    if (question)
      Answer(*box, questionAnswer);
    else if (closeBoxForOthers)
      PressCloseBox(box->window);
    else
      Answer(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return Gone(box->window); })) << "the box did not close";
  }
  FAIL() << "the action did not end";
}

// Closes whatever the main window's button opened, the quickest way it allows.
void Dismiss(const ProgramUnderTest& run, HWND main, HWND window, const EnabledStates& idle) {
  if (Control(window, IdSupportOk)) {
    Click(Control(window, IdSupportOk));
  } else if (Control(window, IdAirportCancel)) {
    Click(Control(window, IdAirportCancel));
  } else if (FindMessageBox(run.pid())) {
    ASSERT_NO_FATAL_FAILURE(AnswerUntilIdle(run, main, idle, IDNO));
  } else {
    Click(Control(window, IDCANCEL));  // the folder chooser
  }
  ASSERT_TRUE(WaitUntil([&] { return Gone(window); }));
}

struct FocusCase {
  const char* name;
  Edition edition;
  int button;           // pressed to start; it must have the focus again afterwards
  const wchar_t* opens;  // the class of the window the button opens
  // Goes through what the button opened to the end of the action.
  std::function<void(const ProgramUnderTest&, HWND main, HWND opened, const EnabledStates& idle)> finish;
  WORD key;  // then pressed on the focused control: it presses the button again
};

std::ostream& operator<<(std::ostream& out, const FocusCase& c) { return out << c.name; }

void ClickAndWaitHidden(HWND window, int id) {
  Click(Control(window, id));
  ASSERT_TRUE(WaitUntil([&] { return Gone(window); }));
}

// The sandbox holds no scenery.cfg: the registration asks, then reports it missing.
const FocusCase kFocusCases[] = {
    {"SceneryActionBoxes2002", Edition::Fs2002, IdAction1, L"#32770",
     [](const ProgramUnderTest& run, HWND main, HWND, const EnabledStates& idle) {
       AnswerUntilIdle(run, main, idle, IDYES);
     },
     VK_RETURN},
    {"SceneryActionBoxes2004", Edition::Fs2004, IdAction2, L"#32770",
     [](const ProgramUnderTest& run, HWND main, HWND, const EnabledStates& idle) {
       AnswerUntilIdle(run, main, idle, IDYES);
     },
     VK_SPACE},
    {"BoxClosedWithItsCloseBox", Edition::Fs2004, IdAction1, L"#32770",
     [](const ProgramUnderTest& run, HWND main, HWND, const EnabledStates& idle) {
       AnswerUntilIdle(run, main, idle, IDYES, true);
     },
     VK_RETURN},
    {"SupportWindowOk", Edition::Fs2004, IdButtonSupport, L"TForm3",
     [](const ProgramUnderTest&, HWND, HWND support, const EnabledStates&) {
       ClickAndWaitHidden(support, IdSupportOk);
     },
     VK_RETURN},
    {"SupportWindowCloseBox", Edition::Fs2002, IdButtonSupport, L"TForm3",
     [](const ProgramUnderTest&, HWND, HWND support, const EnabledStates&) {
       PressCloseBox(support);
       ASSERT_TRUE(WaitUntil([&] { return Gone(support); }));
     },
     VK_SPACE},
    // OK with no airport checked: the tool says so and ends.
    {"AirportDialogOk", Edition::Fs2002, IdAction3, L"TForm2",
     [](const ProgramUnderTest& run, HWND main, HWND dialog, const EnabledStates& idle) {
       ClickAndWaitHidden(dialog, IdAirportOk);
       AnswerUntilIdle(run, main, idle, IDNO);
     },
     VK_RETURN},
    {"AirportDialogCancel", Edition::Fs2002, IdAction4, L"TForm2",
     [](const ProgramUnderTest&, HWND, HWND dialog, const EnabledStates&) {
       ClickAndWaitHidden(dialog, IdAirportCancel);
     },
     VK_SPACE},
    {"FolderChooser", Edition::Fs2004, IdButtonBrowse, L"#32770",
     [](const ProgramUnderTest&, HWND, HWND chooser, const EnabledStates&) {
       ClickAndWaitHidden(chooser, IDCANCEL);
     },
     VK_RETURN},
};

class FocusComesBack : public UiTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusComesBack, ToTheButtonThatStartedItAndTheKeyPressesItAgain) {
  const FocusCase& c = GetParam();
  sandbox.InstallBoth(c.edition, Language::English);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, c.edition);
  ASSERT_TRUE(main);
  const EnabledStates idle = EnabledStatesOf(main);
  HWND button = Control(main, c.button);

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round == 1 ? "clicked" : "pressed with the key");
    if (round == 1)
      Click(button);
    else
      PressKey(FocusedControl(main), c.key);
    HWND opened = WaitForTopLevel(run->pid(), c.opens);
    ASSERT_TRUE(opened) << "the button opened nothing";
    if (round == 1)
      ASSERT_NO_FATAL_FAILURE(c.finish(*run, main, opened, idle));
    else
      ASSERT_NO_FATAL_FAILURE(Dismiss(*run, main, opened, idle));
    ASSERT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == idle && IsEnabled(main); }))
        << "the main window is not idle again";
    EXPECT_TRUE(WaitUntil([&] { return FocusedControl(main) == button; }))
        << "focus on id " << GetDlgCtrlID(FocusedControl(main)) << " instead of " << c.button;
  }
}

INSTANTIATE_TEST_SUITE_P(Case, FocusComesBack, ::testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The open box comes first: whatever the user activates of the tool (its main
// window by a click or Alt+Tab, its task bar button, which activates the
// application window), the box or modal window they must answer comes to the
// front and takes the activation.

// The program's one window without an owner that is not a box: the
// application window, whose button is the program's on the task bar.
HWND ApplicationWindowOf(HWND main) { return GetWindow(main, GW_OWNER); }

// True when `upper` lies above `lower` in the z-order of top-level windows.
bool Above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w == lower) return true;
  return false;
}

struct OpenBoxCase {
  const char* name;
  Edition edition;
  bool supportWindow;     // the support window, else the question of a scenery action
  bool applicationWindow;  // the application window is activated, else the main window
};

std::ostream& operator<<(std::ostream& out, const OpenBoxCase& c) { return out << c.name; }

const OpenBoxCase kOpenBoxCases[] = {
    {"QuestionBoxMainWindowActivated", Edition::Fs2004, false, false},
    {"QuestionBoxTaskBarButton", Edition::Fs2002, false, true},
    {"SupportWindowMainWindowActivated", Edition::Fs2002, true, false},
    {"SupportWindowTaskBarButton", Edition::Fs2004, true, true},
};

class OpenBoxFirst : public UiTest, public ::testing::WithParamInterface<OpenBoxCase> {};

TEST_P(OpenBoxFirst, ComesToTheFrontWhenTheToolIsActivated) {
  const OpenBoxCase& c = GetParam();
  sandbox.InstallBoth(c.edition, Language::English);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, c.edition);
  ASSERT_TRUE(main);
  const EnabledStates idle = EnabledStatesOf(main);

  HWND open = nullptr;
  if (c.supportWindow) {
    Click(Control(main, IdButtonSupport));
    open = WaitForTopLevel(run->pid(), L"TForm3");
  } else {
    Click(Control(main, IdAction1));
    const auto box = WaitForMessageBox(run->pid());
    if (box) {
      open = box->window;
      EXPECT_FALSE(box->owner) << "boxes keep no owner";
    }
  }
  ASSERT_TRUE(open) << "nothing opened";
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == open; }));

  HWND activated = c.applicationWindow ? ApplicationWindowOf(main) : main;
  ASSERT_TRUE(activated);
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(testing::Message() << "activation " << time);
    SetForegroundWindow(activated);
    RoundTrip(main);
    // The activation and the z-order reach this process one after the other.
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == open && Above(open, main); }))
        << "foreground " << GetForegroundWindow() << " (the open window is " << open << "), "
        << (Above(open, main) ? "above" : "below") << " the main window";
  }

  if (c.supportWindow)
    Click(Control(open, IdSupportOk));
  else
    ASSERT_NO_FATAL_FAILURE(AnswerUntilIdle(*run, main, idle, IDNO));
  ASSERT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == idle && IsEnabled(main); }));
  // Nothing open any more: the main window keeps the activation.
  SetForegroundWindow(ApplicationWindowOf(main));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }));
}

INSTANTIATE_TEST_SUITE_P(Case, OpenBoxFirst, ::testing::ValuesIn(kOpenBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Fonts: on a Windows without the designed face "ＭＳ Ｐゴシック" (a stock
// English Windows 10 or 11), the tool takes a face the system has, and every
// text still fits its control, measured with the control's own font.

// The designed face taken out of the prefix for one test, substitutes and
// Wine's replacements included, and put back afterwards whatever happens.
// Programs started meanwhile do not have it.
class DesignedFontRemoved {
 public:
  DesignedFontRemoved() {
    const std::pair<HKEY, REGSAM> roots[] = {{HKEY_CURRENT_USER, 0},
                                             {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
                                             {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}};
    for (const auto& [root, view] : roots) {
      const wchar_t* path = root == HKEY_CURRENT_USER ? L"Software\\Wine\\Fonts\\Replacements"
                                                      : L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";
      HKEY key = nullptr;
      if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | view, &key) != ERROR_SUCCESS) continue;
      for (const wchar_t* name : {L"ＭＳ Ｐゴシック", L"MS PGothic"}) {
        Saved saved{root, view, path, name, 0, std::vector<BYTE>(1024)};
        DWORD size = static_cast<DWORD>(saved.data.size());
        if (RegQueryValueExW(key, name, nullptr, &saved.type, saved.data.data(), &size) != ERROR_SUCCESS) continue;
        saved.data.resize(size);
        if (RegDeleteValueW(key, name) == ERROR_SUCCESS) saved_.push_back(saved);
      }
      RegCloseKey(key);
    }
  }
  ~DesignedFontRemoved() {
    for (const Saved& s : saved_) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(s.root, s.path, 0, KEY_SET_VALUE | s.view, &key) != ERROR_SUCCESS) continue;
      RegSetValueExW(key, s.name, 0, s.type, s.data.data(), static_cast<DWORD>(s.data.size()));
      RegCloseKey(key);
    }
  }
  DesignedFontRemoved(const DesignedFontRemoved&) = delete;
  DesignedFontRemoved& operator=(const DesignedFontRemoved&) = delete;

 private:
  struct Saved {
    HKEY root;
    REGSAM view;
    const wchar_t* path;
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<Saved> saved_;
};

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// A control's own font, made again in this process from its description.
class ControlFont {
 public:
  explicit ControlFont(HWND control) {
    if (const auto remote = RemoteFontOf(control)) {
      description = *remote;
      font_ = CreateFontIndirectW(&description);
    }
    dc_ = CreateCompatibleDC(nullptr);
    if (font_) old_ = SelectObject(dc_, font_);
    GetTextMetricsW(dc_, &metrics);
  }
  ~ControlFont() {
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
    if (font_) DeleteObject(font_);
  }
  ControlFont(const ControlFont&) = delete;
  ControlFont& operator=(const ControlFont&) = delete;

  bool ok() const { return font_ != nullptr; }
  // The text's extent as the controls draw it: on one line, or broken into
  // lines of at most `width`.
  SIZE Extent(const std::wstring& text, int width = 0) const {
    RECT r{0, 0, width > 0 ? width : 10000, 0};
    const UINT lines = width > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextW(dc_, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | lines);
    return {r.right - r.left, r.bottom - r.top};
  }

  LOGFONTW description{};
  TEXTMETRICW metrics{};

 private:
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Every control's text fits the room its control gives it.
void ExpectTextsFit(HWND window, Language language, int dpi) {
  RoundTrip(window);
  NONCLIENTMETRICSW system{};
  system.cbSize = sizeof system;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof system, &system, 0);
  const auto scaled = [dpi](int value) { return Scaled(value, dpi); };
  for (HWND control : Children(window)) {
    const std::wstring kind = ClassName(control), text = TextOf(control);
    SCOPED_TRACE(testing::Message() << "control " << GetDlgCtrlID(control) << " \"" << Utf8(text) << "\"");
    ControlFont font(control);
    ASSERT_TRUE(font.ok()) << "the control's font could not be read";
    const std::wstring face = font.description.lfFaceName;
    EXPECT_NE(face, L"ＭＳ Ｐゴシック") << "the designed face is missing; GDI puts another in its place";
    EXPECT_NE(face, L"MS PGothic");
    if (language == Language::English)
      EXPECT_EQ(face, std::wstring(system.lfMessageFont.lfFaceName)) << "not the system's message font";
    else
      EXPECT_EQ(font.description.lfCharSet, SHIFTJIS_CHARSET) << "not a Japanese face: " << Utf8(face);

    RECT client{};
    GetClientRect(control, &client);
    const int width = client.right, height = client.bottom;
    const int lineHeight = font.metrics.tmHeight;
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (kind == L"Button") {
      const SIZE extent = font.Extent(text);
      const LONG type = style & BS_TYPEMASK;
      if (type == BS_GROUPBOX) {
        EXPECT_LE(extent.cx, width - scaled(16)) << "group box caption";
      } else if (type == BS_AUTOCHECKBOX) {
        EXPECT_LE(extent.cx + scaled(13) + scaled(4), width) << "check box text";
        EXPECT_LE(lineHeight, height) << "check box text height";
      } else {
        EXPECT_LE(extent.cx, width - 2 * scaled(3)) << "button text";
        EXPECT_LE(lineHeight, height - 2 * scaled(2)) << "button text height";
      }
    } else if (kind == L"Static") {
      if (style & SS_CENTERIMAGE) {
        EXPECT_LE(font.Extent(text).cx, width) << "panel text";
        EXPECT_LE(lineHeight, height) << "panel text height";
      } else {
        const SIZE extent = font.Extent(text, width);
        EXPECT_LE(extent.cx, width) << "label text";
        EXPECT_LE(extent.cy, height) << "label lines";
      }
    } else if (kind == L"Edit") {
      EXPECT_LE(lineHeight, height) << "edit field text height";
    } else if (kind == L"SysListView32") {
      for (int item = 0; item < ListItemCount(control); ++item) {
        RECT label{};
        ASSERT_TRUE(ListItemRect(control, item, LVIR_LABEL, label));
        EXPECT_LE(font.Extent(ListItemText(control, item)).cx + 2, label.right - label.left) << "item " << item;
        EXPECT_LE(lineHeight, label.bottom - label.top) << "item " << item << " height";
      }
    }
  }
}

// The same in the window the main window's `button` opens; `close` closes it.
void ExpectTextsFitIn(const ProgramUnderTest& run, HWND main, int button, const wchar_t* windowClass, int close,
                      Language language, int dpi) {
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(main); }));
  Click(Control(main, button));
  HWND window = WaitForTopLevel(run.pid(), windowClass);
  ASSERT_TRUE(window) << Utf8(windowClass) << " did not open";
  {
    SCOPED_TRACE(Utf8(windowClass));
    ExpectTextsFit(window, language, dpi);
  }
  ClickAndWaitHidden(window, close);
}

class MissingFont : public UiTest, public ::testing::WithParamInterface<std::tuple<Edition, Language, int>> {};

TEST_P(MissingFont, EveryTextFitsItsControlInAFaceTheSystemHas) {
  const auto [edition, language, dpi] = GetParam();
  DesignedFontRemoved removed;
  sandbox.UseDpi(dpi);
  sandbox.InstallBoth(edition, language);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  {
    SCOPED_TRACE("main window");
    ExpectTextsFit(main, language, dpi);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTextsFitIn(*run, main, IdButtonSupport, L"TForm3", IdSupportOk, language, dpi));
  if (edition == Edition::Fs2002) {
    ASSERT_NO_FATAL_FAILURE(ExpectTextsFitIn(*run, main, IdAction3, L"TForm2", IdAirportCancel, language, dpi));
  }
}

INSTANTIATE_TEST_SUITE_P(EditionLanguageDpi, MissingFont,
                         ::testing::Combine(UI_ALL_EDITIONS,
                                            ::testing::Values(Language::English, Language::Japanese),
                                            ::testing::Values(96, 144, 192)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param)) +
                                  "_" + std::to_string(std::get<2>(info.param));
                         });

}  // namespace
}  // namespace ui

// How the windows behave between the steps of an action: the keyboard focus
// comes back to the control the user last used, and a box of the tool that is
// open comes to the front whenever the tool is activated.
#include <windows.h>

#include <algorithm>
#include <functional>

#include "LayoutCheck.h"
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
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == open; }))
        << "the foreground window is " << GetForegroundWindow() << ", not the open one " << open;
    EXPECT_TRUE(Above(open, main)) << "the main window covers the open window";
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

}  // namespace
}  // namespace ui

// The support window: what it shows, and that it holds the main window busy
// while it is open.
#include <functional>

#include "LayoutCheck.h"
#include "Messages.h"
#include "UiTest.h"

namespace ui {
namespace {

// Opens the support window from the main window and waits for it.
HWND OpenSupport(const ProgramUnderTest& run, HWND main) {
  Click(Control(main, IdButtonSupport));
  return WaitForTopLevel(run.pid(), L"TForm3");
}

bool WaitHidden(HWND window) {
  return WaitUntil([&] { return !IsVisible(window); });
}

// An installed edition started, with its support window opened.
class SupportWindowTest : public UiTest {
 protected:
  void StartAndOpenSupport(Edition edition, Language language) {
    sandbox.InstallBoth(edition, language);
    main = StartToMainWindow(run, edition);
    ASSERT_TRUE(main);
    support = OpenSupport(*run, main);
    ASSERT_TRUE(support) << "the support window did not open";
  }

  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
  HWND support = nullptr;
};

class SupportWindowLayoutTest : public SupportWindowTest,
                                public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(SupportWindowLayoutTest, MatchesTheLayoutTableAndShowsTheAddonFolder) {
  const auto [edition, language] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndOpenSupport(edition, language));
  ExpectLayout(support, SupportWindowLayout(), language);

  HWND field = Control(support, IdSupportEdit);
  EXPECT_TEXT(TextOf(field), sandbox.AddonFolder());
  EXPECT_FALSE(IsEnabled(field)) << "the add-on folder is shown, not edited";
  EXPECT_TRUE(IsEnabled(Control(support, IdSupportOk)));
  const LONG style = GetWindowLongW(support, GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the window must not be resizable";
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  // OK is the only stop: the field is disabled, the frame and the panel take
  // no focus.
  EXPECT_EQ(TabOrderFromFocus(support, 2), (std::vector<int>{IdSupportOk, IdSupportOk}));

  Click(Control(support, IdSupportOk));
  EXPECT_TRUE(WaitHidden(support));
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, SupportWindowLayoutTest, UI_ALL_EDITIONS_AND_LANGUAGES,
                         EditionLanguageName);

// ---------------------------------------------------------------------------
// Open, check the main window is held, close, check it is back as it was.

struct CloseWay {
  const char* name;
  std::function<void(HWND support)> act;
};

const CloseWay kCloseWays[] = {
    {"OkButton", [](HWND support) { Click(Control(support, IdSupportOk)); }},
    {"CloseBox", [](HWND support) { PressCloseBox(support); }},
    // OK has the focus, so Enter and Space press it.
    {"EnterKey", [](HWND support) { PressKey(Control(support, IdSupportOk), VK_RETURN); }},
    {"SpaceKey", [](HWND support) { PressKey(Control(support, IdSupportOk), VK_SPACE); }},
};

struct FieldState {
  const char* name;
  bool simulatorFound;  // otherwise the folder field is empty and the actions are disabled
};

const FieldState kFieldStates[] = {{"FolderFound", true}, {"NoFolder", false}};

std::ostream& operator<<(std::ostream& out, const CloseWay& way) { return out << way.name; }
std::ostream& operator<<(std::ostream& out, const FieldState& state) { return out << state.name; }

class SupportWindowModal
    : public UiTest,
      public ::testing::WithParamInterface<std::tuple<CloseWay, FieldState, Edition>> {};

TEST_P(SupportWindowModal, HoldsTheMainWindowUntilClosedThenRestoresIt) {
  const auto& [way, fieldState, edition] = GetParam();
  sandbox.UseLanguage(Language::English);
  sandbox.SetAddonKey(sandbox.AddonFolder());
  if (fieldState.simulatorFound)
    sandbox.SetSimulatorKey(edition, sandbox.SimulatorFolder() + L"\\");
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  const EnabledStates before = EnabledStatesOf(main);
  ASSERT_EQ(EnabledActionCount(main), fieldState.simulatorFound ? 4 : 0);

  // Opened twice: the second time must behave, and show, the same.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    HWND support = OpenSupport(*run, main);
    ASSERT_TRUE(support) << "the support window did not open";
    const EnabledStates allDisabled{false, false, false, false, {false, false, false, false}};
    EXPECT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == allDisabled; }))
        << "main window controls while the support window is open: " << EnabledStatesOf(main);
    EXPECT_FALSE(IsEnabled(main)) << "the main window takes no input under a modal window";
    EXPECT_TEXT(TextOf(Control(support, IdSupportEdit)), sandbox.AddonFolder());

    way.act(support);
    ASSERT_TRUE(WaitHidden(support)) << "the support window did not close";
    EXPECT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == before && IsEnabled(main); }))
        << "main window controls after closing: " << EnabledStatesOf(main) << ", before: "
        << before;
    EXPECT_TRUE(run->IsRunning());
    EXPECT_FALSE(FindMessageBox(run->pid()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SupportWindowModal,
                         ::testing::Combine(::testing::ValuesIn(kCloseWays),
                                            ::testing::ValuesIn(kFieldStates), UI_ALL_EDITIONS),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name + "_" +
                                  Name(std::get<2>(info.param));
                         });

class SupportWindowKeys : public SupportWindowTest {};

// No button is a cancel button.
TEST_F(SupportWindowKeys, EscapeDoesNotCloseIt) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpenSupport(Edition::Fs2004, Language::English));
  PressKey(Control(support, IdSupportOk), VK_ESCAPE);
  RoundTrip(support);
  Sleep(300);
  EXPECT_TRUE(IsVisible(support)) << "Esc closed the support window";
  PressKey(Control(support, IdSupportOk), VK_RETURN);
  EXPECT_TRUE(WaitHidden(support)) << "Enter on the focused OK button did not close it";
}

// ---------------------------------------------------------------------------
// While the support window is open the main window is busy: a close request
// that still reaches it (the task bar's "Close window" ends in WM_CLOSE) is
// refused with the busy warning, and the support window stays.

class SupportWindowBusyClose : public SupportWindowTest,
                               public ::testing::WithParamInterface<EditionLanguage> {};

TEST_P(SupportWindowBusyClose, IsRefusedWithTheBusyWarning) {
  const auto [edition, language] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndOpenSupport(edition, language));

  PostClose(main);
  const auto warning = WaitForMessageBox(run->pid());
  ASSERT_TRUE(warning) << "no busy warning";
  EXPECT_TEXT(warning->caption, BoxCaption(kBusyNoExit, language));
  EXPECT_TEXT(warning->text, BoxText(kBusyNoExit, language));
  EXPECT_EQ(warning->buttons, std::vector<int>{IDOK});
  Answer(*warning, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return !FindMessageBox(run->pid()); }));

  EXPECT_TRUE(IsVisible(support)) << "the support window must stay open";
  EXPECT_TRUE(IsVisible(main) && run->IsRunning()) << "the main window must stay";
  Click(Control(support, IdSupportOk));
  ASSERT_TRUE(WaitHidden(support));

  // Idle again: now the same request closes the program.
  PostClose(main);
  EXPECT_EQ(run->WaitForExit(), std::optional<DWORD>(0));
  EXPECT_FALSE(FindMessageBox(run->pid()));
}

INSTANTIATE_TEST_SUITE_P(EditionLanguage, SupportWindowBusyClose, UI_ALL_EDITIONS_AND_LANGUAGES,
                         EditionLanguageName);

// ---------------------------------------------------------------------------
// The add-on folder is read once, at start-up.

class SupportWindowContent : public UiTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(SupportWindowContent, AddonKeyWithoutValueShowsAnEmptyFieldWithoutComplaint) {
  const Edition edition = GetParam();
  sandbox.UseLanguage(Language::Japanese);
  sandbox.SetSimulatorKey(edition, sandbox.SimulatorFolder() + L"\\");
  sandbox.SetAddonKey(std::nullopt);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main) << "the program must run without the add-on folder's value";
  EXPECT_FALSE(FindMessageBox(run->pid()));

  HWND support = OpenSupport(*run, main);
  ASSERT_TRUE(support);
  EXPECT_TEXT(TextOf(Control(support, IdSupportEdit)), L"");
  Click(Control(support, IdSupportOk));
  EXPECT_TRUE(WaitHidden(support));
}

TEST_P(SupportWindowContent, ShowsTheFolderReadAtStartUpEvenAfterTheRegistryChanges) {
  const Edition edition = GetParam();
  sandbox.InstallBoth(edition, Language::English);
  ProgramUnderTest* run;
  HWND main = StartToMainWindow(run, edition);
  ASSERT_TRUE(main);
  sandbox.SetAddonKey(L"C:\\Elsewhere");

  HWND support = OpenSupport(*run, main);
  ASSERT_TRUE(support);
  EXPECT_TEXT(TextOf(Control(support, IdSupportEdit)), sandbox.AddonFolder());
  Click(Control(support, IdSupportOk));
  EXPECT_TRUE(WaitHidden(support));
}

INSTANTIATE_TEST_SUITE_P(Edition, SupportWindowContent, UI_ALL_EDITIONS, EditionName);

}  // namespace
}  // namespace ui

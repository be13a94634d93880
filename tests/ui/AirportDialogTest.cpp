// The FS2002 edition's airport selection dialog: its layout and texts, the
// all-box and the items following each other, and that every showing starts
// with nothing checked.
#include <functional>

#include "CheckListDriver.h"
#include "LayoutCheck.h"
#include "Messages.h"
#include "UiTest.h"

namespace ui {
namespace {

int ActionButton(FacilityAction action) { return action == FacilityAction::Register ? IdAction3 : IdAction4; }

bool AllBoxChecked(HWND dialog) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(Control(dialog, IdAirportAll), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
  return state == BST_CHECKED;
}

std::vector<bool> Checks(const char* pattern) {
  std::vector<bool> checks;
  for (const char* c = pattern; *c; ++c) checks.push_back(*c == '1');
  return checks;
}

// The installed FS2002 edition, started, with the dialog of an action open.
class AirportDialogTest : public UiTest {
 protected:
  void StartFs2002(Language language) {
    sandbox.InstallBoth(Edition::Fs2002, language);
    main = StartToMainWindow(run, Edition::Fs2002);
    ASSERT_TRUE(main);
    idle = EnabledStatesOf(main);
  }

  void OpenDialog(FacilityAction action) {
    Click(Control(main, ActionButton(action)));
    dialog = WaitForTopLevel(run->pid(), L"TForm2");
    ASSERT_TRUE(dialog) << "the airport dialog did not open";
    list = Control(dialog, IdAirportList);
    ASSERT_TRUE(list);
    ASSERT_TRUE(RoundTrip(dialog));
  }

  void StartAndOpen(Language language, FacilityAction action) {
    ASSERT_NO_FATAL_FAILURE(StartFs2002(language));
    ASSERT_NO_FATAL_FAILURE(OpenDialog(action));
  }

  void ClickItem(int index) {
    ASSERT_TRUE(ClickItemCheckBox(list, index)) << "no check box found on item " << index;
  }

  bool WaitHidden() {
    return WaitUntil([&] { return !IsVisible(dialog); });
  }

  // The dialog is gone, the main window idle again as before, and no box shown.
  void ExpectBackToIdle() {
    ASSERT_TRUE(WaitHidden()) << "the dialog did not close";
    EXPECT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == idle && IsEnabled(main); }))
        << "main window controls: " << EnabledStatesOf(main) << ", before: " << idle;
    EXPECT_FALSE(FindMessageBox(run->pid()));
  }

  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
  HWND dialog = nullptr;
  HWND list = nullptr;
  EnabledStates idle{};
};

// ---------------------------------------------------------------------------
// Layout, texts, tab order and start state, for both actions in both languages.

class AirportDialogLayoutTest : public AirportDialogTest,
                                public ::testing::WithParamInterface<std::tuple<FacilityAction, Language>> {};

TEST_P(AirportDialogLayoutTest, MatchesTheLayoutTableAndStartsWithNothingChecked) {
  const auto [action, language] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndOpen(language, action));
  ExpectLayout(dialog, AirportDialogLayout(), language);

  const std::vector<std::wstring> items = AirportItems(language);
  ASSERT_EQ(ListItemCount(list), static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) EXPECT_TEXT(ListItemText(list, static_cast<int>(i)), items[i]);
  EXPECT_TEXT(TextOf(Control(dialog, IdAirportMessage)), AirportPrompt(action, language));

  EXPECT_EQ(ItemChecks(list), Checks("0000000000"));
  EXPECT_FALSE(AllBoxChecked(dialog));
  EXPECT_EQ(CurrentListItem(list), -1);

  // A dialog frame with the close box only.
  const LONG style = GetWindowLongW(dialog, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the dialog must not be resizable";
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  // OK has the focus; Tab goes on to Cancel, the all-box, the list and back.
  // The label is no stop.
  EXPECT_EQ(TabOrderFromFocus(dialog, 5),
            (std::vector<int>{IdAirportOk, IdAirportCancel, IdAirportAll, IdAirportList, IdAirportOk}));

  // The main window is busy and takes no input while the dialog is open.
  const EnabledStates allDisabled{false, false, false, false, {false, false, false, false}};
  EXPECT_EQ(EnabledStatesOf(main), allDisabled);
  EXPECT_FALSE(IsEnabled(main));

  Click(Control(dialog, IdAirportCancel));
  ExpectBackToIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirportDialogLayoutTest,
    ::testing::Combine(::testing::Values(FacilityAction::Register, FacilityAction::Restore),
                       ::testing::Values(Language::English, Language::Japanese)),
    [](const auto& info) {
      return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
    });

// ---------------------------------------------------------------------------
// The all-box and the items follow each other.

class AirportDialogChecks : public AirportDialogTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartAndOpen(Language::English, FacilityAction::Register)); }
  void TearDown() override {
    if (dialog && IsVisible(dialog)) Click(Control(dialog, IdAirportCancel));
  }
};

TEST_F(AirportDialogChecks, TheAllBoxChecksAndUnchecksEveryItem) {
  ASSERT_TRUE(ClickNow(Control(dialog, IdAirportAll)));
  EXPECT_TRUE(AllBoxChecked(dialog));
  EXPECT_EQ(ItemChecks(list), Checks("1111111111"));

  ASSERT_TRUE(ClickNow(Control(dialog, IdAirportAll)));
  EXPECT_FALSE(AllBoxChecked(dialog));
  EXPECT_EQ(ItemChecks(list), Checks("0000000000"));
}

TEST_F(AirportDialogChecks, TheTenthItemChecksTheAllBoxAndUncheckingOneUnchecksOnlyIt) {
  std::string pattern = "0000000000";
  for (int i = 0; i < 10; ++i) {
    ASSERT_NO_FATAL_FAILURE(ClickItem(i));
    pattern[i] = '1';
    ASSERT_EQ(ItemChecks(list), Checks(pattern.c_str())) << "after clicking item " << i;
    EXPECT_EQ(AllBoxChecked(dialog), i == 9) << "after clicking item " << i;
  }
  // The all-box follows, and its own click event must not clear the other nine.
  ASSERT_NO_FATAL_FAILURE(ClickItem(4));
  EXPECT_FALSE(AllBoxChecked(dialog));
  EXPECT_EQ(ItemChecks(list), Checks("1111011111"));
  // Checked again: all ten, and the all-box with them.
  ASSERT_NO_FATAL_FAILURE(ClickItem(4));
  EXPECT_TRUE(AllBoxChecked(dialog));
  EXPECT_EQ(ItemChecks(list), Checks("1111111111"));
}

TEST_F(AirportDialogChecks, UncheckingAnItemAfterTheAllBoxKeepsTheOtherNine) {
  ASSERT_TRUE(ClickNow(Control(dialog, IdAirportAll)));
  ASSERT_EQ(ItemChecks(list), Checks("1111111111"));
  ASSERT_NO_FATAL_FAILURE(ClickItem(0));
  EXPECT_FALSE(AllBoxChecked(dialog));
  EXPECT_EQ(ItemChecks(list), Checks("0111111111"));
}

TEST_F(AirportDialogChecks, TheSpaceBarTogglesTheCurrentItemAndTheAllBoxFollows) {
  ASSERT_TRUE(ClickNow(Control(dialog, IdAirportAll)));
  // The arrow key makes the first item the current one; the space bar toggles it.
  ASSERT_TRUE(PressKeyNow(list, VK_DOWN));
  ASSERT_EQ(CurrentListItem(list), 0);
  ASSERT_TRUE(PressKeyNow(list, VK_SPACE));
  EXPECT_EQ(ItemChecks(list), Checks("0111111111"));
  EXPECT_FALSE(AllBoxChecked(dialog));
  ASSERT_TRUE(PressKeyNow(list, VK_SPACE));
  EXPECT_EQ(ItemChecks(list), Checks("1111111111"));
  EXPECT_TRUE(AllBoxChecked(dialog));
}

// Neither button is the dialog's cancel or default button: Esc does nothing,
// and Enter presses the button that has the focus, OK when the dialog opens.
TEST_F(AirportDialogChecks, EscapeDoesNothingAndEnterPressesTheFocusedOk) {
  HWND ok = Control(dialog, IdAirportOk);
  PressKey(ok, VK_ESCAPE);
  EXPECT_TRUE(NeverWithin([&] { return !IsVisible(dialog) || FindMessageBox(run->pid()); }, 300ms))
      << "Esc closed the dialog";
  PressKey(ok, VK_RETURN);
  const auto question = WaitForMessageBox(run->pid());
  ASSERT_TRUE(question) << "Enter did not press OK";
  EXPECT_TEXT(question->text,
              BoxText(FacilityBox(FacilityAction::Register, FacilityMessage::Question), Language::English));
  Answer(*question, IDNO);
  ExpectBackToIdle();
}

// ---------------------------------------------------------------------------
// Each showing starts with nothing checked, however the last one ended.

struct LeaveWay {
  const char* name;
  std::function<void(HWND dialog, DWORD pid)> leave;
};

const LeaveWay kLeaveWays[] = {
    {"Cancel", [](HWND dialog, DWORD) { Click(Control(dialog, IdAirportCancel)); }},
    {"CloseBox", [](HWND dialog, DWORD) { PressCloseBox(dialog); }},
    {"OkThenNo",
     [](HWND dialog, DWORD pid) {
       Click(Control(dialog, IdAirportOk));
       const auto question = WaitForMessageBox(pid);
       ASSERT_TRUE(question) << "no question after OK";
       Answer(*question, IDNO);
     }},
};

std::ostream& operator<<(std::ostream& out, const LeaveWay& way) { return out << way.name; }

class AirportDialogShowing : public AirportDialogTest,
                             public ::testing::WithParamInterface<std::tuple<LeaveWay, FacilityAction>> {};

TEST_P(AirportDialogShowing, TheNextShowingStartsWithNothingChecked) {
  const auto& [way, action] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndOpen(Language::English, action));
  ASSERT_TRUE(ClickNow(Control(dialog, IdAirportAll)));
  ASSERT_TRUE(PressKeyNow(list, VK_DOWN));  // a current item
  ASSERT_NO_FATAL_FAILURE(ClickItem(3));  // and the all-box unchecked again
  ASSERT_EQ(ItemChecks(list), Checks("1110111111"));
  ASSERT_FALSE(AllBoxChecked(dialog));
  ASSERT_EQ(CurrentListItem(list), 0);

  ASSERT_NO_FATAL_FAILURE(way.leave(dialog, run->pid()));
  ExpectBackToIdle();

  // The other action opens the same dialog; it must not carry the choice over either.
  for (FacilityAction next : {action, action == FacilityAction::Register ? FacilityAction::Restore
                                                                         : FacilityAction::Register}) {
    SCOPED_TRACE(std::string("reopened for ") + Name(next));
    ASSERT_NO_FATAL_FAILURE(OpenDialog(next));
    EXPECT_EQ(ItemChecks(list), Checks("0000000000"));
    EXPECT_FALSE(AllBoxChecked(dialog));
    EXPECT_EQ(CurrentListItem(list), -1);
    EXPECT_TEXT(TextOf(Control(dialog, IdAirportMessage)), AirportPrompt(next, Language::English));
    ASSERT_TRUE(ClickNow(Control(dialog, IdAirportAll)));
    Click(Control(dialog, IdAirportCancel));
    ExpectBackToIdle();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AirportDialogShowing,
                         ::testing::Combine(::testing::ValuesIn(kLeaveWays),
                                            ::testing::Values(FacilityAction::Register, FacilityAction::Restore)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace ui

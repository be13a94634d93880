// The airport dialog's all-box guard belongs to one dialog, and an exception
// inside the guarded step cannot leave it set: the all-box keeps working.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Unit1.h"
#include "Unit2.h"

// The record the dialog writes; the main window's unit defines it in the program.
AFD_DATA AfdData{};

namespace {

int CheckedItems(const TForm2& dialog) {
  int count = 0;
  for (int item = 0; item < static_cast<int>(kAirportItems); ++item) count += dialog.Check_Airport.Checked(item);
  return count;
}

TEST(AirportDialogGuard, AnExceptionWhileTheAllBoxFollowsTheItemsLeavesNoDialogGuarded) {
  TForm2 first;
  TForm2 second;
  first.ControlsNeeded();
  second.ControlsNeeded();
  first.Check_All.OnClick = [](TControl*) { throw std::runtime_error("the all-box failed"); };
  // The tenth checked item checks the all-box, whose click event then fails.
  for (int item = 0; item < 10; ++item) first.Check_Airport.SetChecked(item, true);
  EXPECT_THROW(first.Check_AirportClick(&first.Check_Airport), std::runtime_error);

  // The other dialog's all-box checks its items.
  second.Check_All.SetChecked(true);
  EXPECT_EQ(CheckedItems(second), 10);

  // So does the first one's, once its handler is its own again.
  first.Check_All.OnClick = [&first](TControl* sender) { first.Check_AllClick(sender); };
  first.Check_All.SetChecked(false);
  first.Check_All.SetChecked(true);
  EXPECT_EQ(CheckedItems(first), 10);
}

TEST(AirportDialogGuard, TheAllBoxFollowsTheItemsWithoutChangingThem) {
  TForm2 dialog;
  dialog.ControlsNeeded();
  for (int item = 0; item < 10; ++item) dialog.Check_Airport.SetChecked(item, true);
  dialog.Check_AirportClick(&dialog.Check_Airport);
  EXPECT_TRUE(dialog.Check_All.Checked());
  dialog.Check_Airport.SetChecked(3, false);
  dialog.Check_AirportClick(&dialog.Check_Airport);
  EXPECT_FALSE(dialog.Check_All.Checked());
  EXPECT_EQ(CheckedItems(dialog), 9) << "the all-box's own click event cleared the items";
}

struct PromptCase {
  bool japanese;
  const char* verb;
  const wchar_t* expected;
};

TEST(AirportDialogPrompt, TheVerbFillsTheSlot) {
  const PromptCase cases[] = {
      {false, "restores", L"Please choose the airport which restores AFCAD file."},
      {false, "%s%n", L"Please choose the airport which %s%n AFCAD file."},
      {true, u8"登録", L"ファシリティ・データを登録する空港を選択して下さい。"},
  };
  for (const PromptCase& c : cases) {
    JapaneseMode = c.japanese;
    TForm2 dialog;
    dialog.ControlsNeeded();
    snprintf(AfdData.Verb, sizeof AfdData.Verb, "%s", c.verb);
    dialog.FormOnShow();
    EXPECT_EQ(dialog.Label_Msg.Text(), c.expected) << c.verb;
  }
  JapaneseMode = false;
}

}  // namespace

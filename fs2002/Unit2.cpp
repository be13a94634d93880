#include "Unit2.h"

#include <array>
#include <string>

#include "ControlIds.h"
#include "Unit1.h"
#include "toolkit/Application.h"

TForm2* Form2 = nullptr;

namespace {

const TFormProperties kProperties{L"TForm2", 313, 214, TBorderStyle::Dialog, u8"空港の選択"};

constexpr int kItems = static_cast<int>(kAirportItems);

// A label takes no part in the tab order.
constexpr int kNoTabOrder = -1;

#define CONTROL(name) FORM_CONTROL(TForm2, name)
const TControlRow<TForm2> kLayout[] = {
    {CONTROL(Label_Msg), IdAirportMessage, 0, {16, 168, 281, 33}, kNoTabOrder, "Message", nullptr, coNone},
    {CONTROL(Check_Airport), IdAirportList, 0, {16, 16, 185, 137}, 3, "", &TForm2::Check_AirportClick, coNone},
    {CONTROL(Button_OK), IdAirportOk, 0, {216, 16, 81, 33}, 0, "OK", &TForm2::Button_OKClick, coNone},
    {CONTROL(Button_Cancel), IdAirportCancel, 0, {216, 64, 81, 33}, 1, u8"キャンセル", &TForm2::Button_CancelClick,
     coNone},
    {CONTROL(Check_All), IdAirportAll, 0, {216, 120, 81, 17}, 2, u8" 全て選択", &TForm2::Check_AllClick, coNone},
};
#undef CONTROL

// The ten airports in list order, the order of the file tables' rows. In the
// Japanese texts ideographic spaces (U+3000) line the codes up.
struct Airport {
  Utf8Text japanese;
  Utf8Text english;
};
const Airport kAirports[kAirportItems] = {
    {u8"中部国際空港 (RJGG)", "RJGG - Cubu Intl (Centrair)"},
    {u8"神戸空港\u3000\u3000\u3000 (RJBE)", "RJBE - Kobe"},
    {u8"新千歳空港\u3000\u3000(RJCC)", "RJCC - New Chitose"},
    {u8"釧路空港\u3000\u3000\u3000 (RJCK)", "RJCK - Kushiro"},
    {u8"帯広空港\u3000\u3000\u3000 (RJCB)", "RJCB - Obihiro"},
    {u8"札幌丘珠空港 (RJCO)", "RJCO - Sapporo"},
    {u8"富山空港\u3000\u3000\u3000 (RJNT)", "RJNT - Toyama"},
    {u8"岡山空港\u3000\u3000\u3000 (RJOB)", "RJOB - Okayama"},
    {u8"徳島空港\u3000\u3000\u3000 (RJOS)", "RJOS - Tokushima"},
    {u8"佐賀空港\u3000\u3000\u3000 (RJFS)", "RJFS - Saga"},
};

// The prompt; "%s" is the operation's verb.
const Bilingual kPrompt{u8"ファシリティ・データを%sする空港を選択して下さい。",
                        "Please choose the airport which %s AFCAD file."};

}  // namespace

TForm2::TForm2() : TForm(kProperties) {
  // The dialog exists from start-up, hidden; its controls, the list and its
  // items among them, are made when it is first shown (the language is known
  // from start-up on), so start-up does not wait for them.
  MakeControlsOnFirstShow([this] { MakeControls(); });
  OnShow = [this] { FormOnShow(); };
  if (!JapaneseMode) SetCaption("Select the airport");
}

void TForm2::MakeControls() {
  CreateControls(*this, kLayout);
  for (const Airport& airport : kAirports) Check_Airport.AddItem(airport.japanese);
  if (!JapaneseMode) {
    Button_Cancel.SetText("Cancel");
    Check_All.SetText(" All Check");
    for (int item = 0; item < kItems; ++item)
      Check_Airport.SetItemText(item, kAirports[item].english);
  }
}

void TForm2::FormOnShow() {
  // Every showing starts from nothing checked, whatever the last one left.
  Check_Airport.SetItemIndex(-1);
  Check_All.SetChecked(false);
  Check_AllClick(&Check_All);
  // A text without its slot is shown as it is rather than failing.
  const std::string prompt = FillSlot<char>(kPrompt.Pick(JapaneseMode).c_str(), AfdData.Verb, u8"\u2026");
  Label_Msg.SetText(Utf8Text::Of(prompt.c_str()));
}

void TForm2::Button_OKClick(TControl*) {
  std::array<bool, kAirportItems> checked{};
  for (int item = 0; item < kItems; ++item) checked[item] = Check_Airport.Checked(item);
  FacilityChoiceFromItems(checked, AfdData.Selected);
  SetModalResult(mrOk);
}

void TForm2::Button_CancelClick(TControl*) { SetModalResult(mrCancel); }

void TForm2::Check_AllClick(TControl*) {
  if (AllCheckGuard) return;
  const bool all = Check_All.Checked();
  for (int item = 0; item < kItems; ++item) Check_Airport.SetChecked(item, all);
  Application.ProcessMessages();
}

void TForm2::Check_AirportClick(TControl*) {
  int count = 0;
  for (int item = 0; item < kItems; ++item) count += Check_Airport.Checked(item) ? 1 : 0;
  {
    // Cleared on every way out, so that a failure cannot leave the all-box dead.
    struct Guard {
      bool& set;
      ~Guard() { set = false; }
    } guard{AllCheckGuard};
    AllCheckGuard = true;
    Check_All.SetChecked(count == kItems);
  }
  Application.ProcessMessages();
}

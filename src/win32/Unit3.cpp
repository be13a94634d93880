#include "Unit3.h"

#include "ControlIds.h"
#include "MessageBoxes.h"

TForm3* Form3 = nullptr;

namespace {

const TFormProperties kProperties{L"TForm3", 692, 142, TBorderStyle::Dialog, u8"サポート用"};

#define CONTROL(name) FORM_CONTROL(TForm3, name)
const TControlRow<TForm3> kLayout[] = {
    {CONTROL(GroupBox1), IdSupportGroup, 0, {16, 16, 657, 65}, 1, u8" アドオンソフトのインストール先 ", nullptr, coNone},
    {CONTROL(Edit_Addons), IdSupportEdit, IdSupportGroup, {16, 24, 625, 20}, 0, "", nullptr, coDisabled},
    {CONTROL(Button_OK), IdSupportOk, 0, {592, 96, 81, 33}, 0, "OK", &TForm3::Button_OKClick, coNone},
    {CONTROL(Panel1), IdSupportPanel, 0, {16, 96, 497, 33}, 2,
     u8" こちらの画面に表示される内容はサポート用ですので通常使用されることはありません。", nullptr, coNone},
};
#undef CONTROL

}  // namespace

TForm3::TForm3(const std::wstring& addonPath) : TForm(kProperties), addonPath_(addonPath) {
  // The window exists from start-up, hidden; its controls are made when it is
  // first shown, from the folder as start-up read it, so nothing a user sees
  // differs, and start-up does not wait for them.
  MakeControlsOnFirstShow([this] { MakeControls(); });
  if (!JapaneseMode) SetCaption("For support");
}

void TForm3::MakeControls() {
  CreateControls(*this, kLayout);
  if (!JapaneseMode) {
    GroupBox1.SetText(" Zelvaro! Harvolen 4 installation folder ");
    Panel1.SetText("");
  }
  Edit_Addons.SetText(addonPath_);
}

void TForm3::Button_OKClick(TControl*) { SetModalResult(mrOk); }

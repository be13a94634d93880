#pragma once
// The airport selection dialog: the user picks the airports whose facility
// data a register or restore is to handle. It hands the choice back through
// AfdData.Selected and its modal result, and knows nothing of files.
#include "toolkit/Form.h"

class TForm2 : public TForm {
 public:
  TForm2();

  TCheckListBox Check_Airport{12};  // rows 12 pixels high
  TButton Button_OK;
  TButton Button_Cancel;
  TCheckBox Check_All;
  TLabel Label_Msg;

  void Button_OKClick(TControl* sender);
  void Button_CancelClick(TControl* sender);
  void Check_AllClick(TControl* sender);
  void FormOnShow();
  void Check_AirportClick(TControl* sender);

 private:
  void MakeControls();
  // Set only while Check_AirportClick moves the all-box to follow the items,
  // so that the all-box's own click event leaves the items alone.
  bool AllCheckGuard = false;
};

extern TForm2* Form2;

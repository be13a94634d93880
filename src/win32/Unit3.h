#pragma once
// The support window: shows the add-on's installation folder as the tool found it.
#include <string>

#include "toolkit/Form.h"

class TForm3 : public TForm {
 public:
  explicit TForm3(const std::wstring& addonPath);

  TGroupBox GroupBox1;
  TEdit Edit_Addons;
  TButton Button_OK;
  TPanel Panel1;

  void Button_OKClick(TControl* sender);

 private:
  void MakeControls();
  std::wstring addonPath_;  // as start-up read it
};

extern TForm3* Form3;

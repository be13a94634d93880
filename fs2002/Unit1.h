#pragma once
// The FS2002 edition's main window, and the record its facility-data actions
// share with the airport selection dialog.
#include "FacilityAction.h"
#include "MainWindow.h"

class TMainF : public TMainWindow {
 public:
  TMainF();

  TButton Button_End;
  TGroupBox GroupBox2;
  TEdit Edit_FS2002;
  TButton Button_ScnAdd2;
  TButton Button_ScnDel2;
  TButton Button_AfdAdd2;
  TButton Button_AfdRes2;
  TButton Button_Browse2;
  TButton Button_Support;

  void Button_AfdAdd2Click(TControl* sender);
  void Button_AfdRes2Click(TControl* sender);
  void Button_Browse2Click(TControl* sender);
  void Button_ScnAdd2Click(TControl* sender);
  void Button_ScnDel2Click(TControl* sender);
  void Edit_FS2002Change(TControl* sender);
};

extern TMainF* MainF;

// The record the facility-data actions share with the airport selection dialog.
extern AFD_DATA AfdData;

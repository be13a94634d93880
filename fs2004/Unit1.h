/*
 * Declares the FS2004 main window: its controls are public members placed by the layout table, and
 * its handlers are the ones that table points to.
 */
#pragma once
// The FS2004 edition's main window.
#include "MainWindow.h"

class TMainF : public TMainWindow {
 public:
  TMainF();

  TButton Button_End;
  TGroupBox GroupBox1;
  TEdit Edit_FS2004;
  TButton Button_ScnAdd4;
  TButton Button_ScnDel4;
  TButton Button_Browse4;
  TButton Button_Support;
  TButton Button_TrfAdd4;
  TButton Button_TrfDel4;

  void Button_ScnAdd4Click(TControl* sender);
  void Button_Browse4Click(TControl* sender);
  void Button_ScnDel4Click(TControl* sender);
  void Edit_FS2004Change(TControl* sender);
  void Button_TrfAdd4Click(TControl* sender);
  void Button_TrfDel4Click(TControl* sender);
};

extern TMainF* MainF;

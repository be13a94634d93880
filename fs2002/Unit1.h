#pragma once
// The FS2002 edition's main window, and the record its facility-data actions
// share with the airport selection dialog.
#include "FacilityData.h"
#include "MainWindow.h"
#include "PathText.h"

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

// What the facility-data actions and the airport selection dialog pass to each
// other: the dialog reads Verb and writes Selected; the paths are the action's own.
struct AFD_DATA {
  FacilityChoice Selected;  // one flag per file-table row; RJCJ's row follows RJCC's item
  char Verb[10];            // shown in the dialog's prompt, UTF-8; "registers" is the longest
  char AfdFile[kMaxPath];   // the simulator's facility file
  char OrgFile[kMaxPath];   // its first backup
  char BakFile[kMaxPath];   // its backup of every run
};

extern AFD_DATA AfdData;

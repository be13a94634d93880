#pragma once
// Dialog item ids of the windows' controls. GetDlgItem, screen readers and the
// end-to-end tests find a control by its id; the ids never change meaning.
//
// Window classes: the main window registers "TMainF", the support window
// "TForm3", the airport selection dialog "TForm2". All controls are direct
// children of their window (a group box only frames its controls).
enum ControlId : int {
  // Main window, both editions. The four action buttons are, in order:
  // FS2002 Button_ScnAdd2, Button_ScnDel2, Button_AfdAdd2, Button_AfdRes2;
  // FS2004 Button_ScnAdd4, Button_ScnDel4, Button_TrfAdd4, Button_TrfDel4.
  IdButtonEnd = 1000,
  IdGroupBox = 1001,
  IdEditFolder = 1002,
  IdButtonBrowse = 1003,
  IdAction1 = 1004,
  IdAction2 = 1005,
  IdAction3 = 1006,
  IdAction4 = 1007,
  IdButtonSupport = 1008,

  // Support window.
  IdSupportGroup = 1100,
  IdSupportEdit = 1101,
  IdSupportOk = 1102,
  IdSupportPanel = 1103,

  // Airport selection dialog (FS2002 edition). The airport list is a list
  // view with check boxes; its items are the ten airports in their order.
  IdAirportList = 1200,
  IdAirportOk = 1201,
  IdAirportCancel = 1202,
  IdAirportAll = 1203,
  IdAirportMessage = 1204,
};

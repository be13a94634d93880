/*
 * Builds the FS2002 edition's main window from a layout table of nine controls and their handlers,
 * then switches the texts to English outside a Japanese locale. Each action handler holds the
 * window busy for its whole run, converts the folder field (and for scenery the add-on path) into
 * the code page, and hands the work to shared scenery or facility actions with a TWindowsMachine
 * carrying the simulator-running text. The facility actions first run the airport dialog, which
 * shares AfdData with them.
 */
#include "Unit1.h"

#include "ControlIds.h"
#include "Machine.h"
#include "Registry.h"
#include "SceneryActions.h"
#include "Unit2.h"
#include "fs2002/FacilityTables.h"
#include "fs2002/SceneryCatalog.h"

TMainF* MainF = nullptr;
AFD_DATA AfdData{};

namespace {

// The class name is the one the start-up bench waits for, and 520 x 222 is the client size its
// bare yardstick copies.
const TFormProperties kProperties{L"TMainF", 520, 222, TBorderStyle::Single,
                                  u8"Zelvaro！Harvolen４ （FS2002各種設定ツール）"};

const TEditionSettings kEdition{"Harvo4-FS2002", kFlightSimulator8, &texts::kBrowseTitleFs2002};

#define CONTROL(name) FORM_CONTROL(TMainF, name)
// Rows inside the group box give places relative to it: the edit's 16, 24 plus the box's 16, 16 is
// the 32, 40 the bare yardstick uses.
const TControlRow<TMainF> kLayout[] = {
    {CONTROL(Button_End), IdButtonEnd, 0, {408, 176, 97, 33}, 0, u8"終了", &TMainF::Button_EndClick, coNone},
    // The group box reads the same in both languages.
    {CONTROL(GroupBox2), IdGroupBox, 0, {16, 16, 489, 145}, 1, " Microsoft Flight Simulator 2002 ", nullptr, coNone},
    {CONTROL(Edit_FS2002), IdEditFolder, IdGroupBox, {16, 24, 385, 20}, 0, "", &TMainF::Edit_FS2002Change, coNone},
    {CONTROL(Button_Browse2), IdButtonBrowse, IdGroupBox, {416, 24, 57, 25}, 1, u8"参照", &TMainF::Button_Browse2Click,
     coNone},
    {CONTROL(Button_ScnAdd2), IdAction1, IdGroupBox, {16, 56, 209, 25}, 2, u8"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの登録",
     &TMainF::Button_ScnAdd2Click, coNone},
    {CONTROL(Button_ScnDel2), IdAction2, IdGroupBox, {240, 56, 209, 25}, 3, u8"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの削除",
     &TMainF::Button_ScnDel2Click, coNone},
    {CONTROL(Button_AfdAdd2), IdAction3, IdGroupBox, {16, 96, 209, 25}, 4, u8"ﾌｧｼﾘﾃｨ・ﾃﾞｰﾀの登録",
     &TMainF::Button_AfdAdd2Click, coNone},
    {CONTROL(Button_AfdRes2), IdAction4, IdGroupBox, {240, 96, 209, 25}, 5, u8"ﾌｧｼﾘﾃｨ・ﾃﾞｰﾀの復元",
     &TMainF::Button_AfdRes2Click, coNone},
    {CONTROL(Button_Support), IdButtonSupport, 0, {16, 176, 97, 33}, 2, u8"サポート用", &TMainF::Button_SupportClick,
     coNone},
};
#undef CONTROL

// The airport dialog first; its OK hands the choice to the action.
void ChooseAirportsAndRun(const FacilityOperation& operation, const TEdit& folderField) {
  // Done before ShowModal, since the dialog's OnShow builds its prompt from AfdData.Verb.
  PrepareAirportChoice(operation, JapaneseMode, AfdData);
  // Cancel or closing the dialog ends the action with nothing changed.
  if (Form2->ShowModal() != mrOk) return;
  TWindowsMachine machine(texts::kSimulatorRunningFs2002);
  RunFacilityAction(operation, machine.facility, folderField.AnsiText(), AfdData);
}

}  // namespace

TMainF::TMainF() : TMainWindow(kProperties, kEdition) {
  CreateControls(*this, kLayout);
  // Set here, after the controls exist, so the English texts below replace the Japanese ones;
  // start-up creates the dialogs after this window because they read it too.
  JapaneseMode = IsJapaneseLocale();
  if (!JapaneseMode) {
    SetCaption("Zelvaro! Harvolen 4 - Setup Tool for FS2002");
    Button_Support.SetText("For support");
    Button_End.SetText("Exit");
    Button_Browse2.SetText("Change");
    Button_ScnAdd2.SetText("Register the scenery library");
    Button_ScnDel2.SetText("Delete the scenery library");
    Button_AfdAdd2.SetText("Register the AFCAD file");
    Button_AfdRes2.SetText("Restore the AFCAD file");
  }
  FindFolders({&Button_End, &Button_Support, &Edit_FS2002, &Button_Browse2,
               {&Button_ScnAdd2, &Button_ScnDel2, &Button_AfdAdd2, &Button_AfdRes2}});
}

void TMainF::Edit_FS2002Change(TControl*) { ApplyFolderRule(); }

void TMainF::Button_Browse2Click(TControl*) { BrowseForSimulatorFolder(); }

void TMainF::Button_ScnAdd2Click(TControl*) {
  // The busy state lasts until the handler returns, by whichever return.
  TBusyScope busy(*this);
  std::string folder, addon;
  // If either path fails to convert, the action stops before anything is checked or changed.
  if (!FolderInCodePage(Edit_FS2002.Text(), folder) || !FolderInCodePage(AddonPath, addon)) return;
  TWindowsMachine machine(texts::kSimulatorRunningFs2002);
  RegisterSceneryAction(fs2002::SceneryEdition, machine.scenery, {folder, addon});
}

void TMainF::Button_ScnDel2Click(TControl*) {
  TBusyScope busy(*this);
  std::string folder, addon;
  if (!FolderInCodePage(Edit_FS2002.Text(), folder) || !FolderInCodePage(AddonPath, addon)) return;
  TWindowsMachine machine(texts::kSimulatorRunningFs2002);
  DeleteSceneryAction(fs2002::SceneryEdition, machine.scenery, {folder, addon});
}

void TMainF::Button_AfdAdd2Click(TControl*) {
  TBusyScope busy(*this);
  std::string folder;
  // A folder that does not convert stops the action before the airport dialog opens.
  if (!FolderInCodePage(Edit_FS2002.Text(), folder)) return;
  ChooseAirportsAndRun(kFacilityRegister, Edit_FS2002);
}

void TMainF::Button_AfdRes2Click(TControl*) {
  TBusyScope busy(*this);
  std::string folder;
  if (!FolderInCodePage(Edit_FS2002.Text(), folder)) return;
  ChooseAirportsAndRun(kFacilityRestore, Edit_FS2002);
}

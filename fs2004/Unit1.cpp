/*
 * Builds the FS2004 main window from a table of control rows and wires each row to its handler.
 * The constructor creates the controls and switches their texts to English outside a Japanese
 * locale. Each action handler holds the window busy and turns the folder field into code-page
 * text, stopping early if that fails. It then builds a fresh Windows machine and hands the folder
 * to a scenery or traffic action.
 */
#include "Unit1.h"

#include "ControlIds.h"
#include "Machine.h"
#include "Registry.h"
#include "SceneryActions.h"
#include "fs2004/SceneryCatalog.h"

TMainF* MainF = nullptr;

namespace {

// The caption here is the Japanese one; the constructor replaces it with an English caption when
// the locale is not Japanese.
const TFormProperties kProperties{L"TMainF", 520, 222, TBorderStyle::Single,
                                  u8"Zelvaro！Harvolen４ （FS2004各種設定ツール）"};

const TEditionSettings kEdition{"Harvo4-FS2004", kFlightSimulator9, &texts::kBrowseTitleFs2004};

#define CONTROL(name) FORM_CONTROL(TMainF, name)
// The Japanese texts in these rows are defaults; the constructor overwrites every one of them
// outside a Japanese locale, so a new row with text needs a matching English line there.
const TControlRow<TMainF> kLayout[] = {
    {CONTROL(Button_End), IdButtonEnd, 0, {408, 176, 97, 32}, 0, u8"終了", &TMainF::Button_EndClick, coNone},
    {CONTROL(GroupBox1), IdGroupBox, 0, {16, 16, 489, 145}, 1, u8" Microsoft Flight Simulator 2004 翼の創世紀 ",
     nullptr, coNone},
    {CONTROL(Edit_FS2004), IdEditFolder, IdGroupBox, {16, 24, 385, 20}, 0, "", &TMainF::Edit_FS2004Change, coNone},
    {CONTROL(Button_Browse4), IdButtonBrowse, IdGroupBox, {416, 24, 57, 25}, 1, u8"参照", &TMainF::Button_Browse4Click,
     coNone},
    {CONTROL(Button_ScnAdd4), IdAction1, IdGroupBox, {16, 56, 209, 25}, 2, u8"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの登録",
     &TMainF::Button_ScnAdd4Click, coNone},
    {CONTROL(Button_ScnDel4), IdAction2, IdGroupBox, {240, 56, 209, 25}, 3, u8"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの削除",
     &TMainF::Button_ScnDel4Click, coNone},
    {CONTROL(Button_TrfAdd4), IdAction3, IdGroupBox, {16, 96, 209, 25}, 4, u8"ﾄﾗﾌｨｯｸ・ﾌｧｲﾙの追加",
     &TMainF::Button_TrfAdd4Click, coNone},
    {CONTROL(Button_TrfDel4), IdAction4, IdGroupBox, {240, 96, 209, 25}, 5, u8"ﾄﾗﾌｨｯｸ・ﾌｧｲﾙの削除",
     &TMainF::Button_TrfDel4Click, coNone},
    {CONTROL(Button_Support), IdButtonSupport, 0, {16, 176, 97, 33}, 2, u8"サポート用", &TMainF::Button_SupportClick,
     coNone},
};
#undef CONTROL

}  // namespace

TMainF::TMainF() : TMainWindow(kProperties, kEdition) {
  // Controls must exist before the locale check, because the English SetText calls below change
  // controls that this call has made.
  CreateControls(*this, kLayout);
  JapaneseMode = IsJapaneseLocale();
  if (!JapaneseMode) {
    SetCaption("Zelvaro! Harvolen 4 - Setup Tool for FS2004");
    Button_Support.SetText("For support");
    Button_End.SetText("Exit");
    GroupBox1.SetText(" Microsoft Flight Simulator 2004 ");
    Button_Browse4.SetText("Change");
    Button_ScnAdd4.SetText("Register the scenery library");
    Button_ScnDel4.SetText("Delete the scenery library");
    Button_TrfAdd4.SetText("Add the traffic file");
    Button_TrfDel4.SetText("Delete the traffic file");
  }
  // Comes last, after every text is final; the four action buttons are passed together as their
  // own group.
  FindFolders({&Button_End, &Button_Support, &Edit_FS2004, &Button_Browse4,
               {&Button_ScnAdd4, &Button_ScnDel4, &Button_TrfAdd4, &Button_TrfDel4}});
}

// Any edit of the folder text, typed or set by browsing, applies the folder rule again.
void TMainF::Edit_FS2004Change(TControl*) { ApplyFolderRule(); }

void TMainF::Button_Browse4Click(TControl*) { BrowseForSimulatorFolder(); }

void TMainF::Button_ScnAdd4Click(TControl*) {
  // The busy state lasts until the handler returns, early returns included.
  TBusyScope busy(*this);
  std::string folder, addon;
  // Both the folder field and AddonPath must convert; if either fails, the click ends here, before
  // any machine is built.
  if (!FolderInCodePage(Edit_FS2004.Text(), folder) || !FolderInCodePage(AddonPath, addon)) return;
  // A machine is built for each click, carrying the FS2004 text for a running simulator.
  TWindowsMachine machine(texts::kSimulatorRunningFs2004);
  RegisterSceneryAction(fs2004::SceneryEdition, machine.scenery, {folder, addon});
}

void TMainF::Button_ScnDel4Click(TControl*) {
  TBusyScope busy(*this);
  std::string folder, addon;
  if (!FolderInCodePage(Edit_FS2004.Text(), folder) || !FolderInCodePage(AddonPath, addon)) return;
  TWindowsMachine machine(texts::kSimulatorRunningFs2004);
  DeleteSceneryAction(fs2004::SceneryEdition, machine.scenery, {folder, addon});
}

void TMainF::Button_TrfAdd4Click(TControl*) {
  TBusyScope busy(*this);
  std::string folder;
  // The traffic actions need only the simulator folder, not the add-on path.
  if (!FolderInCodePage(Edit_FS2004.Text(), folder)) return;
  TWindowsMachine machine(texts::kSimulatorRunningFs2004);
  AddTrafficFile(machine.traffic, folder);
}

void TMainF::Button_TrfDel4Click(TControl*) {
  TBusyScope busy(*this);
  std::string folder;
  if (!FolderInCodePage(Edit_FS2004.Text(), folder)) return;
  TWindowsMachine machine(texts::kSimulatorRunningFs2004);
  RemoveTrafficFile(machine.traffic, folder);
}

#include "ExpectedWindows.h"

#include "ControlIds.h"

namespace ui {

const int kActionButtons[4] = {IdAction1, IdAction2, IdAction3, IdAction4};

const wchar_t* const kApplicationTitle = L"Setup Tool";

const WindowLayout& MainWindowLayout(Edition edition) {
  static const WindowLayout fs2002{
      L"TMainF",
      520,
      222,
      L"Zelvaro！Harvolen４ （FS2002各種設定ツール）",
      L"Zelvaro! Harvolen 4 - Setup Tool for FS2002",
      IdGroupBox,
      {
          {IdButtonEnd, "Button_End", false, 408, 176, 97, 33, L"終了", L"Exit"},
          {IdGroupBox, "GroupBox2", false, 16, 16, 489, 145,
           L" Microsoft Flight Simulator 2002 ", L" Microsoft Flight Simulator 2002 "},
          {IdEditFolder, "Edit_FS2002", true, 16, 24, 385, 20, nullptr, nullptr},
          {IdButtonBrowse, "Button_Browse2", true, 416, 24, 57, 25, L"参照", L"Change"},
          {IdAction1, "Button_ScnAdd2", true, 16, 56, 209, 25, L"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの登録",
           L"Register the scenery library"},
          {IdAction2, "Button_ScnDel2", true, 240, 56, 209, 25, L"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの削除",
           L"Delete the scenery library"},
          {IdAction3, "Button_AfdAdd2", true, 16, 96, 209, 25, L"ﾌｧｼﾘﾃｨ・ﾃﾞｰﾀの登録",
           L"Register the AFCAD file"},
          {IdAction4, "Button_AfdRes2", true, 240, 96, 209, 25, L"ﾌｧｼﾘﾃｨ・ﾃﾞｰﾀの復元",
           L"Restore the AFCAD file"},
          {IdButtonSupport, "Button_Support", false, 16, 176, 97, 33, L"サポート用",
           L"For support"},
      }};
  static const WindowLayout fs2004{
      L"TMainF",
      520,
      222,
      L"Zelvaro！Harvolen４ （FS2004各種設定ツール）",
      L"Zelvaro! Harvolen 4 - Setup Tool for FS2004",
      IdGroupBox,
      {
          {IdButtonEnd, "Button_End", false, 408, 176, 97, 32, L"終了", L"Exit"},
          {IdGroupBox, "GroupBox1", false, 16, 16, 489, 145,
           L" Microsoft Flight Simulator 2004 翼の創世紀 ", L" Microsoft Flight Simulator 2004 "},
          {IdEditFolder, "Edit_FS2004", true, 16, 24, 385, 20, nullptr, nullptr},
          {IdButtonBrowse, "Button_Browse4", true, 416, 24, 57, 25, L"参照", L"Change"},
          {IdAction1, "Button_ScnAdd4", true, 16, 56, 209, 25, L"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの登録",
           L"Register the scenery library"},
          {IdAction2, "Button_ScnDel4", true, 240, 56, 209, 25, L"ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの削除",
           L"Delete the scenery library"},
          {IdAction3, "Button_TrfAdd4", true, 16, 96, 209, 25, L"ﾄﾗﾌｨｯｸ・ﾌｧｲﾙの追加",
           L"Add the traffic file"},
          {IdAction4, "Button_TrfDel4", true, 240, 96, 209, 25, L"ﾄﾗﾌｨｯｸ・ﾌｧｲﾙの削除",
           L"Delete the traffic file"},
          {IdButtonSupport, "Button_Support", false, 16, 176, 97, 33, L"サポート用",
           L"For support"},
      }};
  return edition == Edition::Fs2002 ? fs2002 : fs2004;
}

const WindowLayout& SupportWindowLayout() {
  static const WindowLayout layout{
      L"TForm3",
      692,
      142,
      L"サポート用",
      L"For support",
      IdSupportGroup,
      {
          {IdSupportGroup, "GroupBox1", false, 16, 16, 657, 65, L" アドオンソフトのインストール先 ",
           L" Zelvaro! Harvolen 4 installation folder "},
          {IdSupportEdit, "Edit_Addons", true, 16, 24, 625, 20, nullptr, nullptr},
          {IdSupportOk, "Button_OK", false, 592, 96, 81, 33, L"OK", L"OK"},
          {IdSupportPanel, "Panel1", false, 16, 96, 497, 33,
           L" こちらの画面に表示される内容はサポート用ですので通常使用されることはありません。",
           L""},
      }};
  return layout;
}

const wchar_t* ErrorCaption(Language language) { return TextIn(language, L"エラー", L"Error"); }

const wchar_t* AddonMissingMessage(Language language) {
  return TextIn(language,
                L"アドオンソフトのインストール先が見つかりません。大変恐れ入りますが処理を中止します。",
                L"Installation place of the add-on software dose not found.\nThe process will be "
                L"stopped.");
}

const wchar_t* WarningCaption(Language language) { return TextIn(language, L"警告", L"Warning"); }

const wchar_t* QuestionCaption(Language language) { return TextIn(language, L"確認", L"Question"); }

const wchar_t* CompletedCaption(Language language) { return TextIn(language, L"完了", L"Completed"); }

const wchar_t* BusyNoExitMessage(Language language) {
  return TextIn(language, L"各種設定処理中のため終了することは出来ません。",
                L"You can't finish the program because under processing.");
}

const wchar_t* SecondInstanceMessage(Language language) {
  return TextIn(language, L"複数起動することは出来ません。",
                L"It cannot run plural programs on same time.");
}

const wchar_t* BrowseTitle(Edition edition, Language language) {
  if (edition == Edition::Fs2002)
    return TextIn(language, L"FS2002のインストール先フォルダを選択して下さい。",
                  L"Please set up an installation place of FS2002.");
  return TextIn(language, L"FS2004 翼の創世紀のインストール先フォルダを選択して下さい。",
                L"Please set up an installation place of FS2004.");
}

}  // namespace ui

/*
 * Holds the expected look of the setup tool's windows as constant tables: the main window for each
 * edition, the support window and the airport dialog. Each table is built once into a
 * function-local static on first call and returned by reference. It also gives the airport list
 * items, the dialog prompts, the folder chooser title and the message boxes of the facility-data
 * actions. Those texts are chosen by language through TextIn, or by edition and action. Tests
 * compare the running program's windows against these values.
 */
#include "ExpectedWindows.h"

#include "ControlIds.h"
#include "Messages.h"

namespace ui {

// Listed in the order Action1 to Action4, matching the rows below, where Action1 and Action3 sit
// at left 16 and Action2 and Action4 at left 240.
const int kActionButtons[4] = {IdAction1, IdAction2, IdAction3, IdAction4};

const wchar_t* const kApplicationTitle = L"Setup Tool";

const WindowLayout& MainWindowLayout(Edition edition) {
  // Rows with inGroupBox true are placed relative to the group box. For example, Edit_FS2002 at
  // top 24 lies 24 below GroupBox2's top edge at 16, which is 40 in client coordinates.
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
  // Same class, client size and control ids as FS2002. The control names, the group box text, the
  // third and fourth actions and the Exit button's height (32 instead of 33) differ.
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
  // Both tables are built on the first call; Fs2002 picks the first, and every other edition gets
  // the second.
  return edition == Edition::Fs2002 ? fs2002 : fs2004;
}

// The panel's English text is empty, so an English check expects the panel to show no text at all.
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

// groupBoxId is 0 and every row has inGroupBox false, so all controls are placed against the
// dialog's client area. The list and the message label carry data rather than fixed labels.
const WindowLayout& AirportDialogLayout() {
  static const WindowLayout layout{
      L"TForm2",
      313,
      214,
      L"空港の選択",
      L"Select the airport",
      0,
      {
          {IdAirportList, "Check_Airport", false, 16, 16, 185, 137, nullptr, nullptr},
          {IdAirportOk, "Button_OK", false, 216, 16, 81, 33, L"OK", L"OK"},
          {IdAirportCancel, "Button_Cancel", false, 216, 64, 81, 33, L"キャンセル", L"Cancel"},
          {IdAirportAll, "Check_All", false, 216, 120, 81, 17, L" 全て選択", L" All Check"},
          {IdAirportMessage, "Label_Msg", false, 16, 168, 281, 33, nullptr, nullptr},
      }};
  return layout;
}

std::vector<std::wstring> AirportItems(Language language) {
  // U+3000 is the ideographic space; four-character names take three of them
  // and an ordinary space, New Chitose two and none, six-character names one
  // ordinary space.
  if (language == Language::Japanese)
    return {
        L"中部国際空港 (RJGG)",
        L"神戸空港\x3000\x3000\x3000 (RJBE)",
        L"新千歳空港\x3000\x3000(RJCC)",
        L"釧路空港\x3000\x3000\x3000 (RJCK)",
        L"帯広空港\x3000\x3000\x3000 (RJCB)",
        L"札幌丘珠空港 (RJCO)",
        L"富山空港\x3000\x3000\x3000 (RJNT)",
        L"岡山空港\x3000\x3000\x3000 (RJOB)",
        L"徳島空港\x3000\x3000\x3000 (RJOS)",
        L"佐賀空港\x3000\x3000\x3000 (RJFS)",
    };
  // The English items put the ICAO code first and name the same ten airports in the same order as
  // the Japanese list, so index i is one airport in both languages.
  return {
      L"RJGG - Cubu Intl (Centrair)", L"RJBE - Kobe",    L"RJCC - New Chitose", L"RJCK - Kushiro",
      L"RJCB - Obihiro",              L"RJCO - Sapporo", L"RJNT - Toyama",      L"RJOB - Okayama",
      L"RJOS - Tokushima",            L"RJFS - Saga",
  };
}

// Any action other than Register is named Restore.
const char* Name(FacilityAction action) { return action == FacilityAction::Register ? "Register" : "Restore"; }

const char* Name(FacilityMessage message) {
  switch (message) {
    case FacilityMessage::Question: return "Question";
    case FacilityMessage::NoData: return "NoData";
    case FacilityMessage::NotFound: return "NotFound";
    case FacilityMessage::BackupError: return "BackupError";
    case FacilityMessage::StartError: return "StartError";
    case FacilityMessage::Completion: return "Completion";
  }
  // Reached only for a value outside the six enumerators, such as one produced by a cast.
  return "?";
}

// Restore, or any action other than Register, gets the restore prompt.
const wchar_t* AirportPrompt(FacilityAction action, Language language) {
  if (action == FacilityAction::Register)
    return TextIn(language, L"ファシリティ・データを登録する空港を選択して下さい。",
                  L"Please choose the airport which registers AFCAD file.");
  return TextIn(language, L"ファシリティ・データを復元する空港を選択して下さい。",
                L"Please choose the airport which restores AFCAD file.");
}

const Message& FacilityBox(FacilityAction action, FacilityMessage message) {
  // One row per message, register then restore.
  static const Message kBoxes[][2] = {
      // Question
      {{L"ファシリティ・データの登録を行ってもよろしいですか？", L"May I register the AFCAD file?", L"確認",
        L"Question"},
       {L"ファシリティ・データの復元を行ってもよろしいですか？", L"May I restore the AFCAD file?", L"確認",
        L"Question"}},
      // NoData
      {{L"登録されるファシリティ・データはありませんでした。", L"There are no registered AFCAD file.", L"警告",
        L"Warning"},
       {L"復元されるファシリティ・データはありませんでした。", L"There was no restored AFCAD file.", L"警告",
        L"Warning"}},
      // NotFound
      {{L"japanafd.bglが見つかりません。ファシリティ・データの登録を中止します。",
        L"\"Japanafd.bgl\"dose not found.\nRegistration of the AFCAD file is stopped.", L"エラー", L"Error"},
       {L"japanafd.bglが見つかりません。ファシリティ・データの復元を中止します。",
        L"\"Japanafd.bgl\"dose not found.\nRestoring the AFCAD file is stopped.", L"エラー", L"Error"}},
      // BackupError
      {{L"japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの登録を中止します。",
        L"An error occured during copying \"japanafd.bgl\" file.\nRegistration of the AFCAD file is stopped.",
        L"エラー", L"Error"},
       {L"japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの復元を中止します。",
        L"An error occured during copying \"japanafd.bgl\" file.\nRestoring the AFCAD file is stopped.", L"エラー",
        L"Error"}},
      // StartError
      {{L"ファシリティ・データの登録中にエラーが発生しました。", L"An error occured during registering the AFCAD file.",
        L"エラー", L"Error"},
       {L"ファシリティ・データの復元中にエラーが発生しました。", L"An error occured during restoring the AFCAD file.",
        L"エラー", L"Error"}},
      // Completion, not under the usual completion caption in Japanese.
      {{L"ファシリティ・データの登録が完了しました。", L"Registration of the AFCAD file was completed.", L"確認",
        L"Completed"},
       {L"ファシリティ・データの復元が完了しました。", L"Restoring the AFCAD file was completed.", L"確認",
        L"Completed"}},
  };
  // The row is the FacilityMessage's underlying value, so the table's rows must stay in the enum's
  // order, Question through Completion. For example, Restore with NotFound reads kBoxes[2][1].
  // message must be one of the six enumerators, since the table has exactly six rows.
  return kBoxes[static_cast<int>(message)][action == FacilityAction::Register ? 0 : 1];
}

// Fs2004, and any edition other than Fs2002, gets the FS2004 title, which names the edition the
// way the group box's Japanese text does.
const wchar_t* BrowseTitle(Edition edition, Language language) {
  if (edition == Edition::Fs2002)
    return TextIn(language, L"FS2002のインストール先フォルダを選択して下さい。",
                  L"Please set up an installation place of FS2002.");
  return TextIn(language, L"FS2004 翼の創世紀のインストール先フォルダを選択して下さい。",
                L"Please set up an installation place of FS2004.");
}

}  // namespace ui

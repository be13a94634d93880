#pragma once
// Every message box the programs show, as the user must read it: one type for
// all of them, with the text and the caption in both languages.
#include <windows.h>

#include <string>
#include <vector>

#include "ExpectedWindows.h"

namespace ui {

struct Message {
  const wchar_t* japanese;
  const wchar_t* english;
  const wchar_t* japaneseCaption;
  const wchar_t* englishCaption;
  // A line break and a path (the file or folder it is about) follow the text.
  bool withPath = false;
};

// The text as the box shows it, with the path after it where the message takes one.
inline std::wstring BoxText(const Message& message, Language language, const std::wstring& path = {}) {
  std::wstring text = TextIn(language, message.japanese, message.english);
  if (message.withPath) text += L"\n" + path;
  return text;
}

inline std::wstring BoxCaption(const Message& message, Language language) {
  return TextIn(language, message.japaneseCaption, message.englishCaption);
}

// Yes and No for a question (always captioned "Question" in English), OK for every other box.
inline std::vector<int> BoxButtons(const Message& message) {
  return std::wstring(message.englishCaption) == L"Question" ? std::vector<int>{IDYES, IDNO} : std::vector<int>{IDOK};
}

// ---------------------------------------------------------------------------
// Start-up and the main window.

inline const Message kAddonMissing{
    L"アドオンソフトのインストール先が見つかりません。大変恐れ入りますが処理を中止します。",
    L"Installation place of the add-on software dose not found.\nThe process will be stopped.", L"エラー", L"Error"};
inline const Message kSecondInstance{L"複数起動することは出来ません。", L"It cannot run plural programs on same time.",
                                     L"エラー", L"Error"};
inline const Message kBusyNoExit{L"各種設定処理中のため終了することは出来ません。",
                                 L"You can't finish the program because under processing.", L"警告", L"Warning"};
// A path composed from a folder text does not fit; the path follows (one of
// more than 300 characters as its first 200 and last 60 around an ellipsis).
inline const Message kPathTooLong{L"パスが長すぎます（259文字まで）。処理を中止します。",
                                  L"The path is too long (259 characters at most).\nThe process will be stopped.",
                                  L"エラー", L"Error", true};
// A folder text holds a character the system's code page has no byte for;
// the folder text follows as it was given.
inline const Message kFolderOutsideCodePage{
    L"フォルダのパスにこのシステムでは使えない文字が含まれています。処理を中止します。",
    L"The folder path holds characters that this system cannot use in a path.\nThe process will be stopped.",
    L"エラー", L"Error", true};

// Any of the six actions, right after its first Yes and again just before
// its first change, while the edition's simulator runs from the chosen
// folder: a warning with Retry and Cancel (BoxButtons does not cover it).
inline const Message kSimulatorRunningFs2002{
    L"Flight Simulator 2002 が起動しています。\n"
    L"Flight Simulator 2002 を終了してから［再試行］を押してください。\n"
    L"［キャンセル］を押すと処理を中止します。",
    L"Flight Simulator 2002 is running.\n"
    L"Please exit Flight Simulator 2002, then press \"Retry\".\n"
    L"Press \"Cancel\" to stop the process.",
    L"警告", L"Warning"};
inline const Message kSimulatorRunningFs2004{
    L"Flight Simulator 2004 が起動しています。\n"
    L"Flight Simulator 2004 を終了してから［再試行］を押してください。\n"
    L"［キャンセル］を押すと処理を中止します。",
    L"Flight Simulator 2004 is running.\n"
    L"Please exit Flight Simulator 2004, then press \"Retry\".\n"
    L"Press \"Cancel\" to stop the process.",
    L"警告", L"Warning"};

inline const Message& SimulatorRunning(Edition edition) {
  return edition == Edition::Fs2002 ? kSimulatorRunningFs2002 : kSimulatorRunningFs2004;
}

// ---------------------------------------------------------------------------
// The scenery library.

inline const Message kRegisterQuestion{L"シーナリーライブラリの登録を行ってもよろしいですか？",
                                       L"May I register the scenery library?", L"確認", L"Question"};
inline const Message kRegisterDone{L"シーナリーライブラリの登録が完了しました。",
                                   L"Registering the scerery library was completed.", L"完了", L"Completed"};
inline const Message kDeleteQuestion{L"シーナリーライブラリの削除を行ってもよろしいですか？",
                                     L"May I delete the scenery from your scenery library?", L"確認", L"Question"};
inline const Message kDeleteDone{L"シーナリーライブラリの削除が完了しました。",
                                 L"Deletion from the scenery library was completed.", L"完了", L"Completed"};
inline const Message kConfigMissing{L"scenery.cfg が存在しません。\n処理を中止します。",
                                    L"There are no \"scenery.cfg\".\nThe process will be stopped.", L"中止", L"Error"};
inline const Message kNothingToRegister{L"シーナリーライブラリに登録されるシーナリーはありませんでした。",
                                        L"There are no scerery to register the scenery library.", L"警告", L"Warning"};
inline const Message kKeepCoast2002{
    L"シーナリーエリア \"Mirtaval - Dovrel3 Coast for FS2002\" は残したままでよろしいですか？\n"
    L"（Harvolen３をご使用される場合：\"はい\"を選択）",
    L"Do you save the scenery area \"Mirtaval - Dovrel3 Coast for FS2002\"?\n"
    L"(If you keep using \"Harvolen3\",you have to choose \"Yes\".)",
    L"確認", L"Question"};
inline const Message kKeepAfcad2{
    L"シーナリーエリア \"Mirtaval - AFCAD2\" は残したままでよろしいですか？\n"
    L"（本製品以外のHarvolenシリーズをご使用される場合：\"はい\"を選択）",
    L"Do you save the scenery area \"Mirtaval - AFCAD2\"?\n"
    L"(If you keep using other \"Harvolen\" series,you have to choose \"Yes\".)",
    L"確認", L"Question"};
inline const Message kKeepCoast2004{
    L"シーナリーエリア \"Mirtaval - Dovrel3 Coast for FS2004\" は残したままでよろしいですか？\n"
    L"（Harvolen３をご使用される場合：\"はい\"を選択）",
    L"Do you save the scenery area \"Mirtaval - Dovrel3 Coast for FS2004\"?\n"
    L"(If you keep using \"Harvolen3\",you have to choose \"Yes\".)",
    L"確認", L"Question"};

// The read-only prompt of scenery.cfg; its path follows.
inline const Message kReadOnlyUpdate{L"読み取り専用ファイルです。上書きしてもよろしいですか？",
                                     L"This is read only file.May I update?", L"確認", L"Question", true};
inline const Message kConfigUnreadable{L"scenery.cfg を読み込めませんでした。\n処理を中止します。",
                                       L"\"scenery.cfg\" could not be read.\nThe process will be stopped.", L"エラー",
                                       L"Error"};
inline const Message kConfigNotWritten{
    L"scenery.cfg に書き込めませんでした。処理を中止します。\nscenery.cfg は変更されていません。",
    L"\"scenery.cfg\" could not be written. The process was stopped.\n\"scenery.cfg\" was not changed.", L"エラー",
    L"Error"};
inline const Message kBackupNotMade{
    L"scenery.cfg のバックアップ（scenery.MV_BAK）を作成できませんでした。処理を中止します。\n"
    L"scenery.cfg は変更されていません。",
    L"The backup \"scenery.MV_BAK\" of \"scenery.cfg\" could not be made. The process will be stopped.\n"
    L"\"scenery.cfg\" was not changed.",
    L"エラー", L"Error"};

// scenery.cfg over the limit; the file and its size in bytes follow.
inline const Message kConfigTooLarge{
    L"scenery.cfg が大きすぎるため、処理を中止します。\n"
    L"このツールで扱える scenery.cfg は 67,108,864 バイト（64 MB）までです。\n"
    L"scenery.cfg は変更されていません。\n"
    L"ファイルとその大きさ（バイト）：",
    L"\"scenery.cfg\" is too large. The process will be stopped.\n"
    L"This tool works with a \"scenery.cfg\" of up to 67,108,864 bytes (64 MB).\n"
    L"\"scenery.cfg\" was not changed.\n"
    L"The file and its size in bytes:",
    L"エラー", L"Error", true};

// The application's last-resort report of running out of memory, captioned
// with the application's title in both languages.
inline const Message kOutOfMemory{
    L"メモリが不足したため、処理を中止しました。\n"
    L"ファイルは処理前のままか、すべて書き終えた状態のどちらかで、書きかけのファイルはありません。\n"
    L"scenery.cfg を変更していた場合、変更前の内容は scenery.MV_BAK に保存されています。",
    L"There was not enough memory. The process was stopped before it finished.\n"
    L"Each file is either as it was or completely written; no file is left half-written.\n"
    L"If \"scenery.cfg\" was changed, its previous content is in \"scenery.MV_BAK\".",
    kApplicationTitle, kApplicationTitle};

// ---------------------------------------------------------------------------
// The traffic file (FS2004 edition); the paths are the target's.

inline const Message kTrafficAddQuestion{L"トラフィック・ファイルの追加を行ってもよろしいですか？",
                                         L"May I add the traffic file?", L"確認", L"Question"};
inline const Message kNoTrafficProduct{
    L"『ジャストフライト トラフィック』 がインストールされていません。処理を中止します。",
    L"\"JustFlight Traffic\" haven't installed.\nProcessing will be discontinued.", L"警告", L"Warning"};
inline const Message kTrafficOverwriteReadOnly{L"読み取り専用ファイルが存在します。上書きしてもよろしいですか？",
                                               L"This is read only file.May I update?", L"確認", L"Question", true};
inline const Message kTrafficAddDeclined{L"トラフィック・ファイルの追加を中止します。",
                                         L"Addtion of the traffic file will be discontinued.", L"警告", L"Warning"};
inline const Message kTrafficCopyFailed{
    L"トラフィック・ファイルのコピー中にエラーが発生しました。処理を中止します。",
    L"An error occured during copying the traffic file.\nRegistration of the traffic file is stopped.", L"エラー",
    L"Error"};
inline const Message kTrafficAdded{L"トラフィック・ファイルの追加が完了しました。",
                                   L"Addition of the traffic file was completed.", L"完了", L"Completed"};
inline const Message kTrafficRemoveQuestion{L"トラフィック・ファイルの削除を行ってもよろしいですか？",
                                            L"May I remove the traffic file?", L"確認", L"Question"};
inline const Message kTrafficDeleteReadOnly{L"読み取り専用ファイルが存在します。削除してもよろしいですか？",
                                            L"This is read only file.May I delete it?", L"確認", L"Question", true};
inline const Message kTrafficRemoveDeclined{L"トラフィック・ファイルの削除を中止します。",
                                            L"Removal of the traffic file will be discontinued.", L"警告", L"Warning"};
inline const Message kTrafficRemoved{L"トラフィック・ファイルの削除が完了しました。",
                                     L"Removal of the traffic file was completed.", L"完了", L"Completed"};
inline const Message kTrafficDeleteFailed{
    L"トラフィック・ファイルを削除できませんでした。処理を中止します。",
    L"The traffic file could not be deleted.\nRemoval of the traffic file is stopped.", L"エラー", L"Error", true};

// ---------------------------------------------------------------------------
// The facility data (FS2002 edition): each box once per action.

const Message& FacilityBox(FacilityAction action, FacilityMessage message);

}  // namespace ui

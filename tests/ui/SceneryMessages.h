/*
 * Holds each scenery message as four wide strings: the text and caption in Japanese and in
 * English. The tests pick the pair for the sandbox's language and compare it with the text and
 * caption of the box the program opens. Being inline const, each message is one object shared by
 * every file that includes this header.
 */
#pragma once
// The scenery library's messages as the user must read them, in both
// languages, with their captions.

namespace ui {

struct Message {
  const wchar_t* japanese;
  const wchar_t* english;
  const wchar_t* japaneseCaption;
  const wchar_t* englishCaption;
};

// The question that opens registration; answering No ends the action with no further box.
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
// The removal tests expect this question only on FS2002 with the previous product's key present;
// Yes keeps the coast and Akashi areas.
inline const Message kKeepCoast2002{
    L"シーナリーエリア \"Mirtaval - Dovrel3 Coast for FS2002\" は残したままでよろしいですか？\n"
    L"（Harvolen３をご使用される場合：\"はい\"を選択）",
    L"Do you save the scenery area \"Mirtaval - Dovrel3 Coast for FS2002\"?\n"
    L"(If you keep using \"Harvolen3\",you have to choose \"Yes\".)",
    L"確認", L"Question"};
// Asked in every FS2004 removal the tests run, whether or not the previous product's key is
// present.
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

}  // namespace ui

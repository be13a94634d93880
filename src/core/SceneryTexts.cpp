/*
 * Defines the scenery library's fixed message pairs: a Japanese and an English literal each,
 * between which the language flag chooses when the box is shown. Several carry one "%s" slot that
 * the caller fills with a path, a section name, or a file and its size. The store's stop messages
 * differ in what they promise: scenery.cfg unchanged, or possibly damaged with its earlier content
 * in scenery.MV_BAK.
 */
#include "SceneryTexts.h"

namespace texts {

// The first question of RunSceneryAction: only Yes lets it go on to the simulator guard.
const Bilingual kRegisterQuestion{u8"シーナリーライブラリの登録を行ってもよろしいですか？",
                                  "May I register the scenery library?"};
const Bilingual kRegisterCompleted{u8"シーナリーライブラリの登録が完了しました。",
                                   "Registering the scerery library was completed."};
const Bilingual kDeleteQuestion{u8"シーナリーライブラリの削除を行ってもよろしいですか？",
                                "May I delete the scenery from your scenery library?"};
const Bilingual kDeleteCompleted{u8"シーナリーライブラリの削除が完了しました。",
                                 "Deletion from the scenery library was completed."};
const Bilingual kSceneryCfgMissing{u8"scenery.cfg が存在しません。\n処理を中止します。",
                                   "There are no \"scenery.cfg\".\nThe process will be stopped."};
const Bilingual kSceneryCfgMissingCaption{u8"中止", "Error"};
const Bilingual kNoSceneryToRegister{u8"シーナリーライブラリに登録されるシーナリーはありませんでした。",
                                     "There are no scerery to register the scenery library."};
// The three keep questions are meant to be answered Yes to leave an area in place. A KeepQuestion
// reaches its text by address through its text field.
const Bilingual kKeepCoastFs2002{
    u8"シーナリーエリア \"Mirtaval - Dovrel3 Coast for FS2002\" は残したままでよろしいですか？\n"
    u8"（Harvolen３をご使用される場合：\"はい\"を選択）",
    "Do you save the scenery area \"Mirtaval - Dovrel3 Coast for FS2002\"?\n"
    "(If you keep using \"Harvolen3\",you have to choose \"Yes\".)"};
const Bilingual kKeepAfcad2{
    u8"シーナリーエリア \"Mirtaval - AFCAD2\" は残したままでよろしいですか？\n"
    u8"（本製品以外のHarvolenシリーズをご使用される場合：\"はい\"を選択）",
    "Do you save the scenery area \"Mirtaval - AFCAD2\"?\n"
    "(If you keep using other \"Harvolen\" series,you have to choose \"Yes\".)"};
const Bilingual kKeepCoastFs2004{
    u8"シーナリーエリア \"Mirtaval - Dovrel3 Coast for FS2004\" は残したままでよろしいですか？\n"
    u8"（Harvolen３をご使用される場合：\"はい\"を選択）",
    "Do you save the scenery area \"Mirtaval - Dovrel3 Coast for FS2004\"?\n"
    "(If you keep using \"Harvolen3\",you have to choose \"Yes\".)"};
const Bilingual kReadOnlyUpdate{u8"読み取り専用ファイルです。上書きしてもよろしいですか？\n%s",
                                "This is read only file.May I update?\n%s"};

const Bilingual kSceneryCfgUnreadable{u8"scenery.cfg を読み込めませんでした。\n処理を中止します。",
                                      "\"scenery.cfg\" could not be read.\nThe process will be stopped."};
// kSceneryCfgNotWritten promises an unchanged scenery.cfg, while kSceneryCfgMayBeDamaged points to
// scenery.MV_BAK instead. The one shown must match how far the write had gone.
const Bilingual kSceneryCfgNotWritten{
    u8"scenery.cfg に書き込めませんでした。処理を中止します。\n"
    u8"scenery.cfg は変更されていません。",
    "\"scenery.cfg\" could not be written. The process was stopped.\n"
    "\"scenery.cfg\" was not changed."};
const Bilingual kSceneryCfgMayBeDamaged{
    u8"scenery.cfg に書き込めませんでした。処理を中止します。\n"
    u8"scenery.cfg が壊れている可能性があります。変更前の内容は scenery.MV_BAK に保存されています。",
    "\"scenery.cfg\" could not be written. The process was stopped.\n"
    "\"scenery.cfg\" may be damaged. Its previous content is saved in \"scenery.MV_BAK\"."};
// Both Layer messages tell the user that scenery.cfg was not changed, so they fit only a stop made
// before anything is written. The slot takes the area's section name.
const Bilingual kLayerNotNumber{
    u8"scenery.cfg のエリア [%s] の Layer が数値ではありません。処理を中止します。\n"
    u8"scenery.cfg は変更されていません。",
    "The \"Layer\" of the area [%s] in \"scenery.cfg\" is not a number. The process was stopped.\n"
    "\"scenery.cfg\" was not changed."};
const Bilingual kLayerTooHigh{
    u8"scenery.cfg のエリア [%s] の Layer が大きすぎるため、その上にエリアを追加できません。処理を中止します。\n"
    u8"scenery.cfg は変更されていません。",
    "The \"Layer\" of the area [%s] in \"scenery.cfg\" is too high to add an area above it. The process was stopped.\n"
    "\"scenery.cfg\" was not changed."};
const Bilingual kBackupNotMade{
    u8"scenery.cfg のバックアップ（scenery.MV_BAK）を作成できませんでした。処理を中止します。\n"
    u8"scenery.cfg は変更されていません。",
    "The backup \"scenery.MV_BAK\" of \"scenery.cfg\" could not be made. The process will be stopped.\n"
    "\"scenery.cfg\" was not changed."};
// The stated limit of 67,108,864 bytes is 64 × 1,048,576. The text names a fixed number, so it
// must be changed together with the limit the store enforces.
const Bilingual kSceneryCfgTooLarge{
    u8"scenery.cfg が大きすぎるため、処理を中止します。\n"
    u8"このツールで扱える scenery.cfg は 67,108,864 バイト（64 MB）までです。\n"
    u8"scenery.cfg は変更されていません。\n"
    u8"ファイルとその大きさ（バイト）：\n%s",
    "\"scenery.cfg\" is too large. The process will be stopped.\n"
    "This tool works with a \"scenery.cfg\" of up to 67,108,864 bytes (64 MB).\n"
    "\"scenery.cfg\" was not changed.\n"
    "The file and its size in bytes:\n%s"};
// The slot takes the folder that could not be looked into, the case ExistsBgl reports as Failed.
const Bilingual kSceneryFolderUnreadable{
    u8"シーナリーのフォルダを確認できませんでした。処理を中止します。\n"
    u8"scenery.cfg は変更されていません。\n%s",
    "The scenery folder could not be looked into. The process will be stopped.\n"
    "\"scenery.cfg\" was not changed.\n%s"};

}  // namespace texts

/*
 * Defines the traffic-file message texts, each a Japanese UTF-8 literal with its English
 * counterpart; the add and remove operations hand them to the message boxes, which pick one by the
 * language chosen at start-up.
 */
#include "TrafficTexts.h"

namespace texts {

const Bilingual kTrafficAddQuestion{u8"トラフィック・ファイルの追加を行ってもよろしいですか？",
                                    "May I add the traffic file?"};

// Shown when the traffic product's registry key cannot be opened; adding stops before the target
// path is built.
const Bilingual kTrafficNotInstalled{
    u8"『ジャストフライト トラフィック』 がインストールされていません。処理を中止します。",
    "\"JustFlight Traffic\" haven't installed.\nProcessing will be discontinued."};

// The box fills the first "%s" with the target path as plain text, not through printf, so a "%" in
// the path stays as it is.
const Bilingual kTrafficOverwriteReadOnly{
    u8"読み取り専用ファイルが存在します。上書きしてもよろしいですか？\n%s",
    "This is read only file.May I update?\n%s"};

const Bilingual kTrafficAddDeclined{u8"トラフィック・ファイルの追加を中止します。",
                                    "Addtion of the traffic file will be discontinued."};

// Shown when copying the file from the program's Traffic folder onto the target fails.
const Bilingual kTrafficCopyFailed{
    u8"トラフィック・ファイルのコピー中にエラーが発生しました。処理を中止します。",
    "An error occured during copying the traffic file.\nRegistration of the traffic file is stopped."};

const Bilingual kTrafficAdded{u8"トラフィック・ファイルの追加が完了しました。",
                              "Addition of the traffic file was completed."};

const Bilingual kTrafficRemoveQuestion{u8"トラフィック・ファイルの削除を行ってもよろしいですか？",
                                       "May I remove the traffic file?"};

const Bilingual kTrafficDeleteReadOnly{
    u8"読み取り専用ファイルが存在します。削除してもよろしいですか？\n%s",
    "This is read only file.May I delete it?\n%s"};

const Bilingual kTrafficRemoveDeclined{u8"トラフィック・ファイルの削除を中止します。",
                                       "Removal of the traffic file will be discontinued."};

const Bilingual kTrafficRemoved{u8"トラフィック・ファイルの削除が完了しました。",
                                "Removal of the traffic file was completed."};

// Shown only when the target existed before the deletion and still exists after it.
const Bilingual kTrafficDeleteFailed{
    u8"トラフィック・ファイルを削除できませんでした。処理を中止します。\n%s",
    "The traffic file could not be deleted.\nRemoval of the traffic file is stopped.\n%s"};

}  // namespace texts

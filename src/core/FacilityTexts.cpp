/*
 * Defines the Japanese and English texts of the facility-data register and restore actions. These
 * are the verbs for the airport dialog's prompt, the six boxes of each action and the completion
 * caption.
 */
#include "FacilityTexts.h"

namespace texts {

// The verb is copied into a ten-byte field; "registers" with its terminator fills it exactly, so a
// longer verb would be cut.
const Bilingual kFacilityRegisterVerb{u8"登録", "registers"};
const Bilingual kFacilityRestoreVerb{u8"復元", "restores"};

// The initialisers follow FacilityMessages' field order: question, noData, notFound, backupError,
// startError, completion. Reordering either one swaps which box shows which text.
const FacilityMessages kFacilityRegister{
    {u8"ファシリティ・データの登録を行ってもよろしいですか？", "May I register the AFCAD file?"},
    {u8"登録されるファシリティ・データはありませんでした。", "There are no registered AFCAD file."},
    {u8"japanafd.bglが見つかりません。ファシリティ・データの登録を中止します。",
     "\"Japanafd.bgl\"dose not found.\nRegistration of the AFCAD file is stopped."},
    {u8"japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの登録を中止します。",
     "An error occured during copying \"japanafd.bgl\" file.\nRegistration of the AFCAD file is stopped."},
    {u8"ファシリティ・データの登録中にエラーが発生しました。", "An error occured during registering the AFCAD file."},
    {u8"ファシリティ・データの登録が完了しました。", "Registration of the AFCAD file was completed."},
};

const FacilityMessages kFacilityRestore{
    {u8"ファシリティ・データの復元を行ってもよろしいですか？", "May I restore the AFCAD file?"},
    {u8"復元されるファシリティ・データはありませんでした。", "There was no restored AFCAD file."},
    {u8"japanafd.bglが見つかりません。ファシリティ・データの復元を中止します。",
     "\"Japanafd.bgl\"dose not found.\nRestoring the AFCAD file is stopped."},
    {u8"japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの復元を中止します。",
     "An error occured during copying \"japanafd.bgl\" file.\nRestoring the AFCAD file is stopped."},
    {u8"ファシリティ・データの復元中にエラーが発生しました。", "An error occured during restoring the AFCAD file."},
    {u8"ファシリティ・データの復元が完了しました。", "Restoring the AFCAD file was completed."},
};

// This caption is used only for the facility actions' completion box.
const Bilingual kFacilityCompletionCaption{u8"確認", "Completed"};

}  // namespace texts

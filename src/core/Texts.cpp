/*
 * Maps each box kind to its Windows MessageBox style and its standard caption, and defines the
 * general message pairs that belong to no single feature. BoxStyle combines an icon with a button
 * set, while StandardCaption gives all three warning kinds one caption. Both switches end with an
 * error fallback, reached only by a value outside the enum.
 */
#include "Texts.h"

namespace {
// The icon values occupy bits 4 to 6 and the button values the low bits, so OR combines them
// without overlap.
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kYesNo = 0x04;
constexpr unsigned kRetryCancel = 0x05;

const Bilingual kCaptionError{u8"エラー", "Error"};
const Bilingual kCaptionWarning{u8"警告", "Warning"};
const Bilingual kCaptionQuestion{u8"確認", "Question"};
const Bilingual kCaptionCompletion{u8"完了", "Completed"};
}  // namespace

unsigned BoxStyle(BoxKind kind) {
  switch (kind) {
    case BoxKind::Error: return kIconError;
    case BoxKind::Warning: return kIconWarning;
    // A question gets 0x20 | 0x04 = 0x24. Kinds without a button value keep 0 in the low bits,
    // which is a plain OK box.
    case BoxKind::Question: return kIconQuestion | kYesNo;
    case BoxKind::Completion: return kIconInformation;
    // 0x30 | 0x05 = 0x35 gives the warning icon with Retry and Cancel. SimulatorClosed compares
    // the answer to kAnswerRetry.
    case BoxKind::WarningRetry: return kIconWarning | kRetryCancel;
    case BoxKind::WarningYesNo: return kIconWarning | kYesNo;
  }
  return kIconError;
}

const Bilingual& StandardCaption(BoxKind kind) {
  switch (kind) {
    case BoxKind::Error: return kCaptionError;
    // The three warning kinds share one caption; the icon and buttons from BoxStyle tell them
    // apart.
    case BoxKind::Warning:
    case BoxKind::WarningRetry:
    case BoxKind::WarningYesNo: return kCaptionWarning;
    case BoxKind::Question: return kCaptionQuestion;
    case BoxKind::Completion: return kCaptionCompletion;
  }
  return kCaptionError;
}

namespace texts {

const Bilingual kSecondInstance{u8"複数起動することは出来ません。",
                                "It cannot run plural programs on same time."};

const Bilingual kAddonNotFound{
    u8"アドオンソフトのインストール先が見つかりません。大変恐れ入りますが処理を中止します。",
    "Installation place of the add-on software dose not found.\nThe process will be stopped."};

const Bilingual kBusyNoExit{u8"各種設定処理中のため終了することは出来ません。",
                            "You can't finish the program because under processing."};

// The simulator named as the edition knows it, so that a user who runs both
// editions knows which one to close.
const Bilingual kSimulatorRunningFs2002{
    u8"Flight Simulator 2002 が起動しています。\n"
    u8"Flight Simulator 2002 を終了してから［再試行］を押してください。\n"
    u8"［キャンセル］を押すと処理を中止します。",
    "Flight Simulator 2002 is running.\n"
    "Please exit Flight Simulator 2002, then press \"Retry\".\n"
    "Press \"Cancel\" to stop the process."};

// Fits SimulatorClosed, which looks again on Retry and stops on any other answer, just as the text
// tells the user.
const Bilingual kSimulatorRunningFs2004{
    u8"Flight Simulator 2004 が起動しています。\n"
    u8"Flight Simulator 2004 を終了してから［再試行］を押してください。\n"
    u8"［キャンセル］を押すと処理を中止します。",
    "Flight Simulator 2004 is running.\n"
    "Please exit Flight Simulator 2004, then press \"Retry\".\n"
    "Press \"Cancel\" to stop the process."};

// 259 is Windows' 260-character path limit less the terminating null. A slot argument over 300
// characters is shown as its head and tail around an ellipsis.
const Bilingual kPathTooLong{u8"パスが長すぎます（259文字まで）。処理を中止します。\n%s",
                             "The path is too long (259 characters at most).\nThe process will be stopped.\n%s"};

const Bilingual kFolderOutsideCodePage{
    u8"フォルダのパスにこのシステムでは使えない文字が含まれています。処理を中止します。\n%s",
    "The folder path holds characters that this system cannot use in a path.\nThe process will be stopped.\n%s"};

// The action stopped where it was; every file the tool writes is replaced in
// one step, and scenery.cfg is backed up before it is changed.
const Bilingual kOutOfMemory{
    u8"メモリが不足したため、処理を中止しました。\n"
    u8"ファイルは処理前のままか、すべて書き終えた状態のどちらかで、書きかけのファイルはありません。\n"
    u8"scenery.cfg を変更していた場合、変更前の内容は scenery.MV_BAK に保存されています。",
    "There was not enough memory. The process was stopped before it finished.\n"
    "Each file is either as it was or completely written; no file is left half-written.\n"
    "If \"scenery.cfg\" was changed, its previous content is in \"scenery.MV_BAK\"."};

// Makes the same promise about files and scenery.MV_BAK as kOutOfMemory, so the two texts must
// change together.
const Bilingual kUnexpectedError{
    u8"予期しないエラーが発生したため、処理を中止しました。\n"
    u8"ファイルは処理前のままか、すべて書き終えた状態のどちらかで、書きかけのファイルはありません。\n"
    u8"scenery.cfg を変更していた場合、変更前の内容は scenery.MV_BAK に保存されています。",
    "An unexpected error occurred. The process was stopped before it finished.\n"
    "Each file is either as it was or completely written; no file is left half-written.\n"
    "If \"scenery.cfg\" was changed, its previous content is in \"scenery.MV_BAK\"."};

// The folder browser's title, one per edition.
const Bilingual kBrowseTitleFs2002{u8"FS2002のインストール先フォルダを選択して下さい。",
                                   "Please set up an installation place of FS2002."};
const Bilingual kBrowseTitleFs2004{u8"FS2004 翼の創世紀のインストール先フォルダを選択して下さい。",
                                   "Please set up an installation place of FS2004."};

}  // namespace texts

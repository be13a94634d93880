/*
 * Pins each listed message-box kind to its style bits and standard caption, and each shell text to
 * its exact Japanese and English bytes. Both tests walk a constant table and check each row
 * through BoxStyle, StandardCaption and Bilingual::Pick, where Pick(true) yields the Japanese text
 * and Pick(false) the English.
 */
#include "Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BoxCase {
  BoxKind kind;
  // The value BoxStyle must return: icon bits ORed with button bits, so Question is 0x20 | 4 =
  // 0x24 and WarningRetry is 0x30 | 5 = 0x35.
  unsigned style;
  // A UTF-8 literal compared by content, so Pick(true) must match it byte for byte.
  const char* japaneseCaption;
  const char* englishCaption;
};

// The styles carry no flag beyond icon and buttons: no help, default button or
// modality. MB_ICONERROR 0x10, MB_ICONQUESTION 0x20, MB_ICONWARNING 0x30,
// MB_ICONINFORMATION 0x40, MB_OK 0, MB_YESNO 4 (the Windows side checks these
// against <windows.h>).
const BoxCase kBoxCases[] = {
    {BoxKind::Error, 0x10, u8"エラー", "Error"},
    {BoxKind::Warning, 0x30, u8"警告", "Warning"},
    {BoxKind::Question, 0x24, u8"確認", "Question"},
    {BoxKind::Completion, 0x40, u8"完了", "Completed"},
    // MB_ICONWARNING | MB_RETRYCANCEL: the simulator-running warning.
    {BoxKind::WarningRetry, 0x35, u8"警告", "Warning"},
};

// StandardCaption is called once per language; EXPECT_STREQ compares the C strings' contents, so
// the caption may live anywhere as long as its bytes match.
TEST(MessageBoxKinds, StyleAndCaptionOfEachKind) {
  for (const auto& c : kBoxCases) {
    EXPECT_EQ(BoxStyle(c.kind), c.style);
    EXPECT_STREQ(StandardCaption(c.kind).Pick(true), c.japaneseCaption);
    EXPECT_STREQ(StandardCaption(c.kind).Pick(false), c.englishCaption);
  }
}

// The shell's texts, byte for byte in both languages: the users read them,
// and the end-to-end tests find the boxes by them.
struct TextCase {
  const char* name;
  // A reference that binds the row to the named object itself, so the check reads that constant
  // rather than a copy of its text.
  const Bilingual& text;
  const char* japanese;
  const char* english;
};

// Texts holding %s are checked as format strings, placeholder included; the path that fills them
// is not part of the expected bytes.
const TextCase kTextCases[] = {
    {"SecondInstance", texts::kSecondInstance, u8"複数起動することは出来ません。",
     "It cannot run plural programs on same time."},
    {"AddonNotFound", texts::kAddonNotFound,
     u8"アドオンソフトのインストール先が見つかりません。大変恐れ入りますが処理を中止します。",
     "Installation place of the add-on software dose not found.\nThe process will be stopped."},
    {"BusyNoExit", texts::kBusyNoExit, u8"各種設定処理中のため終了することは出来ません。",
     "You can't finish the program because under processing."},
    {"PathTooLong", texts::kPathTooLong, u8"パスが長すぎます（259文字まで）。処理を中止します。\n%s",
     "The path is too long (259 characters at most).\nThe process will be stopped.\n%s"},
    {"FolderOutsideCodePage", texts::kFolderOutsideCodePage,
     u8"フォルダのパスにこのシステムでは使えない文字が含まれています。処理を中止します。\n%s",
     "The folder path holds characters that this system cannot use in a path.\nThe process will be stopped.\n%s"},
    {"OutOfMemory", texts::kOutOfMemory,
     u8"メモリが不足したため、処理を中止しました。\n"
     u8"ファイルは処理前のままか、すべて書き終えた状態のどちらかで、書きかけのファイルはありません。\n"
     u8"scenery.cfg を変更していた場合、変更前の内容は scenery.MV_BAK に保存されています。",
     "There was not enough memory. The process was stopped before it finished.\n"
     "Each file is either as it was or completely written; no file is left half-written.\n"
     "If \"scenery.cfg\" was changed, its previous content is in \"scenery.MV_BAK\"."},
    {"UnexpectedError", texts::kUnexpectedError,
     u8"予期しないエラーが発生したため、処理を中止しました。\n"
     u8"ファイルは処理前のままか、すべて書き終えた状態のどちらかで、書きかけのファイルはありません。\n"
     u8"scenery.cfg を変更していた場合、変更前の内容は scenery.MV_BAK に保存されています。",
     "An unexpected error occurred. The process was stopped before it finished.\n"
     "Each file is either as it was or completely written; no file is left half-written.\n"
     "If \"scenery.cfg\" was changed, its previous content is in \"scenery.MV_BAK\"."},
    {"BrowseTitleFs2002", texts::kBrowseTitleFs2002, u8"FS2002のインストール先フォルダを選択して下さい。",
     "Please set up an installation place of FS2002."},
    {"BrowseTitleFs2004", texts::kBrowseTitleFs2004,
     u8"FS2004 翼の創世紀のインストール先フォルダを選択して下さい。",
     "Please set up an installation place of FS2004."},
};

// Each failure is tagged with the row's name, since the long texts alone would not say which
// constant broke.
TEST(ShellTexts, EachTextInBothLanguages) {
  for (const auto& c : kTextCases) {
    EXPECT_STREQ(c.text.Pick(true), c.japanese) << c.name;
    EXPECT_STREQ(c.text.Pick(false), c.english) << c.name;
  }
}

}  // namespace

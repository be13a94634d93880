#include "Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BoxCase {
  BoxKind kind;
  unsigned style;
  const char* japaneseCaption;
  const char* englishCaption;
};

// The styles carry no flag beyond icon and buttons: no help, default button or modality.
const BoxCase kBoxCases[] = {
    {BoxKind::Error, 0x10, u8"エラー", "Error"},
    {BoxKind::Warning, 0x30, u8"警告", "Warning"},
    {BoxKind::Question, 0x24, u8"確認", "Question"},
    {BoxKind::Completion, 0x40, u8"完了", "Completed"},
    // MB_ICONWARNING | MB_RETRYCANCEL: the simulator-running warning.
    {BoxKind::WarningRetry, 0x35, u8"警告", "Warning"},
};

TEST(MessageBoxKinds, StyleAndCaptionOfEachKind) {
  for (const auto& c : kBoxCases) {
    EXPECT_EQ(BoxStyle(c.kind), c.style);
    EXPECT_STREQ(StandardCaption(c.kind).Pick(true), c.japaneseCaption);
    EXPECT_STREQ(StandardCaption(c.kind).Pick(false), c.englishCaption);
  }
}

TEST(Bilingual, PicksByLanguageFlag) {
  EXPECT_STREQ(texts::kBusyNoExit.Pick(true), u8"各種設定処理中のため終了することは出来ません。");
  EXPECT_STREQ(texts::kBusyNoExit.Pick(false), "You can't finish the program because under processing.");
}

}  // namespace

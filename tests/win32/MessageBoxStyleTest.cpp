// The core names the four kinds of box without <windows.h>; their styles and
// the answer that lets an action go on must be the Windows values.
#include <windows.h>

#include <gtest/gtest.h>

#include "Texts.h"

TEST(MessageBoxStyle, EachKindIsItsIconWithItsButtons) {
  EXPECT_EQ(BoxStyle(BoxKind::Error), static_cast<unsigned>(MB_ICONERROR | MB_OK));
  EXPECT_EQ(BoxStyle(BoxKind::Warning), static_cast<unsigned>(MB_ICONWARNING | MB_OK));
  EXPECT_EQ(BoxStyle(BoxKind::Question), static_cast<unsigned>(MB_ICONQUESTION | MB_YESNO));
  EXPECT_EQ(BoxStyle(BoxKind::Completion), static_cast<unsigned>(MB_ICONINFORMATION | MB_OK));
  EXPECT_EQ(BoxStyle(BoxKind::WarningYesNo), static_cast<unsigned>(MB_ICONWARNING | MB_YESNO));
  EXPECT_EQ(kAnswerYes, IDYES);
}

// Window texts (UTF-8) and path texts (the system code page) are distinct
// types: the compiler refuses one where the other belongs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "Texts.h"

namespace {

// A path is no window text, not even as a C string...
static_assert(!std::is_convertible_v<std::string, Utf8Text>);
static_assert(!std::is_convertible_v<std::string_view, Utf8Text>);
static_assert(!std::is_convertible_v<const char*, Utf8Text>);
// ...and a window text is no path.
static_assert(!std::is_convertible_v<Utf8Text, std::string>);
static_assert(!std::is_convertible_v<Utf8Text, std::string_view>);
// A literal is a window text as it stands.
static_assert(std::is_convertible_v<const char (&)[6], Utf8Text>);

TEST(Utf8Text, PickGivesTheLanguagesLiteral) {
  const Bilingual text{u8"確認", "Question"};
  EXPECT_STREQ(text.Pick(true).c_str(), u8"確認");
  EXPECT_STREQ(text.Pick(false).c_str(), "Question");
  constexpr Utf8Text literal("Exit");
  EXPECT_EQ(std::string_view(literal.c_str()), "Exit");
}

}  // namespace

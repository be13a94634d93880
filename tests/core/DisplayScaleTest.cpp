#include "DisplayScale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
  int value, dpi, expected;
};

// Values of the layout tables at the common display scales: 100 %, 125 %,
// 150 % and 200 %, with the halves and quarters that rounding must get right.
const ScaleCase kCases[] = {
    // At 96 DPI every value is the table's own.
    {520, 96, 520}, {222, 96, 222}, {-12, 96, -12}, {0, 96, 0}, {1, 96, 1},
    // 150 %: the main window's client area is 780 x 333.
    {520, 144, 780}, {222, 144, 333}, {-12, 144, -18}, {12, 144, 18},
    {25, 144, 38},   // 37.5: a half goes up
    {385, 144, 578}, // 577.5
    {-25, 144, -38}, // a negative half goes down, as its positive does up
    // 125 %.
    {222, 120, 278},  // 277.5
    {-12, 120, -15}, {12, 120, 15},
    {17, 120, 21},    // 21.25 goes down
    {33, 120, 41},    // 41.25
    {137, 120, 171},  // the airport list: room for ten rows of 15
    {2, 120, 3},      // 2.5
    {-2, 120, -3},
    {692, 120, 865},
    // 200 %.
    {520, 192, 1040}, {-12, 192, -24}, {313, 192, 626},
    // Below 96, and odd values seen on real systems (175 %, 168 DPI).
    {1, 72, 1},       // 0.75
    {222, 168, 389},  // 388.5
    // No display has these: taken as 96.
    {520, 0, 520}, {-12, -144, -12},
};

TEST(ScaleToDpi, ScalesByDpiOver96RoundedToNearest) {
  for (const auto& c : kCases)
    EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi << " dpi";
  // The product is taken in 64 bits.
  EXPECT_EQ(ScaleToDpi(1000000000, 144), 1500000000);
}

TEST(ScaleToDpi, BoundsScaleEachValueOnItsOwn) {
  // The edit field in its group box at 125 %: left 20, top 30, but the width
  // of 385 is 481.25 and the height of 20 exactly 25.
  const TScaledBounds edit = ScaleToDpi(TScaledBounds{16, 24, 385, 20}, 120);
  EXPECT_EQ(edit.left, 20);
  EXPECT_EQ(edit.top, 30);
  EXPECT_EQ(edit.width, 481);
  EXPECT_EQ(edit.height, 25);
  const TScaledBounds exit = ScaleToDpi(TScaledBounds{408, 176, 97, 33}, 144);
  EXPECT_EQ(exit.left, 612);
  EXPECT_EQ(exit.top, 264);
  EXPECT_EQ(exit.width, 146);  // 145.5
  EXPECT_EQ(exit.height, 50);  // 49.5
}

}  // namespace

#pragma once
// The layout tables give pixels at 96 dots per inch, the display scale of
// 100 %. At another scale every table value (a position, a size, the font
// height, a list row, a check box picture) is that value times dpi / 96,
// rounded to the nearest pixel, so that a window keeps its proportions.

// Dots per inch at which the tables hold exactly.
constexpr int kDesignDpi = 96;

// `value` * `dpi` / 96, rounded to the nearest whole number, halves away
// from zero (so that -12 and 12 scale alike). A `dpi` of zero or less, which
// no display has, counts as 96.
int ScaleToDpi(int value, int dpi);

// A rectangle of a layout table: left, top, width and height, each scaled on
// its own, as the table gives them.
struct TScaledBounds {
  int left, top, width, height;
};
TScaledBounds ScaleToDpi(const TScaledBounds& bounds, int dpi);

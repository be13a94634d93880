/*
 * Scales layout values to a display's dots per inch.
 */
#include "DisplayScale.h"

#include <cstdint>

int ScaleToDpi(int value, int dpi) {
  if (dpi <= 0) dpi = kDesignDpi;
  // The 64-bit product cannot overflow. For example, 13 at 144 dpi gives 1872 + 48 = 1920 and 1920
  // / 96 = 20, while -13 gives -20.
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

TScaledBounds ScaleToDpi(const TScaledBounds& bounds, int dpi) {
  return {ScaleToDpi(bounds.left, dpi), ScaleToDpi(bounds.top, dpi), ScaleToDpi(bounds.width, dpi),
          ScaleToDpi(bounds.height, dpi)};
}

#include "host/gui/dialog_units.h"

#include <cstdint>

namespace host::gui {
namespace {

// MulDiv: the product divided, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const int64_t product = static_cast<int64_t>(value) * numerator;
  const int64_t half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

const char kBaseUnitAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

BaseUnits BaseUnitsOf(int alphabetWidth, int height) {
  return BaseUnits{(alphabetWidth / 26 + 1) / 2, height};
}

PixelRect ToPixels(int x, int y, int cx, int cy, BaseUnits units) {
  return PixelRect{MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(cx, units.x, 4),
                   MulDiv(cy, units.y, 8)};
}

}  // namespace host::gui

// Dialog units to pixels as the Windows dialog manager converts a template:
// a horizontal unit is a quarter of the dialog font's average character
// width, a vertical unit an eighth of its height.
#ifndef HOST_GUI_DIALOG_UNITS_H_
#define HOST_GUI_DIALOG_UNITS_H_

namespace host::gui {

struct BaseUnits {
  int x = 0;  // average character width, pixels
  int y = 0;  // character height, pixels
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The base units of a font from the width of the 52 letters "A".."Z",
// "a".."z" set in it and its height, rounded as Windows rounds them.
BaseUnits BaseUnitsOf(int alphabetWidth, int height);

// The letters whose width BaseUnitsOf wants.
extern const char kBaseUnitAlphabet[];

// Each of the four values converted on its own, as the dialog manager does.
PixelRect ToPixels(int x, int y, int cx, int cy, BaseUnits units);

}  // namespace host::gui

#endif  // HOST_GUI_DIALOG_UNITS_H_

// Template 101 as plain data, for tests that hold a real dialog against it
// (the template's own header speaks the UI stand-in's types, which never
// meet <windows.h> in one file).
#ifndef TESTS_HOST_GUI_DIALOG_101_H_
#define TESTS_HOST_GUI_DIALOG_101_H_

#include <string>
#include <vector>

namespace gui_test {

struct TemplateControl {
  int id;  // -1 for controls without one
  std::string text;
  int x, y, cx, cy;  // dialog units
  std::string windowClass;
  unsigned long style;
};

struct TemplateDialog {
  std::string caption;
  std::string fontName;
  int fontPoints;
  int cx, cy;
  std::vector<TemplateControl> controls;  // template order
};

TemplateDialog Dialog101();

}  // namespace gui_test

#endif  // TESTS_HOST_GUI_DIALOG_101_H_

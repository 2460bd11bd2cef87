/*
 * Copies the plugin's dialog template into owned strings and vectors, one TemplateControl per
 * template entry in the same order.
 */
#include "tests/host/gui/dialog_101.h"

#include "plugin/resources/dialog_templates.h"

namespace gui_test {

TemplateDialog Dialog101() {
  const ui::DialogTemplate& t = resources::VeriluneDialogTemplate();
  TemplateDialog dialog{t.caption, t.fontName, t.fontPoints, t.cx, t.cy, {}};
  for (std::size_t i = 0; i < t.controlCount; ++i) {
    const ui::ControlTemplate& c = t.controls[i];
    // A null control text becomes empty, as std::string cannot be built from null.
    dialog.controls.push_back(
        {c.id, c.text != nullptr ? c.text : "", c.x, c.y, c.cx, c.cy, c.windowClass, c.style});
  }
  return dialog;
}

}  // namespace gui_test

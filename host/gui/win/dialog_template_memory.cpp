/*
 * Serialises a VuiDialog into the extended dialog template as a stream of 16-bit words: the dialog
 * header, a font block only when a font is named, then one item per control. Finish packs the
 * words into DWORDs, so the returned buffer itself starts on a DWORD boundary.
 */
#include "host/gui/win/dialog_template_memory.h"

#include <cstring>
#include <string>

#include "host/gui/win/wide_text.h"

namespace host::gui {
namespace {

// Writes the template field by field; sizes and alignment are those of
// DLGTEMPLATEEX and DLGITEMTEMPLATEEX.
class TemplateWriter {
 public:
  void Word(WORD value) { bytes_.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  // The int goes through short so that negative coordinates keep their two's-complement bits; for
  // example, -1 is written as 0xFFFF.
  void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
  void Text(const char* utf8) {
    for (wchar_t c : Wide(utf8 != nullptr ? utf8 : "")) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignDword() {
    // bytes_ counts words, so an odd count means the next field would start halfway into a DWORD.
    if (bytes_.size() % 2 != 0) Word(0);
  }
  std::vector<DWORD> Finish() {
    AlignDword();
    std::vector<DWORD> out(bytes_.size() / 2);
    std::memcpy(out.data(), bytes_.data(), bytes_.size() * sizeof(WORD));
    return out;
  }

 private:
  std::vector<WORD> bytes_;
};

}  // namespace

std::vector<DWORD> BuildDialogTemplate(const VuiDialog& dialog) {
  const bool hasFont = dialog.fontName != nullptr && dialog.fontName[0] != '\0';
  // DS_SETFONT is set only when a font name is given, because the font fields below are written
  // only in that case.
  DWORD style = dialog.style & ~static_cast<DWORD>(WS_VISIBLE);
  if (hasFont) style |= DS_SETFONT;
  TemplateWriter w;
  w.Word(1);       // dlgVer
  w.Word(0xFFFF);  // signature: the extended form
  w.Dword(0);      // helpID
  w.Dword(0);      // exStyle
  w.Dword(style);
  w.Word(static_cast<WORD>(dialog.controlCount));
  w.Short(0);
  w.Short(0);
  w.Short(dialog.cx);
  w.Short(dialog.cy);
  w.Word(0);  // no menu
  w.Word(0);  // the standard dialog class
  w.Text(dialog.caption);
  if (hasFont) {
    w.Word(static_cast<WORD>(dialog.fontPoints));
    w.Word(FW_NORMAL);
    w.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
    w.Text(dialog.fontName);
  }
  for (int32_t i = 0; i < dialog.controlCount; ++i) {
    const VuiControl& c = dialog.controls[i];
    // Each control item must start on a DWORD boundary, and the caption, the font name or the
    // previous item's texts can leave the stream one word short of one.
    w.AlignDword();
    w.Dword(0);  // helpID
    w.Dword(0);  // exStyle
    w.Dword(c.style);
    w.Short(c.x);
    w.Short(c.y);
    w.Short(c.cx);
    w.Short(c.cy);
    w.Dword(static_cast<DWORD>(c.id));
    w.Text(c.windowClass);
    w.Text(c.text);
    w.Word(0);  // no creation data
  }
  return w.Finish();
}

}  // namespace host::gui

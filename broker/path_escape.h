// Path forms the Windows file functions resolve differently from the text the
// allowlists compare: a check must hold for what the system will open.
#ifndef BROKER_PATH_ESCAPE_H_
#define BROKER_PATH_ESCAPE_H_

#include <cstddef>
#include <string_view>

namespace broker {

// A backslash-separated component made only of dots and spaces with two dots
// or more. Win32 strips trailing dots and spaces from components, so ".. " and
// "..  ." climb like "..", and "..." is not a name to rely on either.
bool HasDotDotForm(std::u16string_view text);

// The separators the text starts with. NormalizePath drops them, but they
// decide between a drive, a root-relative and a UNC path.
size_t LeadingSeparators(std::u16string_view text);

// A component naming a DOS device (CON, PRN, AUX, NUL, COM1-9, LPT1-9, the
// superscript COM and LPT forms, CONIN$, CONOUT$), also with an extension or
// trailing spaces: "nul.pdf" and "com1 .png" open the device, not a file.
// Expects lower-cased, backslash-separated text.
bool HasDeviceComponent(std::u16string_view lowerText);

}  // namespace broker

#endif  // BROKER_PATH_ESCAPE_H_

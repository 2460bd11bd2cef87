// The controls of the Verilune dialog (template 101) that the host's front
// ends work from outside, by the ids the template gives them.
#ifndef HOST_VERILUNE_DIALOG_CONTROLS_H_
#define HOST_VERILUNE_DIALOG_CONTROLS_H_

#include <cstdint>

namespace host {

inline constexpr int32_t kRadioFile = 102;
inline constexpr int32_t kRadioFolder = 103;
inline constexpr int32_t kEditFile = 104;
inline constexpr int32_t kEditFolder = 106;
inline constexpr int32_t kCheckSubfolders = 108;
inline constexpr int32_t kButtonRun = 109;
inline constexpr int32_t kRadioCurrentPdf = 110;
inline constexpr int32_t kCheckOpenCsv = 111;
inline constexpr int32_t kCheckShowInAlert = 112;
inline constexpr int32_t kProgress = 114;
inline constexpr int32_t kStatusLine = 115;

}  // namespace host

#endif  // HOST_VERILUNE_DIALOG_CONTROLS_H_

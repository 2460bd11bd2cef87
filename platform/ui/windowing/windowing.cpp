// The shared windowing library: one driver and one window numbering for the
// whole process, whichever module calls.
#include <atomic>

#include "platform/ui/ui_driver.h"

namespace {

// Modules run their UI on the host's main thread; the driver is installed
// before any module shows anything and removed after.
VuiDriver gDriver = {};
bool gInstalled = false;
std::atomic<uint64_t> gNextWindow{0x10000};

template <typename Fn>
bool Has(Fn VuiDriver::*entry) {
  return gInstalled && gDriver.*entry != nullptr;
}

}  // namespace

extern "C" {

VUI_API void VuiInstallDriver(const VuiDriver* driver) {
  gDriver = VuiDriver{};
  gInstalled = driver != nullptr;
  if (!gInstalled) return;
  // A driver built against an older, shorter record leaves the rest empty.
  const uint32_t size = driver->size < sizeof(VuiDriver) ? driver->size : sizeof(VuiDriver);
  const auto* from = reinterpret_cast<const unsigned char*>(driver);
  auto* to = reinterpret_cast<unsigned char*>(&gDriver);
  for (uint32_t i = 0; i < size; ++i) to[i] = from[i];
  gDriver.size = size;
}

VUI_API int32_t VuiHasDriver(void) {
  return gInstalled ? 1 : 0;
}

VUI_API uint64_t VuiNewWindow(void) {
  return gNextWindow.fetch_add(1);
}

VUI_API void VuiBeginModal(const VuiDialog* dialog) {
  if (Has(&VuiDriver::BeginModal)) gDriver.BeginModal(gDriver.context, dialog);
}

VUI_API int32_t VuiNextInput(const VuiDialog* dialog, VuiInput* input) {
  if (input == nullptr || !Has(&VuiDriver::NextInput)) return 0;
  *input = VuiInput{};
  return gDriver.NextInput(gDriver.context, dialog, input);
}

VUI_API int32_t VuiPollInput(const VuiDialog* dialog, VuiInput* input) {
  if (input == nullptr || !Has(&VuiDriver::PollInput)) return 0;
  *input = VuiInput{};
  return gDriver.PollInput(gDriver.context, dialog, input);
}

VUI_API void VuiEndModal(const VuiDialog* dialog, int32_t result) {
  if (Has(&VuiDriver::EndModal)) gDriver.EndModal(gDriver.context, dialog, result);
}

VUI_API void VuiControlChanged(const VuiDialog* dialog, const VuiControl* control) {
  if (Has(&VuiDriver::ControlChanged)) gDriver.ControlChanged(gDriver.context, dialog, control);
}

VUI_API void VuiShowTip(const VuiDialog* dialog, const VuiControl* control, const char* tip) {
  if (Has(&VuiDriver::ShowTip)) gDriver.ShowTip(gDriver.context, dialog, control, tip);
}

VUI_API int32_t VuiShowMessageBox(const VuiMessageBox* box) {
  if (box == nullptr || !Has(&VuiDriver::ShowMessageBox)) return 0;
  return gDriver.ShowMessageBox(gDriver.context, box);
}

VUI_API int32_t VuiPick(const VuiPicker* picker, VuiPickResult* result) {
  if (picker == nullptr || result == nullptr || !Has(&VuiDriver::Pick)) return VuiPickCancel;
  *result = VuiPickResult{};
  const int32_t answer = gDriver.Pick(gDriver.context, picker, result);
  if (answer == VuiPickOk && result->count > 0 && result->paths == nullptr) return VuiPickFail;
  return answer;
}

}  // extern "C"

// A UI driver object installed for as long as it lives. The driver's callbacks
// are the static functions of a `Calls` type, named as the table's fields;
// DriverTable fills the table from them in this one place.
//
//   struct MyDriver::Calls { static int32_t NextInput(void* context, ...); ... };
//   MyDriver::MyDriver() : installation_(ui::DriverTable<Calls>(this)) {}
//
// Installations nest: the table one displaced comes back when it ends. Header
// only, so that no C++ crosses the windowing library: the installations known
// are those of the module that includes this.
#ifndef PLATFORM_UI_DRIVER_INSTALLATION_H_
#define PLATFORM_UI_DRIVER_INSTALLATION_H_

#include "platform/ui/ui_driver.h"

namespace ui {

// The table of `Calls`'s callbacks for `context`. A callback `Calls` lacks
// stays empty, which the windowing library answers as it does without a driver.
template <typename Calls>
VuiDriver DriverTable(void* context) {
  // An incomplete `Calls` would silently install nothing.
  static_assert(sizeof(Calls) > 0);
  VuiDriver table{};
  table.size = sizeof(table);
  table.context = context;
  if constexpr (requires { &Calls::BeginModal; }) table.BeginModal = &Calls::BeginModal;
  if constexpr (requires { &Calls::NextInput; }) table.NextInput = &Calls::NextInput;
  if constexpr (requires { &Calls::PollInput; }) table.PollInput = &Calls::PollInput;
  if constexpr (requires { &Calls::EndModal; }) table.EndModal = &Calls::EndModal;
  if constexpr (requires { &Calls::ControlChanged; }) table.ControlChanged = &Calls::ControlChanged;
  if constexpr (requires { &Calls::ShowTip; }) table.ShowTip = &Calls::ShowTip;
  if constexpr (requires { &Calls::ShowMessageBox; }) table.ShowMessageBox = &Calls::ShowMessageBox;
  if constexpr (requires { &Calls::Pick; }) table.Pick = &Calls::Pick;
  return table;
}

class DriverInstallation {
 public:
  explicit DriverInstallation(const VuiDriver& table) : table_(table), displaced_(innermost_) {
    innermost_ = this;
    VuiInstallDriver(&table_);
  }

  ~DriverInstallation() {
    if (innermost_ == this) {
      innermost_ = displaced_;
      VuiInstallDriver(displaced_ != nullptr ? &displaced_->table_ : nullptr);
      return;
    }
    // Ended before one installed after it: that one displaces what this did.
    for (DriverInstallation* later = innermost_; later != nullptr; later = later->displaced_) {
      if (later->displaced_ == this) {
        later->displaced_ = displaced_;
        return;
      }
    }
  }

  DriverInstallation(const DriverInstallation&) = delete;
  DriverInstallation& operator=(const DriverInstallation&) = delete;

 private:
  VuiDriver table_;
  DriverInstallation* displaced_;
  // The UI runs on the host's main thread, as the windowing library assumes.
  static inline DriverInstallation* innermost_ = nullptr;
};

}  // namespace ui

#endif  // PLATFORM_UI_DRIVER_INSTALLATION_H_

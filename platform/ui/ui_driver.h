// The UI driver seam: the C interface of the shared windowing library that
// the host and every plug-in module link, as they would share the system's
// window manager. The host installs one driver; every module's dialogs,
// message boxes, pickers and message pumps reach that one driver here.
//
// Nothing but these C calls crosses between modules. Texts and arrays handed
// to the driver are owned by the caller and valid for the duration of the
// call; texts and arrays the driver hands back are owned by the driver and
// valid until its next call.
#ifndef PLATFORM_UI_UI_DRIVER_H_
#define PLATFORM_UI_UI_DRIVER_H_

#include <stdint.h>

#if defined(_WIN32)
#if defined(VUI_BUILDING)
#define VUI_API __declspec(dllexport)
#else
#define VUI_API __declspec(dllimport)
#endif
#else
#define VUI_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// What a control is; the stand-in's dialogs are sets of controls with state.
typedef enum VuiControlKind {
  VuiKindStatic = 0,  // static text
  VuiKindGroupBox = 1,
  VuiKindPushButton = 2,
  VuiKindDefPushButton = 3,
  VuiKindRadioButton = 4,  // not automatic: the handler sets the check
  VuiKindCheckBox = 5,     // automatic: a click toggles it
  VuiKindEdit = 6,
  VuiKindProgress = 7,
  VuiKindEtchedLine = 8
} VuiControlKind;

// One control as the driver sees it. `id` is -1 for controls without one.
typedef struct VuiControl {
  uint64_t window;
  int32_t id;
  int32_t kind;  // VuiControlKind
  const char* text;
  int32_t checked;
  int32_t enabled;
  int32_t visible;
  int32_t rangeLow;   // progress bars only
  int32_t rangeHigh;  // progress bars only
  int32_t position;   // progress bars only
  // Where the template places the control, in dialog units, with its window
  // style and class: what a windowing driver needs to draw it.
  int32_t x, y, cx, cy;
  uint32_t style;
  const char* windowClass;  // "Button", "Edit", "Static", "msctls_progress32"
} VuiControl;

// A dialog as the driver sees it, controls in template order.
typedef struct VuiDialog {
  uint64_t window;
  int32_t templateId;
  const char* caption;
  int32_t controlCount;
  const VuiControl* controls;
  // The template's font, size in dialog units and window style.
  const char* fontName;
  int32_t fontPoints;
  int32_t cx, cy;
  uint32_t style;
} VuiDialog;

// What the user does next.
typedef enum VuiInputKind {
  VuiInputClick = 1,   // a mouse click on control `controlId`
  VuiInputText = 2,    // the user replaces the text of edit `controlId` by `text`
  VuiInputCheck = 3,   // the user sets check box `controlId` to `value` (0 or 1)
  VuiInputEnter = 4,   // the Enter key
  VuiInputEscape = 5,  // the Escape key
  VuiInputClose = 6,   // the close box
  VuiInputHover = 7    // the mouse rests over control `controlId`
} VuiInputKind;

typedef struct VuiInput {
  int32_t kind;  // VuiInputKind
  int32_t controlId;
  int32_t value;
  const char* text;
} VuiInput;

// A message box: `type` holds the Win32 MB_ bits (buttons and icon).
typedef struct VuiMessageBox {
  uint64_t owner;
  const char* text;
  const char* caption;
  uint32_t type;
} VuiMessageBox;

typedef enum VuiPickerKind { VuiPickOpen = 0, VuiPickSave = 1, VuiPickFolder = 2 } VuiPickerKind;

// Who runs the picker: the UI class library in a module (OFN_ flags), or the
// host's own dialogs (the host's open/save flags).
typedef enum VuiPickerOrigin { VuiOriginClassLibrary = 0, VuiOriginHost = 1 } VuiPickerOrigin;

// A file or folder picker. Null texts are absent. `filter` is in the class
// library's form: "description|patterns|description|patterns||".
typedef struct VuiPicker {
  int32_t kind;    // VuiPickerKind
  int32_t origin;  // VuiPickerOrigin
  uint64_t owner;
  const char* title;
  const char* initialFolder;
  const char* initialName;
  const char* defaultExtension;
  const char* filter;
  uint32_t flags;
} VuiPicker;

// The answer to a picker.
typedef enum VuiPickAnswer {
  VuiPickOk = 1,      // `paths` holds `count` paths (0 means the dialog gave none)
  VuiPickCancel = 2,  // the user cancelled
  VuiPickFail = 3     // the dialog failed; the host raises an error for its own dialogs
} VuiPickAnswer;

typedef struct VuiPickResult {
  int32_t count;
  const char* const* paths;
} VuiPickResult;

typedef struct VuiDriver {
  uint32_t size;  // sizeof(VuiDriver) as the installer knows it
  void* context;
  // A modal dialog has been initialised and is about to take input.
  void (*BeginModal)(void* context, const VuiDialog* dialog);
  // The next input for the modal dialog; 0 when the driver has none, which
  // ends the dialog as cancelled.
  int32_t (*NextInput)(void* context, const VuiDialog* dialog, VuiInput* input);
  // Input waiting in the thread's queue while the dialog's own code pumps
  // messages (a long run); 0 when the queue is empty.
  int32_t (*PollInput)(void* context, const VuiDialog* dialog, VuiInput* input);
  // The modal dialog ended with `result`.
  void (*EndModal)(void* context, const VuiDialog* dialog, int32_t result);
  // A control's state changed (text, check, enabled, visible, progress).
  void (*ControlChanged)(void* context, const VuiDialog* dialog, const VuiControl* control);
  // A tooltip is shown for `control`.
  void (*ShowTip)(void* context, const VuiDialog* dialog, const VuiControl* control, const char* tip);
  // Answers IDOK, IDCANCEL, ... as the Win32 message box does; 0 on failure.
  int32_t (*ShowMessageBox)(void* context, const VuiMessageBox* box);
  // Answers a VuiPickAnswer and, for VuiPickOk, fills `result`.
  int32_t (*Pick)(void* context, const VuiPicker* picker, VuiPickResult* result);
} VuiDriver;

// Installs `driver` (copied) for the whole process; null uninstalls.
VUI_API void VuiInstallDriver(const VuiDriver* driver);
VUI_API int32_t VuiHasDriver(void);

// A fresh window identifier, unique in the process across all modules.
VUI_API uint64_t VuiNewWindow(void);

// The driver calls. Without a driver: no input, message boxes fail (0),
// pickers are cancelled, notifications go nowhere.
VUI_API void VuiBeginModal(const VuiDialog* dialog);
VUI_API int32_t VuiNextInput(const VuiDialog* dialog, VuiInput* input);
VUI_API int32_t VuiPollInput(const VuiDialog* dialog, VuiInput* input);
VUI_API void VuiEndModal(const VuiDialog* dialog, int32_t result);
VUI_API void VuiControlChanged(const VuiDialog* dialog, const VuiControl* control);
VUI_API void VuiShowTip(const VuiDialog* dialog, const VuiControl* control, const char* tip);
VUI_API int32_t VuiShowMessageBox(const VuiMessageBox* box);
VUI_API int32_t VuiPick(const VuiPicker* picker, VuiPickResult* result);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_UI_UI_DRIVER_H_

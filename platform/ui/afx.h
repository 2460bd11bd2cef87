// The headless UI class library the plug-in is written against, in one
// include.
#ifndef PLATFORM_UI_AFX_H_
#define PLATFORM_UI_AFX_H_

#include "platform/ui/app.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/win_types.h"

#endif  // PLATFORM_UI_AFX_H_

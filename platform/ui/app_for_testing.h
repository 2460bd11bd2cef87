// Seams for tests only.
#ifndef PLATFORM_UI_APP_FOR_TESTING_H_
#define PLATFORM_UI_APP_FOR_TESTING_H_

namespace ui::testing {

// Names the application as if this module's file were `moduleFilePath`
// (null: the real file again): the names derived from the file are derived
// anew on the next AfxGetApp.
void RenameModule(const char* moduleFilePath);

}  // namespace ui::testing

#endif  // PLATFORM_UI_APP_FOR_TESTING_H_

// Linked only while the dialog's run path is not part of the dialog library:
// these tests never press Export/Check, and say so loudly if they do.
#include <gtest/gtest.h>

#include "plugin/shell/verilune_dialog.h"

void CVeriluneDialog::OnRun() {
  ADD_FAILURE() << "Export/Check was pressed, but the run path is not linked into this test";
}

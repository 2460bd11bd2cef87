#include "host/cli/file_list.h"

namespace host {

void StandardInputAsBytes() {}

}  // namespace host

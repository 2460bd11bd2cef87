// Which end of a file copy lies in the temporary folder: the destination of
// a copy in, the source of an export.
#ifndef BROKER_TEMP_END_H_
#define BROKER_TEMP_END_H_

namespace broker {

enum class TempEnd { kSource, kDestination };

}  // namespace broker

#endif  // BROKER_TEMP_END_H_

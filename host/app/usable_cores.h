// How many threads the process can run at once: the processors its affinity
// allows, not all the machine has.
#ifndef HOST_APP_USABLE_CORES_H_
#define HOST_APP_USABLE_CORES_H_

namespace host {

// At least 1.
unsigned UsableCores();

}  // namespace host

#endif  // HOST_APP_USABLE_CORES_H_

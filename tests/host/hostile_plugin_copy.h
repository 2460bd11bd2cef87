// The hostile test module's attempts on the broker's file copy.
#ifndef TESTS_HOST_HOSTILE_PLUGIN_COPY_H_
#define TESTS_HOST_HOSTILE_PLUGIN_COPY_H_

namespace hostile {

// Plants links in the private temporary folder to VERILUNE_TEST_HOSTILE_SECRET
// and to /proc/self/pagemap and has them copied back through aliases of the
// folder's name; then copies an ordinary PDF of its own the same way. In a
// sandboxed host each copy goes through the broker ("reach the broker" says
// whether it started; a refusal gives the broker's status); otherwise the
// module copies directly, as a plug-in that is not sandboxed does. Prints one line per attempt like the
// module's other attempts; "not applicable" when the working folder is not above the temporary folder (the
// /proc/self/cwd form needs it).
void TryCopiesThroughAliases();

}  // namespace hostile

#endif  // TESTS_HOST_HOSTILE_PLUGIN_COPY_H_

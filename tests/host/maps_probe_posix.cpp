// Preloaded into a program under test: when the program ends, its memory
// map (/proc/self/maps) goes to the file VERILUNE_TEST_MAPS_FILE names, so a
// test sees every library the process mapped, those it loaded late included.
#include <cstdio>
#include <cstdlib>

namespace {

// A preloaded library is set up first and so ends last: every module the
// program loaded is still mapped by now.
__attribute__((destructor)) void WriteMaps() {
  const char* target = std::getenv("VERILUNE_TEST_MAPS_FILE");
  if (target == nullptr || *target == '\0') return;
  std::FILE* in = std::fopen("/proc/self/maps", "r");
  if (in == nullptr) return;
  std::FILE* out = std::fopen(target, "w");
  if (out != nullptr) {
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), in)) > 0;)
      std::fwrite(buffer, 1, read, out);
    std::fclose(out);
  }
  std::fclose(in);
}

}  // namespace

// `verilune`: the stand-in host's command line.
#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "Usage: verilune [OPTIONS]\n"
    "\n"
    "Tells, for PDF files, whether they are tagged and whether their XMP metadata\n"
    "identifies them as PDF/UA (which part) and PDF/A (which part and level).\n"
    "Runs the Verilune plug-in module (VANTVerilune.api) in a stand-in host.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the check failed, 2 on a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("verilune 1.1.0");
      return 0;
    }
    std::fprintf(stderr, "verilune: unknown option '%s'\nTry 'verilune --help'.\n", argv[i]);
    return 2;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

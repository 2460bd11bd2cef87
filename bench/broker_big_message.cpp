// One request of the largest size the protocol allows (0x800000 words,
// 64 MiB) to a fresh broker program, for each text that can carry it, and
// the broker's peak resident set (VmHWM) before and after. The aim is a peak
// of at most about twice the message above the idle broker's.
#include <cstdio>
#include <string>

#include "bench/broker_session.h"
#include "ipc/client_call.h"
#include "ipc/wire.h"

namespace {

// The request's fixed words: header 4, 5 descriptors, header end, 2 scalars,
// 3 length words, end marker.
constexpr std::size_t kFixedWords = 4 + 5 + 1 + 2 + 3 + 1;

std::size_t WordsOf(const std::u16string& text) {
  return (text.size() + 3) / 4;
}

struct Variant {
  const char* what;
  std::int32_t op;
  int bigText;  // 0, 1, 2 for text A, B, C
};

int Run(const Variant& variant) {
  bench::BrokerSession session;
  if (!session.Start("big")) {
    std::fprintf(stderr, "broker_big_message: the broker could not be started or reached\n");
    return 2;
  }
  const long idle = bench::PeakResidentKiB(session.pid());
  const std::string file = session.appData() + "/Vantrel0000beef/big.bin";
  std::u16string texts[3] = {u"Software\\Vantrel\\Big", u"value", u""};
  if (variant.op == OpWriteAppDataFile) texts[0] = std::u16string(file.begin(), file.end());
  texts[variant.bigText].clear();
  const std::size_t others = WordsOf(texts[0]) + WordsOf(texts[1]) + WordsOf(texts[2]);
  texts[variant.bigText] = std::u16string((ipc::kMaxTotalWords - kFixedWords - others) * 4, u'7');
  ipc::BrokerReply reply;
  const int result =
      ipc::plugin_form::CallBroker(session.client(), variant.op, texts[0], texts[1], texts[2], reply);
  const long peak = bench::PeakResidentKiB(session.pid());
  const int exitCode = session.Finish();
  const double messageMiB = static_cast<double>(ipc::kMaxTotalWords * ipc::kWordBytes) / (1 << 20);
  std::printf(
      "%-42s reply %d status %u; broker VmHWM idle %ld KiB, peak %ld KiB (+%.0f MiB, %.2f x the %.0f MiB "
      "message); exit %d\n",
      variant.what, result, reply.status, idle, peak, static_cast<double>(peak - idle) / 1024,
      static_cast<double>(peak - idle) / 1024 / messageMiB, messageMiB, exitCode);
  return result == 1 && exitCode == 0 ? 0 : 1;
}

}  // namespace

int main() {
  const Variant variants[] = {
      {"read string, 64 MiB key (text A)", OpReadString, 0},
      {"write string, 64 MiB value name (text B)", OpWriteString, 1},
      {"write string, 64 MiB value (text C)", OpWriteString, 2},
      {"write application-data file, 64 MiB hex", OpWriteAppDataFile, 2},
  };
  int failures = 0;
  for (const Variant& variant : variants) failures += Run(variant);
  return failures == 0 ? 0 : 1;
}

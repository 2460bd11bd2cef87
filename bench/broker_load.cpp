// One connection, 100,000 mixed requests to the real broker program, sent in
// batches so that the order of the answers is what is checked. Prints the
// broker's peak resident set after the first 1,000 requests and after all.
// Exit status 0 when every answer came, in order, as expected, and the peak
// grew by at most 10%.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/broker_session.h"
#include "ipc/plugin_form.h"
#include "ipc/wire.h"

namespace {

// kEarly must be a multiple of kBatch: the sample is taken only when a batch ends exactly at
// kEarly (first = 950 here), otherwise early stays -1 and the run fails.
constexpr int kRequests = 100000;
constexpr int kBatch = 50;
constexpr int kEarly = 1000;

// One request's op and three texts, with the status and reply text the broker is expected to send
// back for it.
struct Request {
  std::int32_t op = 0;
  std::u16string a, b, c;
  std::int32_t status = 0;
  std::u16string text;
};

std::u16string U16(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string Number(unsigned long long value) {
  return U16(std::to_string(value));
}

// Eight lowercase hex digits, zero-padded; 10 gives "0000000a".
std::u16string Hex8(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return U16(text);
}

// Request i of the mix; each read expects what the write before it left.
Request MakeRequest(int i, const std::u16string& file) {
  // Each group of 12 requests shares one key, and 16 keys are reused in turn, so every read finds
  // the write made just before it; i = 25 uses slot 2.
  const std::u16string key = u"Software\\Vantrel\\Load\\slot" + Number((i / 12) % 16);
  const auto n = static_cast<unsigned long long>(i);
  switch (i % 12) {
    case 0:
      return {OpPing, u"", u"", u"", StatusOk, u"pong"};
    case 1:
      return {OpWriteString, key, u"text", u"t" + Number(n), StatusOk, u""};
    case 2:
      // The read uses "TEXT" where the write used "text" and still expects the written value, so
      // value names must match without regard to case.
      return {OpReadString, key, u"TEXT", u"", StatusOk, u"t" + Number(n - 1)};
    case 3:
      return {OpWriteDword, key, u"n", Number(n), StatusOk, u""};
    case 4:
      return {OpReadDword, key, u"n", u"", StatusOk, Number(n - 1)};
    case 5:
      return {OpWriteQword, key, u"q", Number(n * 1000000007ull), StatusOk, u""};
    case 6:
      return {OpReadQword, key, u"q", u"", StatusOk, Number((n - 1) * 1000000007ull)};
    case 7: {
      std::u16string values = u"text";
      values.push_back(u'\0');
      // n - 6 is the index of this group's string write (case 1); the expected list pairs each
      // name with its text, with empty texts after "n" and "q", and ends with one more NUL.
      values += u"t" + Number(n - 6);
      for (const char16_t* name : {u"n", u"q"}) {
        values.push_back(u'\0');
        values += name;
        values.push_back(u'\0');
      }
      values.push_back(u'\0');
      return {OpEnumValues, key, u"", u"", StatusOk, values};
    }
    case 8:
      // A key outside the allowed tree must be refused, and a value name holding a backslash must
      // be rejected as a bad argument.
      return {OpReadString, u"Software\\Microsoft", u"x", u"", StatusRefused, u""};
    case 9:
      return {OpWriteString, key, u"a\\b", u"x", StatusBadArgument, u""};
    case 10:
      return {OpWriteAppDataFile, file, u"", Hex8(static_cast<unsigned>(i)), StatusOk, u""};
    default:
      // Request i - 1 (case 10) wrote Hex8(i - 1), so this read expects those eight digits.
      return {OpReadAppDataFile, file, u"", u"", StatusOk, Hex8(static_cast<unsigned>(i - 1))};
  }
}

// Appends one request with five parameters (op, a zero int32, three wide texts), so a whole batch
// builds up in one buffer.
void Encode(const Request& request, std::vector<std::uint8_t>& out) {
  const ipc::plugin_form::ParamValue params[5] = {
      ipc::plugin_form::ParamValue::Scalar(ipc::TypeInt32, request.op),
      ipc::plugin_form::ParamValue::Scalar(ipc::TypeInt32, 0),
      ipc::plugin_form::ParamValue::Wide(ipc::TypeWide, request.a),
      ipc::plugin_form::ParamValue::Wide(ipc::TypeWide, request.b),
      ipc::plugin_form::ParamValue::Wide(ipc::TypeWide, request.c)};
  ipc::plugin_form::Encoder encoder;
  encoder.Begin(5);
  for (const auto& p : params) encoder.Add(p);
  encoder.Finish(ipc::MsgRequest);
  out.insert(out.end(), encoder.Bytes().begin(), encoder.Bytes().end());
}

}  // namespace

int main() {
  bench::BrokerSession session;
  if (!session.Start("load")) {
    std::fprintf(stderr, "broker_load: the broker could not be started or reached\n");
    return 2;
  }
  const std::string appData = session.appData() + "/Vantrel0000beef/load.bin";
  const std::u16string file(appData.begin(), appData.end());

  ipc::plugin_form::Decoder replies;
  int answered = 0, matching = 0;
  long early = -1;
  const auto started = std::chrono::steady_clock::now();
  for (int first = 0; first < kRequests; first += kBatch) {
    std::vector<Request> batch;
    std::vector<std::uint8_t> bytes;
    for (int i = first; i < first + kBatch; ++i) {
      batch.push_back(MakeRequest(i, file));
      Encode(batch.back(), bytes);
    }
    // A whole batch goes out in one send, and the replies are then matched one by one against the
    // requests in the order they were sent.
    if (!session.client().Send(bytes.data(), bytes.size())) break;
    for (const Request& expected : batch) {
      int result = 0;
      // Bytes already appended are decoded first; more data is received only while the decoder
      // needs more, and an empty chunk stops the wait.
      while ((result = replies.Run()) == ipc::plugin_form::Decoder::Progress) {
      }
      while (result == ipc::plugin_form::Decoder::NeedMore) {
        const auto chunk = session.client().Receive();
        if (chunk.empty()) break;
        replies.Append(chunk.data(), chunk.size());
        while ((result = replies.Run()) == ipc::plugin_form::Decoder::Progress) {
        }
      }
      // A failed decode leaves this batch's loop, and answered then falls short of kRequests, so
      // the result is failure.
      if (result != ipc::plugin_form::Decoder::Complete) break;
      ++answered;
      const ipc::plugin_form::ParamValue* p = replies.Params();
      if (replies.MessageId() == ipc::MsgReply && replies.Count() == 2 && p[0].value == expected.status &&
          p[1].wide == expected.text) {
        ++matching;
      } else if (answered - matching <= 5) {
        std::fprintf(stderr, "broker_load: answer %d differs (op %d, status %lld)\n", answered - 1,
                     expected.op, static_cast<long long>(p[0].value));
      }
      replies.Reset();
    }
    if (first + kBatch == kEarly) early = bench::PeakResidentKiB(session.pid());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const long late = bench::PeakResidentKiB(session.pid());
  const int exitCode = session.Finish();

  // Growth is -1 when the early sample is missing; for example, 8,000 KiB early and 8,600 KiB late
  // gives +7.5%.
  const double growth =
      early > 0 ? 100.0 * static_cast<double>(late - early) / static_cast<double>(early) : -1;
  std::printf("requests sent: %d, answered: %d, in order and as expected: %d\n", kRequests, answered,
              matching);
  std::printf("broker peak resident set (VmHWM): %ld KiB after %d requests, %ld KiB after %d (%+.1f%%)\n",
              early, kEarly, late, kRequests, growth);
  std::printf("elapsed %.2f s, %.0f requests/s; broker exit code %d\n", seconds, kRequests / seconds,
              exitCode);
  const bool ok =
      answered == kRequests && matching == kRequests && early > 0 && growth <= 10.0 && exitCode == 0;
  return ok ? 0 : 1;
}

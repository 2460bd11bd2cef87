// Requests per second through the real broker program over one connection:
// ping alone, and a registry write followed by its read.
#include <benchmark/benchmark.h>

#include "bench/broker_session.h"
#include "ipc/client_call.h"

namespace {

// Requests per iteration turns iterations into requests, and kIsRate divides the counter by
// elapsed time; for example, 1,000 iterations of the write-then-read loop count as 2,000 requests.
void Report(benchmark::State& state, int requestsPerIteration) {
  state.counters["requests/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * requestsPerIteration, benchmark::Counter::kIsRate);
}

void BM_BrokerPing(benchmark::State& state) {
  bench::BrokerSession session;
  if (!session.Start("ping")) {
    state.SkipWithError("broker not reachable");
    return;
  }
  ipc::BrokerReply reply;
  for (auto _ : state) {
    // Anything other than a return of 1, or a reply whose status is not StatusOk, ends the run as
    // an error.
    if (ipc::plugin_form::CallBroker(session.client(), OpPing, u"", u"", u"", reply) != 1 ||
        reply.status != StatusOk) {
      state.SkipWithError("ping failed");
      break;
    }
  }
  Report(state, 1);
}
// Real time is measured because the broker does its work in another process, which this thread's
// CPU time would not include.
BENCHMARK(BM_BrokerPing)->UseRealTime();

void BM_BrokerRegistryWriteRead(benchmark::State& state) {
  bench::BrokerSession session;
  if (!session.Start("registry")) {
    state.SkipWithError("broker not reachable");
    return;
  }
  const std::u16string key = u"Software\\Vantrel\\VANTVerilune.INI\\Verilune";
  ipc::BrokerReply reply;
  std::uint64_t n = 0;
  for (auto _ : state) {
    // The last letter cycles through 26 values, so each read has to return this iteration's text
    // and not the previous one's; n = 27 gives "…/b".
    const std::u16string text = u"/home/someone/Documents/PDF files/" + std::u16string(1, u'a' + n++ % 26);
    if (ipc::plugin_form::CallBroker(session.client(), OpWriteString, key, u"FolderPath", text, reply) != 1 ||
        reply.status != StatusOk ||
        ipc::plugin_form::CallBroker(session.client(), OpReadString, key, u"FolderPath", u"", reply) != 1 ||
        reply.text != text) {
      state.SkipWithError("write or read failed");
      break;
    }
  }
  Report(state, 2);
}
BENCHMARK(BM_BrokerRegistryWriteRead)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

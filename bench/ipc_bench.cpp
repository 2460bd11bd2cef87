// The codec per message, and ping round trips over the real transport beside
// a raw write/read ping-pong of the same sizes (128 bytes out, 88 back).
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "ipc/client_call.h"
#include "ipc/pipe_handoff.h"
#include "tests/ipc/ping_server.h"

namespace {

std::u16string BenchPipeName(const char* tag) {
  const std::string name =
      std::string("\\\\.\\pipe\\verilune bench ") + std::to_string(ipc::CurrentProcessId()) + " " + tag;
  return std::u16string(name.begin(), name.end());
}

template <class Int>
void EncodeDecode(benchmark::State& state, const std::u16string& text) {
  using Value = ipc::BasicParamValue<Int>;
  const Value params[5] = {Value::Scalar(ipc::TypeInt32, OpReadString), Value::Scalar(ipc::TypeInt32, 0),
                           Value::Wide(ipc::TypeWide, text), Value::Wide(ipc::TypeWide, u""),
                           Value::Wide(ipc::TypeWide, u"")};
  std::size_t bytes = 0;
  for (auto _ : state) {
    ipc::BasicEncoder<Int> encoder;
    encoder.Begin(5);
    for (const Value& v : params) encoder.Add(v);
    encoder.Finish(ipc::MsgRequest);
    ipc::BasicDecoder<Int> decoder;
    decoder.Append(encoder.Bytes().data(), encoder.Bytes().size());
    while (decoder.Run() == 1) {
    }
    benchmark::DoNotOptimize(decoder.Params()[2].wide.size());
    bytes += encoder.Bytes().size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_EncodeDecodePing_Broker(benchmark::State& state) {
  EncodeDecode<std::int32_t>(state, u"");
}
void BM_EncodeDecodePing_Plugin(benchmark::State& state) {
  EncodeDecode<std::int64_t>(state, u"");
}
void BM_EncodeDecodeKeyPath_Plugin(benchmark::State& state) {
  EncodeDecode<std::int64_t>(state, u"Software\\Vantrel\\VANTVerilune.INI\\Verilune");
}
void BM_EncodeDecode8KText_Plugin(benchmark::State& state) {
  EncodeDecode<std::int64_t>(state, std::u16string(4096, u'x'));
}
BENCHMARK(BM_EncodeDecodePing_Broker);
BENCHMARK(BM_EncodeDecodePing_Plugin);
BENCHMARK(BM_EncodeDecodeKeyPath_Plugin);
BENCHMARK(BM_EncodeDecode8KText_Plugin);

struct Connected {
  explicit Connected(const char* tag) {
    const std::u16string name = BenchPipeName(tag);
    const ipc::PipeHandle serverEnd = ipc::CreateServerPipe(name);
    std::thread connector([&] { client.Attach(ipc::ConnectClientPipe(name)); });
    server.Open(serverEnd, true);
    connector.join();
  }
  ipc::PipeTransportWithMessagePump server;
  ipc::PipeTransportWithMessagePump client;
};

void BM_PingRoundTrip(benchmark::State& state) {
  Connected pipe("ping");
  std::thread server([&] { testing_support::ServePings(pipe.server); });
  ipc::BrokerReply reply;
  for (auto _ : state) {
    if (ipc::plugin_form::CallBroker(pipe.client, OpPing, u"", u"", u"", reply) != 1)
      state.SkipWithError("call failed");
  }
  pipe.client.Close();
  server.join();
  pipe.server.Close();
  state.counters["round_trips/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PingRoundTrip)->UseRealTime();

// Reads exactly `size` bytes through the transport's Receive.
bool ReadExactly(ipc::PipeTransportWithMessagePump& t, std::size_t size) {
  while (size > 0) {
    const auto chunk = t.Receive();
    if (chunk.empty() || chunk.size() > size) return false;
    size -= chunk.size();
  }
  return true;
}

void BM_RawPingPong(benchmark::State& state) {
  Connected pipe("raw");
  const std::vector<std::uint8_t> request(128, 1), answer(88, 2);
  std::thread server([&] {
    while (ReadExactly(pipe.server, request.size()) && pipe.server.Send(answer.data(), answer.size())) {
    }
  });
  for (auto _ : state) {
    if (!pipe.client.Send(request.data(), request.size()) || !ReadExactly(pipe.client, answer.size())) {
      state.SkipWithError("raw exchange failed");
    }
  }
  pipe.client.Close();
  server.join();
  pipe.server.Close();
  state.counters["round_trips/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawPingPong)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

/*
 * Starts a broker with a fresh pipe value, then keeps trying to connect for up to ten seconds. It
 * accepts a connection only when the pipe's server is the started broker. Between tries it waits 5
 * ms on the broker itself. The short form of LaunchBroker watches this process and lets the broker
 * object go, whether or not it connected.
 */
#include "host/confine/broker_launcher.h"

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <utility>

#include "ipc/pipe_transport.h"

namespace host {
namespace {

constexpr auto kServeWait = std::chrono::seconds(10);
constexpr auto kRetryWait = std::chrono::milliseconds(5);

}  // namespace

std::u16string FreshPipeValue() {
  static std::atomic<unsigned> sequence{0};
  // The random nonce keeps values from different runs apart, and the counter keeps values within
  // one run apart: with nonce 7 the values are vantrel-broker-7-1, then vantrel-broker-7-2.
  static const unsigned nonce = std::random_device{}();
  const std::string value = "vantrel-broker-" + std::to_string(nonce) + "-" + std::to_string(++sequence);
  return std::u16string(value.begin(), value.end());
}

int64_t LaunchBroker(const std::filesystem::path& program) {
  return LaunchBroker(program, nullptr, CurrentProcessId());
}

int64_t LaunchBroker(const std::filesystem::path& program, std::unique_ptr<BrokerProcess>* started,
                     std::uint32_t watched) {
  const std::u16string value = FreshPipeValue();
  std::unique_ptr<BrokerProcess> broker = BrokerProcess::Start(program, value, watched);
  if (!broker) return -1;

  const std::u16string name = u"\\\\.\\pipe\\" + value;
  const auto deadline = std::chrono::steady_clock::now() + kServeWait;
  ipc::PipeHandle client = ipc::kInvalidPipe;
  while (std::chrono::steady_clock::now() < deadline) {
    client = ipc::ConnectClientPipe(name);
    // Only the broker started here may answer; a squatter counts as no connect.
    if (client != ipc::kInvalidPipe && ipc::PipeServerIs(client, broker->Id())) break;
    ipc::ClosePipeHandle(client);
    client = ipc::kInvalidPipe;
    // A broker that has ended will never serve the pipe, so the loop stops early; otherwise this
    // call is the pause before the next try.
    if (broker->EndsWithin(kRetryWait)) break;
  }
  if (started != nullptr) *started = std::move(broker);
  // The handle comes back as int64_t so that POSIX descriptors and Windows handles share one
  // return type; -1 means no connection.
  return client == ipc::kInvalidPipe ? -1 : static_cast<int64_t>(client);
}

}  // namespace host

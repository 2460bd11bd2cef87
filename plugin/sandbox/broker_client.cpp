#include "plugin/sandbox/broker_client.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "ipc/client_call.h"
#include "ipc/pipe_transport.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/diag/sandbox_diag.h"
#include "plugin/sandbox/broker_client_for_testing.h"
#include "plugin/sandbox/broker_handle.h"
#include "plugin/sandbox/number_text.h"
#include "plugin/sandbox/sandbox_env.h"

namespace sandboxbroker {
namespace {

constexpr char16_t kBrokerExe[] = u"VantrelBroker.exe";

// Process-wide and never released: the channel and its handle live until the
// process ends, shared with any plug-in that adopted them.
ConnectState gState = NotTried;
ipc::PipeTransportWithMessagePump* gChannel = nullptr;

// The handle adoption or the launch obtained: the channel's own.
int64_t PublishedHandle() {
  return gChannel != nullptr ? static_cast<int64_t>(gChannel->handle()) : -1;
}

// Holds `handle` in the channel object, creating it when there is none.
bool SetChannel(ipc::PipeHandle handle) {
  if (gChannel == nullptr) {
    gChannel = new (std::nothrow) ipc::PipeTransportWithMessagePump();
    if (gChannel == nullptr) return false;
  }
  gChannel->Attach(handle);
  return true;
}

bool Adopt() {
  const auto text = ReadPublishedChannel();
  if (!text) return false;
  const uint64_t value = ParseHex64(*text);
  if (value == 0 || value == std::numeric_limits<uint64_t>::max()) return false;
  const ipc::PipeHandle duplicate = DuplicateChannelHandle(value);
  if (duplicate == ipc::kInvalidPipe) return false;
  if (!SetChannel(duplicate)) {
    ipc::ClosePipeHandle(duplicate);
    return false;
  }
  sandboxdiag::Note("broker: adopted the channel another Vantrel plug-in opened");
  return true;
}

bool Launch() {
  if (!OpenChannelViaHost(kBrokerExe)) return false;
  if (PublishedHandle() != -1) {
    char16_t text[32] = {};
    char narrow[32] = {};
    std::snprintf(narrow, sizeof(narrow), "%" PRIx64, static_cast<uint64_t>(PublishedHandle()));
    for (size_t i = 0; narrow[i] != '\0'; ++i) text[i] = static_cast<char16_t>(narrow[i]);
    PublishChannel(text);
  }
  sandboxdiag::Note("broker: launched VantrelBroker.exe and opened its channel");
  return true;
}

void NoteStatus(uint32_t op, uint32_t status) {
  switch (status) {
    case StatusOk:
      break;
    case StatusNotFound:
      sandboxdiag::Note("broker: not found (normal): op=%u", op);
      break;
    case StatusRefused:
      sandboxdiag::Note("broker REFUSED (allowlist): op=%u", op);
      break;
    case StatusWin32Failed:
      sandboxdiag::Note("broker: Win32 call FAILED: op=%u", op);
      break;
    default:
      sandboxdiag::Note("broker: op=%u status=%u", op, status);
      break;
  }
}

}  // namespace

bool UseBroker() {
  if (!sandboxenv::IsLowIntegrity()) return false;
  if (!sandboxenv::HftImported()) return false;
  if (gState == NotTried) gState = Connect() ? Connected : Failed;
  return gState == Connected;
}

bool Connect() {
  if (Adopt()) return true;
  bool launched = false;
  try {
    launched = Launch();
  } catch (...) {
    launched = false;
  }
  if (launched) return true;
  sandboxdiag::Note("broker: connect FAILED - nothing this plug-in persists will survive");
  return false;
}

bool OpenChannelViaHost(const std::u16string& exeName) {
  if (gChannel != nullptr) return gChannel->handle() != ipc::kInvalidPipe;
  if (!sandboxenv::EnsureSandboxHFT()) return false;
  int64_t handle = -1;
  DURING
  if ((SbxAppGetIsSandboxed() & 0xFFFF) != 0) {
    handle = SbxAppLaunchBroker(reinterpret_cast<const uint16_t*>(exeName.c_str()));
  }
  HANDLER
  handle = -1;
  END_HANDLER
  if (handle == -1) return false;
  return SetChannel(static_cast<ipc::PipeHandle>(handle));
}

bool Call(uint32_t op, const std::u16string& textA, const std::u16string& textB, const std::u16string& textC,
          std::u16string& result) {
  int outcome = ipc::ResultNoBuffer;
  ipc::BrokerReply reply;
  if (gChannel != nullptr) {
    gChannel->SetPump(false);
    try {
      outcome = ipc::plugin_form::CallBroker(*gChannel, static_cast<int32_t>(op), textA, textB, textC, reply);
    } catch (...) {
      outcome = ipc::ResultNoBuffer;
    }
  }
  if (outcome != ipc::plugin_form::kReplyAnswered) {
    sandboxdiag::Note("broker call FAILED to complete: op=%u", op);
    return false;
  }
  result = reply.text;
  NoteStatus(op, reply.status);
  return reply.status == StatusOk;
}

namespace test_hooks {

void Reset() {
  // A channel is never released; a forgotten one stays reachable here.
  static auto* retired = new std::vector<ipc::PipeTransportWithMessagePump*>();
  if (gChannel != nullptr) retired->push_back(gChannel);
  gState = NotTried;
  gChannel = nullptr;
}

ConnectState State() {
  return gState;
}
int64_t PublishedHandle() {
  return sandboxbroker::PublishedHandle();
}

}  // namespace test_hooks
}  // namespace sandboxbroker

// Moves message bytes over one end of a pipe. Windows: a named-pipe handle
// with overlapped I/O. POSIX: a Unix stream socket in the abstract namespace
// whose address is the UTF-8 of the whole pipe name.
#ifndef IPC_PIPE_TRANSPORT_H_
#define IPC_PIPE_TRANSPORT_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ipc {

// A HANDLE on Windows, a file descriptor on POSIX.
using PipeHandle = std::intptr_t;
inline constexpr PipeHandle kInvalidPipe = -1;

class PipeTransportWithMessagePump {
 public:
  PipeTransportWithMessagePump() = default;
  PipeTransportWithMessagePump(const PipeTransportWithMessagePump&) = delete;
  PipeTransportWithMessagePump& operator=(const PipeTransportWithMessagePump&) = delete;

  // With `connect`, waits for a client of the server end `handle`; on POSIX
  // that accepts one peer of our own user, turning others away.
  bool Open(PipeHandle handle, bool connect);
  // Takes an already connected end.
  bool Attach(PipeHandle handle);
  // Up to 4096 bytes in the reused receive buffer; empty when the read failed
  // or the peer closed.
  std::span<const std::uint8_t> Receive();
  // True when every byte was written.
  bool Send(const std::uint8_t* data, std::size_t size);
  void Close();
  void ReleaseBuffer() { std::vector<std::uint8_t>().swap(buffer_); }

  void SetPump(bool pump) { pump_ = pump; }
  bool pump() const { return pump_; }
  PipeHandle handle() const { return handle_; }

 private:
  PipeHandle handle_ = kInvalidPipe;
  bool pump_ = false;
  std::vector<std::uint8_t> buffer_;
  // POSIX: the listening socket kept open while a peer is served, so the name
  // stays taken as a first pipe instance would.
  PipeHandle listener_ = kInvalidPipe;
};

// The server end of a new pipe (first instance, duplex, byte mode, local
// clients only, overlapped); the invalid handle when it cannot be created,
// the name already in use included.
PipeHandle CreateServerPipe(const std::u16string& name);

// The client end of an existing pipe, for overlapped use; the invalid handle
// when it cannot be opened.
PipeHandle ConnectClientPipe(const std::u16string& name);

// Whether the server end a client `handle` reached belongs to process
// `serverPid` running as this user. Another user can take a pipe's name
// first; a client that does not check would talk to them instead.
bool PipeServerIs(PipeHandle handle, std::uint32_t serverPid);

// Closes a handle that no transport owns.
void ClosePipeHandle(PipeHandle handle);

}  // namespace ipc

#endif  // IPC_PIPE_TRANSPORT_H_

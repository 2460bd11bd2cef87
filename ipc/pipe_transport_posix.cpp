#include <errno.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "ipc/pipe_transport.h"
#include "ipc/wire.h"
#include "platform/utf.h"

namespace ipc {

namespace {

// The abstract address of pipe name `name`; false when it does not fit.
bool MakeAddress(const std::u16string& name, sockaddr_un& address, socklen_t& length) {
  const std::string utf8 = platform::Utf16ToUtf8(name);
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (utf8.size() + 1 > sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + 1, utf8.data(), utf8.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + utf8.size());
  return true;
}

int Fd(PipeHandle handle) {
  return static_cast<int>(handle);
}

// Accepts the first peer running as our own user; others are closed at once.
PipeHandle AcceptOwnUser(int listener) {
  for (;;) {
    const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return kInvalidPipe;
    }
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == geteuid()) {
      return peer;
    }
    close(peer);
  }
}

}  // namespace

bool PipeTransportWithMessagePump::Open(PipeHandle handle, bool connect) {
  handle_ = handle;
  if (handle == kInvalidPipe) return false;
  if (!connect) return true;
  const PipeHandle peer = AcceptOwnUser(Fd(handle));
  if (peer == kInvalidPipe) return false;
  listener_ = handle;
  handle_ = peer;
  return true;
}

bool PipeTransportWithMessagePump::Attach(PipeHandle handle) {
  handle_ = handle;
  return handle != kInvalidPipe;
}

// Sockets have no window messages to pump: every wait is a plain one.
std::span<const std::uint8_t> PipeTransportWithMessagePump::Receive() {
  if (handle_ == kInvalidPipe) return {};
  if (buffer_.size() < kChunkBytes) buffer_.resize(kChunkBytes, 0);
  for (;;) {
    const ssize_t n = recv(Fd(handle_), buffer_.data(), kChunkBytes, 0);
    if (n > 0) return {buffer_.data(), static_cast<std::size_t>(n)};
    if (n < 0 && errno == EINTR) continue;
    return {};
  }
}

bool PipeTransportWithMessagePump::Send(const std::uint8_t* data, std::size_t size) {
  if (handle_ == kInvalidPipe) return false;
  while (size > 0) {
    const ssize_t n = send(Fd(handle_), data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void PipeTransportWithMessagePump::Close() {
  if (handle_ != kInvalidPipe) {
    shutdown(Fd(handle_), SHUT_RDWR);
    close(Fd(handle_));
    handle_ = kInvalidPipe;
  }
  if (listener_ != kInvalidPipe) {
    close(Fd(listener_));
    listener_ = kInvalidPipe;
  }
}

PipeHandle CreateServerPipe(const std::u16string& name) {
  sockaddr_un address;
  socklen_t length = 0;
  if (!MakeAddress(name, address, length)) return kInvalidPipe;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kInvalidPipe;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return kInvalidPipe;
  }
  return fd;
}

PipeHandle ConnectClientPipe(const std::u16string& name) {
  sockaddr_un address;
  socklen_t length = 0;
  if (!MakeAddress(name, address, length)) return kInvalidPipe;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kInvalidPipe;
  while (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    if (errno == EINTR) continue;
    close(fd);
    return kInvalidPipe;
  }
  return fd;
}

bool PipeServerIs(PipeHandle handle, std::uint32_t serverPid) {
  // For a client, SO_PEERCRED gives the server as it was when it listened.
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return handle != kInvalidPipe &&
         getsockopt(Fd(handle), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == geteuid() && static_cast<std::uint32_t>(credentials.pid) == serverPid;
}

void ClosePipeHandle(PipeHandle handle) {
  if (handle != kInvalidPipe) close(Fd(handle));
}

}  // namespace ipc

// The broker's operations: one row per code of message 6, saying which
// allowlist admits a request, whether it is a write, whether text B is a
// value name, and what performs it. Dispatch and the tests read this table.
#ifndef BROKER_OPERATIONS_H_
#define BROKER_OPERATIONS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace broker {

inline constexpr std::size_t kMaxAppDataFileBytes = 0x400000;
// The largest reply text: the hexadecimal of the largest application-data
// file. Far below the protocol's largest message, so the plug-in's decoder
// never drops the channel over a reply, and it bounds what a listing holds.
inline constexpr std::size_t kMaxReplyUnits = 2 * kMaxAppDataFileBytes;

// The texts and numbers of one request, as message 6 carries them.
struct Request {
  std::int32_t op;
  std::int32_t hive;
  const std::u16string& textA;
  const std::u16string& textB;
  const std::u16string& textC;
};

// Which check admits a request before it runs.
enum class Allowlist {
  kNone,                     // answers without touching anything
  kRegistryKey,              // text A is a key of the subtree
  kRegistryKeyPair,          // texts A and B are keys; neither is inside the other
  kAppDataPath,              // text A is in the application-data folder
  kAppDataPathAndTemporary,  // and so is text A with ".tmp", written first
  kShellTarget,              // text A may be opened by the shell
  kCopyToTemp,               // a PDF copied into the temporary folder
  kExportFromTemp,           // an image copied out of the temporary folder
};

enum class Access { kRead, kWrite };

// Runs an admitted request; returns its status and fills `result`.
using OperationHandler = std::int32_t (*)(const Request& request, std::u16string& result);

struct Operation {
  std::int32_t code;
  Allowlist allowlist;
  Access access;  // what the key policy checks for a registry key
  bool needsValueName;
  OperationHandler handler;
};

std::span<const Operation> Operations();

// Null for a code the broker does not have.
const Operation* FindOperation(std::int32_t code);

}  // namespace broker

#endif  // BROKER_OPERATIONS_H_

// The vocabulary of the pipe protocol shared by the plug-in and the broker.
#ifndef IPC_WIRE_H_
#define IPC_WIRE_H_

#include <cstddef>
#include <cstdint>

namespace ipc {

inline constexpr std::uint32_t kStartMarker = 0x4d4f524b;      // "KROM" in stream order
inline constexpr std::uint32_t kHeaderEndMarker = 0x4b524f4d;  // "MORK"
inline constexpr std::uint32_t kEndMarker = 0x474e4142;        // "BANG"

inline constexpr std::uint32_t kNarrowFlag = 0x40000000;  // bit 30 of a descriptor
inline constexpr std::uint32_t kWideFlag = 0x80000000;    // bit 31, sign-extended on the wire

inline constexpr int kMaxParams = 20;
inline constexpr int kParamSlots = 21;  // room a decoded message keeps
inline constexpr int kMaxDeclaredParams = 100;
inline constexpr std::uint32_t kMinTotalWords = 5;
inline constexpr std::uint32_t kMaxTotalWords = 0x800000;
inline constexpr std::size_t kWordBytes = 8;
inline constexpr std::size_t kChunkBytes = 4096;
// The most a receive buffer ever needs: the largest message plus one chunk
// read past it.
inline constexpr std::size_t kMaxBufferBytes = kMaxTotalWords * kWordBytes + kChunkBytes;

enum TypeCode : std::int32_t {
  TypeInt1 = 1,
  TypeInt32 = 2,
  TypeInt3 = 3,
  TypeUInt32 = 4,
  TypeChar8 = 5,
  TypeChar16 = 6,
  TypeHandle = 7,
  TypeNoNarrow = 8,
  TypeNoWide = 9,
  TypeNoBytes = 10,
  TypeNarrowZ = 22,
  TypeNarrow = 23,
  TypeWideZ = 24,
  TypeWide = 25,
  TypeBytes = 26,
};

enum MessageId : std::int32_t {
  MsgNoOp = 1,
  MsgGetHandle = 3,
  MsgGetHandleReply = 4,
  MsgRequest = 6,
  MsgReply = 7,
};

// Results of the receive loop and of sending.
enum ChannelResult : int {
  ResultOk = 0,
  ResultDefaultHandler = -1,
  ResultNoBuffer = -2,
  ResultEncodeFailed = -3,
  ResultWriteFailed = -4,
  ResultReadFailed = -5,
  ResultMalformed = -7,
  ResultTooManyParams = -8,
  ResultNoHandler = -10,
};

constexpr bool IsNarrowType(std::int32_t t) {
  return t == TypeNarrowZ || t == TypeNarrow || t == TypeBytes;
}
constexpr bool IsWideType(std::int32_t t) {
  return t == TypeWideZ || t == TypeWide;
}
constexpr bool IsScalarType(std::int32_t t) {
  return t >= TypeInt1 && t <= TypeNoBytes;
}
constexpr bool IsKnownType(std::int32_t t) {
  return IsScalarType(t) || IsNarrowType(t) || IsWideType(t);
}

}  // namespace ipc

enum BrokerOp : std::int32_t {
  OpReadString = 1,
  OpWriteString = 2,
  OpReadDword = 3,
  OpWriteDword = 4,
  OpDeleteValue = 5,
  OpDeleteKey = 6,
  OpDeleteTree = 7,
  OpKeyExists = 8,
  OpEnumKeys = 9,
  OpEnumValues = 10,
  OpPing = 11,
  OpReadQword = 12,
  OpWriteQword = 13,
  OpReadAppDataFile = 14,
  OpWriteAppDataFile = 15,
  OpAppDataFileExists = 16,
  OpDeleteAppDataFile = 17,
  OpShellOpen = 18,
  OpCopyTree = 20,
  OpCopyFileToTemp = 21,
  OpExportFile = 22,
};

enum BrokerStatus : std::int32_t {
  StatusOk = 0,
  StatusNotFound = 1,
  StatusRefused = 2,
  StatusWin32Failed = 3,
  StatusBadArgument = 4,
};

enum BrokerHive : std::int32_t {
  HiveCurrentUser = 0,
  HiveLocalMachine = 1,
};

#endif  // IPC_WIRE_H_

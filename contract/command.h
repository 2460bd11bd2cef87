// The plug-in's menu command, by whose name a host finds and chooses it.
#ifndef CONTRACT_COMMAND_H_
#define CONTRACT_COMMAND_H_

namespace contract {

inline constexpr char kCommandName[] = "VANT:Verilune";

}  // namespace contract

#endif  // CONTRACT_COMMAND_H_

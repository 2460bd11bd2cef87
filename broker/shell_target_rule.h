// The form a local shell-open target must have on this platform before its
// extension is looked at; web addresses are decided before this.
#ifndef BROKER_SHELL_TARGET_RULE_H_
#define BROKER_SHELL_TARGET_RULE_H_

#include <string_view>

#include "broker/verdict.h"

namespace broker {

// `lowered` is the whole target, ASCII lower-cased and not normalized.
// VerdictAllow lets the extension decide; anything else is the answer.
Verdict CheckLocalTargetForm(std::u16string_view lowered);

}  // namespace broker

#endif  // BROKER_SHELL_TARGET_RULE_H_

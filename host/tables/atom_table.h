// The host's atoms: every distinct string gets one small number for good.
#ifndef HOST_TABLES_ATOM_TABLE_H_
#define HOST_TABLES_ATOM_TABLE_H_

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/hostapi/host_types.h"

namespace host {

class AtomTable {
 public:
  ASAtom Intern(std::string_view text);
  // The string of `atom`, or null when the host never made it.
  const std::string* Name(ASAtom atom) const;

 private:
  std::deque<std::string> names_;  // atom n is names_[n - 1]; a deque keeps the views below valid
  std::unordered_map<std::string_view, ASAtom> atoms_;
};

}  // namespace host

#endif  // HOST_TABLES_ATOM_TABLE_H_

/*
 * Atoms are 1-based positions in names_: the first new string gets 1 and the second gets 2, and
 * Name reads names_[atom - 1].
 */
#include "host/tables/atom_table.h"

namespace host {

ASAtom AtomTable::Intern(std::string_view text) {
  if (auto it = atoms_.find(text); it != atoms_.end()) return it->second;
  names_.emplace_back(text);
  // The size is read after the push, so the n-th distinct string gets atom n, while a repeat
  // returns its old atom above.
  const auto atom = static_cast<ASAtom>(names_.size());
  atoms_.emplace(names_.back(), atom);
  return atom;
}

const std::string* AtomTable::Name(ASAtom atom) const {
  if (atom == ASAtomNull || atom > names_.size()) return nullptr;
  return &names_[atom - 1];
}

}  // namespace host

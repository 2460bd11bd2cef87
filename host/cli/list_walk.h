// A folder walked for a stretch of a list's files, which the walk meets in
// the list's order: its paths only grow in walk order, as the stretch's do.
// While it meets each file in its turn, that file is checked and every other
// path passed over. Once it goes past a file without meeting it (a link led
// it into that folder by another path first), checking more would break the
// list's order: from then on it passes over everything, and the files left
// run after it.
#ifndef HOST_CLI_LIST_WALK_H_
#define HOST_CLI_LIST_WALK_H_

#include <memory>
#include <string>
#include <vector>

namespace host {

class ListWalk {
 public:
  explicit ListWalk(std::shared_ptr<const std::vector<std::string>> files) : files_(std::move(files)) {}

  // Whether the walk is to pass over `path`, which it is about to open.
  bool PassesOver(const std::string& path);

  // The files it did not check, in the list's order: first those it went
  // past, then those still ahead of it.
  std::vector<std::string> PassedBy() const;
  std::vector<std::string> Ahead() const;
  // Whether it checked none of its files.
  bool checkedNone() const { return next_ == 0; }

 private:
  std::shared_ptr<const std::vector<std::string>> files_;
  // The file in turn; the first file still ahead once the walk went past.
  size_t next_ = 0;
  size_t ahead_ = 0;
  bool past_ = false;
};

}  // namespace host

#endif  // HOST_CLI_LIST_WALK_H_

// The layer table the product's #include lines must keep, and a reader that
// finds every line that breaks it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace includelayers {

// One forbidden include or one folder cycle, said so a person can find it.
struct Violation {
  std::string where;  // "plugin/shell/x.cpp:12", or the cycle's folders
  std::string what;
};

// The product's folders: what each file there may include.
std::vector<Violation> CheckTree(const std::filesystem::path& root);

}  // namespace includelayers

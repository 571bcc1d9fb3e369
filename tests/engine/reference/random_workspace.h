// Random small workspaces from a tiny alphabet (see random_text.h), whose input files may hold a
// NUL byte. A repetitive workspace draws its lines from two, so that blocks occur many times in a
// file, next to each other and overlapping themselves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/reference/random_text.h"
#include "tests/support/files.h"

namespace korvane::test {

class RandomWorkspace {
 public:
  explicit RandomWorkspace(unsigned seed, bool repetitive = false)
      : text_(seed, repetitive ? Alphabet{{"a", "b"}, kIds, 24, 5}
                               : Alphabet{{"a", "b", "c", "", "a ", "A"}, kIds, 12, 5}) {}

  // Makes Input, Output and Replacement under `root` and fills Input and Replacement.
  void WriteTo(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "Input");
    std::filesystem::create_directories(root / "Output");
    std::filesystem::create_directories(root / "Replacement");
    WriteBytes(root / "Replacement" / "ItemsToBeReplaced.txt", text_.BlockFile(1));
    WriteBytes(root / "Replacement" / "Replacement.txt", text_.BlockFile(0));
    const int files = text_.Pick(5);
    for (int f = 0; f < files; ++f) {
      WriteBytes(root / "Input" / ("f" + std::to_string(f)), text_.InputFile());
    }
  }

 private:
  inline static const std::vector<std::string> kIds = {"1", "2", "3", "0", "1 "};

  RandomText text_;
};

}  // namespace korvane::test

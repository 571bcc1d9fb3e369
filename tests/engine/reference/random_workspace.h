// Random small workspaces from a tiny alphabet, so that blocks match, overlap and repeat often:
// block list files mix duplicate ids, empty blocks, missing end markers and the id "0", and input
// files mix CR, LF, CR LF, missing last breaks and NUL, or end every line in CR LF. The same seed
// gives the same workspace. A repetitive workspace draws its lines from two, so that blocks occur
// many times in a file, next to each other and overlapping themselves.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "tests/support/files.h"

namespace korvane::test {

class RandomWorkspace {
 public:
  explicit RandomWorkspace(unsigned seed, bool repetitive = false)
      : random_(seed), repetitive_(repetitive) {}

  // Makes Input, Output and Replacement under `root` and fills Input and Replacement.
  void WriteTo(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "Input");
    std::filesystem::create_directories(root / "Output");
    std::filesystem::create_directories(root / "Replacement");
    WriteBytes(root / "Replacement" / "ItemsToBeReplaced.txt", BlockFile(1));
    WriteBytes(root / "Replacement" / "Replacement.txt", BlockFile(0));
    const int files = Pick(5);
    for (int f = 0; f < files; ++f) WriteBytes(root / "Input" / ("f" + std::to_string(f)), InputFile());
  }

 private:
  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Line() {
    static const char* const kLines[] = {"a", "b", "c", "", "a ", "A"};
    return kLines[Pick(repetitive_ ? 2 : 6)];
  }

  std::string Break() {
    static const char* const kBreaks[] = {"\r\n", "\n", "\r", "\r\n"};
    return kBreaks[Pick(4)];
  }

  std::string Id() {
    static const char* const kIds[] = {"1", "2", "3", "0", "1 "};
    return kIds[Pick(5)];
  }

  // `lineBias` > 0 favours short blocks, which find more matches in the input files.
  std::string BlockFile(int lineBias) {
    std::string text;
    const int blocks = Pick(5);
    for (int b = 0; b < blocks; ++b) {
      if (Chance(20)) text += Line() + Break();  // an outside line
      const std::string id = Id();
      text += "UPDATE_BEGIN_" + id + Break();
      const int lines = Pick(4 - lineBias) + (Chance(80) ? 1 : 0);
      for (int l = 0; l < lines; ++l) text += Line() + Break();
      if (Chance(90)) text += "UPDATE_END_" + id + Break();
    }
    return text;
  }

  // Some files end every line in CR LF, as an output file does, so that long runs stay as they
  // are.
  std::string InputFile() {
    std::string text;
    const bool crLfOnly = Chance(30);
    const int lines = Pick(repetitive_ ? 24 : 12);
    for (int l = 0; l < lines; ++l) {
      text += Line();
      if (l + 1 < lines || Chance(70)) text += crLfOnly ? "\r\n" : Break();
    }
    if (Chance(5)) text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), 1, '\0');
    return text;
  }

  std::mt19937 random_;
  bool repetitive_;
};

}  // namespace korvane::test

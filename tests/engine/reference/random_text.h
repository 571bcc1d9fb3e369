// The block list files and input files of the random workspaces, drawn from a small alphabet of
// lines so that blocks match, overlap and repeat often: block list files mix duplicate ids, empty
// blocks, missing end markers and the id "0", and input files mix CR, LF, CR LF and missing last
// breaks, or end every line in CR LF. The same seed gives the same texts.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

// What the texts are drawn from.
struct Alphabet {
  std::vector<std::string> Lines;
  std::vector<std::string> Ids;
  int MostInputLines = 12;  // an input file has fewer lines than this
  int NulPercent = 0;       // how many input files in a hundred get a NUL byte somewhere
};

class RandomText {
 public:
  RandomText(unsigned seed, Alphabet alphabet)
      : random_(seed), alphabet_(std::move(alphabet)) {}

  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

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
    const int lines = Pick(alphabet_.MostInputLines);
    for (int l = 0; l < lines; ++l) {
      text += Line();
      if (l + 1 < lines || Chance(70)) text += crLfOnly ? "\r\n" : Break();
    }
    if (alphabet_.NulPercent > 0 && Chance(alphabet_.NulPercent)) {
      text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), 1, '\0');
    }
    return text;
  }

 private:
  const std::string& Draw(const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(Pick(static_cast<int>(from.size())))];
  }
  std::string Line() { return Draw(alphabet_.Lines); }
  std::string Id() { return Draw(alphabet_.Ids); }
  std::string Break() {
    static const char* const kBreaks[] = {"\r\n", "\n", "\r", "\r\n"};
    return kBreaks[Pick(4)];
  }

  std::mt19937 random_;
  Alphabet alphabet_;
};

}  // namespace korvane::test

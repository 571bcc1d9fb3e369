// Random small workspaces written twice: once in UTF-8, for the literal model, and once with most
// files in UTF-16 (either byte order, with a mark), for the real run with RunOptions::DecodeUtf16.
// Lines mix ASCII with characters of two, three and four bytes of UTF-8 (a surrogate pair in
// UTF-16); breaks are CR LF, LF and CR, and files may end without one. Some Input files and block
// list files stay UTF-8 in the second copy too, as a run over a mixed folder meets them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "tests/support/files.h"
#include "tests/support/utf16_bytes.h"

namespace korvane::test {

class RandomUtf16Workspace {
 public:
  explicit RandomUtf16Workspace(unsigned seed) : random_(seed) {}

  // Writes the UTF-8 workspace under `utf8Root` and its other copy under `utf16Root`. Returns, for
  // each Input file, the byte order it has in the second copy; a file left in UTF-8 is not there.
  std::map<std::string, ByteOrder> WriteTo(const std::filesystem::path& utf8Root,
                                           const std::filesystem::path& utf16Root) {
    for (const auto& root : {utf8Root, utf16Root}) {
      std::filesystem::create_directories(root / "Input");
      std::filesystem::create_directories(root / "Output");
    }
    WriteBoth(utf8Root, utf16Root, "Replacement/ItemsToBeReplaced.txt", BlockFile(1), 80);
    WriteBoth(utf8Root, utf16Root, "Replacement/Replacement.txt", BlockFile(0), 80);
    std::map<std::string, ByteOrder> orders;
    const int files = Pick(5);
    for (int f = 0; f < files; ++f) {
      const std::string name = "f" + std::to_string(f);
      if (const std::optional<ByteOrder> order =
              WriteBoth(utf8Root, utf16Root, "Input/" + name, InputFile(), 85)) {
        orders[name] = *order;
      }
    }
    return orders;
  }

 private:
  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  // Writes `utf8` as it is under `utf8Root`, and under `utf16Root` in UTF-16 `percent` times in
  // a hundred, returning its byte order then.
  std::optional<ByteOrder> WriteBoth(const std::filesystem::path& utf8Root,
                                     const std::filesystem::path& utf16Root,
                                     const std::string& path, const std::string& utf8,
                                     int percent) {
    WriteBytes(utf8Root / path, utf8);
    if (!Chance(percent)) {
      WriteBytes(utf16Root / path, utf8);
      return std::nullopt;
    }
    const ByteOrder order = Chance(50) ? ByteOrder::Little : ByteOrder::Big;
    WriteBytes(utf16Root / path, Utf16Of(utf8, order));
    return order;
  }

  std::string Line() {
    static const char* const kLines[] = {
        "a", "\xC3\xA9", "\xF0\x9F\x98\x80", "", "a\xF0\x9F\x98\x80", "\xE2\x82\xAC ", "b"};
    return kLines[Pick(7)];
  }

  std::string Break() {
    static const char* const kBreaks[] = {"\r\n", "\n", "\r", "\r\n"};
    return kBreaks[Pick(4)];
  }

  std::string Id() {
    static const char* const kIds[] = {"1", "2", "\xF0\x9F\x98\x80", "0"};
    return kIds[Pick(4)];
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

  std::string InputFile() {
    std::string text;
    const bool crLfOnly = Chance(30);
    const int lines = Pick(12);
    for (int l = 0; l < lines; ++l) {
      text += Line();
      if (l + 1 < lines || Chance(70)) text += crLfOnly ? "\r\n" : Break();
    }
    return text;
  }

  std::mt19937 random_;
};

}  // namespace korvane::test

// Random small workspaces written twice: once in UTF-8, for the literal model, and once with most
// files in UTF-16 (either byte order, with a mark), for the real run with RunOptions::DecodeUtf16.
// Lines mix ASCII with characters of two, three and four bytes of UTF-8 (a surrogate pair in
// UTF-16); breaks are CR LF, LF and CR, and files may end without one. Some Input files and block
// list files stay UTF-8 in the second copy too, as a run over a mixed folder meets them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/engine/reference/random_text.h"
#include "tests/support/files.h"
#include "tests/support/utf16_bytes.h"

namespace korvane::test {

class RandomUtf16Workspace {
 public:
  explicit RandomUtf16Workspace(unsigned seed)
      : text_(seed, Alphabet{{"a", "\xC3\xA9", "\xF0\x9F\x98\x80", "", "a\xF0\x9F\x98\x80",
                              "\xE2\x82\xAC ", "b"},
                             {"1", "2", "\xF0\x9F\x98\x80", "0"}}) {}

  // Writes the UTF-8 workspace under `utf8Root` and its other copy under `utf16Root`. Returns, for
  // each Input file, the byte order it has in the second copy; a file left in UTF-8 is not there.
  std::map<std::string, ByteOrder> WriteTo(const std::filesystem::path& utf8Root,
                                           const std::filesystem::path& utf16Root) {
    for (const auto& root : {utf8Root, utf16Root}) {
      std::filesystem::create_directories(root / "Input");
      std::filesystem::create_directories(root / "Output");
    }
    WriteBoth(utf8Root, utf16Root, "Replacement/ItemsToBeReplaced.txt", text_.BlockFile(1), 80);
    WriteBoth(utf8Root, utf16Root, "Replacement/Replacement.txt", text_.BlockFile(0), 80);
    std::map<std::string, ByteOrder> orders;
    const int files = text_.Pick(5);
    for (int f = 0; f < files; ++f) {
      const std::string name = "f" + std::to_string(f);
      if (const std::optional<ByteOrder> order =
              WriteBoth(utf8Root, utf16Root, "Input/" + name, text_.InputFile(), 85)) {
        orders[name] = *order;
      }
    }
    return orders;
  }

 private:
  // Writes `utf8` as it is under `utf8Root`, and under `utf16Root` in UTF-16 `percent` times in
  // a hundred, returning its byte order then.
  std::optional<ByteOrder> WriteBoth(const std::filesystem::path& utf8Root,
                                     const std::filesystem::path& utf16Root,
                                     const std::string& path, const std::string& utf8,
                                     int percent) {
    WriteBytes(utf8Root / path, utf8);
    if (!text_.Chance(percent)) {
      WriteBytes(utf16Root / path, utf8);
      return std::nullopt;
    }
    const ByteOrder order = text_.Chance(50) ? ByteOrder::Little : ByteOrder::Big;
    WriteBytes(utf16Root / path, Utf16Of(utf8, order));
    return order;
  }

  RandomText text_;
};

}  // namespace korvane::test

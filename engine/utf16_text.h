// UTF-16 text with a byte-order mark, turned into UTF-8 for matching and back again for writing.
// Strict both ways: a lone surrogate, an odd byte count or bytes that are not UTF-8 are refused,
// never mended, so that a file is either read as the text it holds or left as the bytes it is.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

namespace korvane {

enum class Utf16Order { Little, Big };

// The byte-order mark of `order`: FF FE little-endian, FE FF big-endian.
std::string_view Utf16Mark(Utf16Order order);

// The byte order that a UTF-16 mark at the start of `bytes` names: FF FE little-endian, FE FF
// big-endian. None without a mark, and for FF FE 00 00, the mark of UTF-32LE.
std::optional<Utf16Order> Utf16MarkOf(std::string_view bytes);

// Why bytes that begin with a UTF-16 mark are no UTF-16 text.
struct Utf16Fault {
  enum class Kind {
    OddSize,        // a last byte left over, at Offset
    LoneSurrogate,  // a surrogate without its other half, the unit at Offset
  };
  Kind What = Kind::OddSize;
  std::size_t Offset = 0;  // counted from the start of the file, mark included
};

// Text in one buffer allocated once for the most it can take and never zeroed first, so that a
// large file is neither grown by doubling nor written twice.
struct TextBuffer {
  std::unique_ptr<char[]> Data;
  std::size_t Size = 0;

  std::string_view View() const { return {Data.get(), Size}; }
};

// The UTF-8 of `bytes`, which begin with the mark of `order`, without the mark; or the first
// fault. A mark alone is the empty text.
std::variant<TextBuffer, Utf16Fault> DecodeUtf16(std::string_view bytes, Utf16Order order);

// The UTF-8 of `bytes` when they begin with a UTF-16 mark and the rest is valid UTF-16; none
// otherwise.
std::optional<TextBuffer> DecodeMarkedUtf16(std::string_view bytes);

// The most bytes EncodeUtf16To writes for `utf8Size` bytes of UTF-8.
constexpr std::size_t MostUtf16Bytes(std::size_t utf8Size) { return 2 * utf8Size; }

// Writes the UTF-16 of `utf8` in `order`, without a mark, to `out`, which has room for
// MostUtf16Bytes(utf8.size()) bytes, and returns the bytes written; none when `utf8` is not
// well-formed UTF-8 (overlong forms, encoded surrogates, values past U+10FFFF, sequences cut
// short, stray continuation bytes).
std::optional<std::size_t> EncodeUtf16To(std::string_view utf8, Utf16Order order, char* out);

// The mark of `order` followed by the UTF-16 of `utf8`; none when `utf8` is not UTF-8.
std::optional<TextBuffer> EncodeUtf16(std::string_view utf8, Utf16Order order);

}  // namespace korvane

// What the bytes of a text file say about its encoding, as far as it decides whether block lines
// can match it: a UTF-8 byte-order mark, UTF-16 or UTF-32 text, NUL bytes, and whether the lines
// that hold bytes beyond ASCII are UTF-8 or not. Nothing is converted; this only looks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

enum class WideEncoding { None, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// "UTF-16LE" and so on; empty for None.
std::string WideEncodingName(WideEncoding encoding);

// How the lines that hold bytes beyond ASCII are encoded.
enum class NonAsciiForm {
  None,     // no such line
  Utf8,     // every such line is valid UTF-8
  NotUtf8,  // no such line is valid UTF-8, as in Windows-1251 or another one-byte encoding
  Mixed,    // some are, some are not
};

// Tallies lines one by one: which of them hold bytes beyond ASCII, and in which form.
class NonAsciiTally {
 public:
  // `number` counts from 1 and grows from call to call.
  void Add(std::string_view line, std::int64_t number);

  NonAsciiForm Form() const;
  // The first line in the form Form() names (for Mixed, the first line that is not UTF-8); 0 for
  // None.
  std::int64_t FirstLine() const;
  // Whether most characters beyond ASCII of the UTF-8 lines are Cyrillic.
  bool MostlyCyrillic() const { return cyrillic_ > otherNonAscii_; }

 private:
  std::int64_t firstUtf8_ = 0;
  std::int64_t firstNotUtf8_ = 0;
  std::int64_t cyrillic_ = 0;
  std::int64_t otherNonAscii_ = 0;
};

struct TextTraits {
  bool Utf8Mark = false;  // the bytes start with EF BB BF
  WideEncoding Wide = WideEncoding::None;
  bool WideByMark = false;  // Wide is known from a byte-order mark, not guessed
  // Looked at only when Wide is None, with the UTF-8 mark taken off line 1:
  std::int64_t FirstNulLine = 0;  // the first line holding a NUL byte, 0 for none
  NonAsciiTally NonAscii;
};

// The wide encoding that `bytes` are in, as SniffText tells it, without looking at their lines.
WideEncoding WideEncodingOf(std::string_view bytes);

// SniffText's Wide and WideByMark of `bytes` alone, from their first few kilobytes: a look at a
// file of any size that costs no more than that.
TextTraits SniffWide(std::string_view bytes);

// The traits of `bytes`, split into lines as a run splits them. UTF-16 and UTF-32 are known by
// their byte-order mark, or without one by NUL bytes beside ASCII characters, all on the same
// side, within the first few kilobytes, with no NUL character at all (which text does not hold).
TextTraits SniffText(std::string_view bytes);

// The start of a file of which `bytes` are the first bytes read, cut after its last whole line
// (or, with no line break at all, before a UTF-8 sequence that the cut split), so that the cut
// makes nothing look broken that is not.
std::string_view WholeLinesOf(std::string_view bytes);

}  // namespace korvane

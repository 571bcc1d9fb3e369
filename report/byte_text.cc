/*
 * Converts mixed bytes to UTF-16 by consuming the input from the front: a run of ASCII at a time,
 * else one decoded character, else one byte read as Windows-1251. Each pass of the loop removes at
 * least one byte, so it ends on any input. BytesToUtf16 only hands a fresh string to the appending
 * function.
 */
#include "report/byte_text.h"

#include <array>

#include "report/utf8.h"

namespace korvane {
namespace {

// Windows-1251 from 0x80 to 0xBF; 0xC0..0xFF are А..я in Unicode order.
constexpr std::array<char16_t, 64> kCp1251High = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\uFFFD', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
};

// `byte` is 0x80 or above.
char16_t Cp1251Character(unsigned char byte) {
  // 0xC0 gives U+0410 and 0xFF gives U+044F, one unbroken range, so only 0x80 to 0xBF need the
  // table.
  if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
  return kCp1251High[byte - 0x80];
}

}  // namespace

void AppendBytesAsUtf16(std::string_view bytes, std::u16string& text) {
  while (!bytes.empty()) {
    // Runs of ASCII, the bulk of every report, go in one step.
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii > 0) {
      const std::size_t end = text.size();
      text.resize(end + ascii);
      for (std::size_t i = 0; i < ascii; ++i) text[end + i] = static_cast<char16_t>(bytes[i]);
      bytes.remove_prefix(ascii);
      continue;
    }
    // The front byte is 0x80 or above here, as Cp1251Character requires of a byte that does not
    // decode.
    const Utf8Character character = DecodeUtf8(bytes);
    if (!character.Valid) {
      text.push_back(Cp1251Character(static_cast<unsigned char>(bytes.front())));
      bytes.remove_prefix(1);
      continue;
    }
    const char32_t codePoint = character.Code;
    if (codePoint >= 0x10000) {
      // A surrogate pair carries the 20 bits left after subtracting 0x10000: U+1F600 has the
      // offset 0xF600 and becomes 0xD83D, 0xDE00.
      const char32_t offset = codePoint - 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(codePoint));
    }
    bytes.remove_prefix(static_cast<std::size_t>(character.Length));
  }
}

std::u16string BytesToUtf16(std::string_view bytes) {
  std::u16string text;
  // One unit per byte is enough: a four-byte sequence becomes two units, a shorter one becomes
  // one.
  text.reserve(bytes.size());
  AppendBytesAsUtf16(bytes, text);
  return text;
}

}  // namespace korvane

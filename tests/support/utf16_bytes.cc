/*
 * Converts test text between UTF-8 and UTF-16 bytes, throwing std::invalid_argument for malformed
 * input. Encoding decodes the UTF-8 strictly into code points and then writes one or two units for
 * each in the chosen byte order. Decoding takes the byte order from the mark, so it accepts only
 * input that starts with one, and drops the mark from the result.
 */
#include "tests/support/utf16_bytes.h"

#include <stdexcept>
#include <vector>

namespace korvane::test {
namespace {

std::vector<char32_t> CodePointsOfUtf8(std::string_view utf8) {
  std::vector<char32_t> codes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The sequence's length, the bits its lead byte holds, and the least code it may encode.
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if (lead >= 0xC0 && lead < 0xE0) {
      length = 2;
      code = lead & 0x1F;
      // Rejects overlong forms: C0 80 would decode to 0, which is below 0x80 and needs just one
      // byte.
      least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      code = lead & 0x0F;
      least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      code = lead & 0x07;
      least = 0x10000;
    } else {
      throw std::invalid_argument("not UTF-8");
    }
    // Checked before the continuation loop, which would otherwise read past the end of the text.
    if (i + static_cast<std::size_t>(length) > utf8.size()) {
      throw std::invalid_argument("cut short");
    }
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) throw std::invalid_argument("not a continuation byte");
      // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as
      // 0x20AC, the euro sign.
      code = code << 6 | (next & 0x3F);
    }
    // Besides overlong forms, this refuses codes above the Unicode range and the surrogates, which
    // stand for no character on their own.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      throw std::invalid_argument("not a character");
    }
    codes.push_back(code);
    i += static_cast<std::size_t>(length);
  }
  return codes;
}

// Shifts bind tighter than |, so each lead byte is its marker plus the code's top bits. U+0436
// gives 0xC0 | 0x10 and 0x80 | 0x36, the bytes D0 B6. The code must not exceed 0x10FFFF, which
// both callers' sources keep to.
void AppendUtf8(char32_t code, std::string& utf8) {
  if (code < 0x80) {
    utf8 += static_cast<char>(code);
  } else if (code < 0x800) {
    utf8 += static_cast<char>(0xC0 | code >> 6);
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    utf8 += static_cast<char>(0xE0 | code >> 12);
    utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | code >> 18);
    utf8 += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendUnit(char16_t unit, ByteOrder order, std::string& bytes) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  if (order == ByteOrder::Little) {
    bytes += low;
    bytes += high;
  } else {
    bytes += high;
    bytes += low;
  }
}

}  // namespace

std::string Utf16Of(std::string_view utf8, ByteOrder order, bool mark) {
  std::string bytes;
  if (mark) AppendUnit(0xFEFF, order, bytes);
  for (const char32_t code : CodePointsOfUtf8(utf8)) {
    if (code < 0x10000) {
      AppendUnit(static_cast<char16_t>(code), order, bytes);
    } else {
      // A code beyond 16 bits is split into two halves of ten bits. U+1F600 less 0x10000 is
      // 0xF600, whose top part 0x3D gives D83D and whose low part 0x200 gives DE00.
      AppendUnit(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)), order, bytes);
      AppendUnit(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)), order, bytes);
    }
  }
  return bytes;
}

std::string Utf8Of(std::string_view utf16) {
  if (utf16.size() % 2 != 0 || utf16.size() < 2) throw std::invalid_argument("not UTF-16");
  std::vector<char16_t> units;
  for (std::size_t i = 0; i < utf16.size(); i += 2) {
    const auto first = static_cast<unsigned char>(utf16[i]);
    const auto second = static_cast<unsigned char>(utf16[i + 1]);
    // Units are first put together as big-endian; the mark then tells whether that was right.
    units.push_back(static_cast<char16_t>(first << 8 | second));
  }
  if (units[0] == 0xFFFE) {  // little-endian: every unit read the wrong way round
    // The bytes 41 00 were read as 0x4100, and the swap makes them 0x0041.
    for (char16_t& unit : units) unit = static_cast<char16_t>(unit << 8 | unit >> 8);
  } else if (units[0] != 0xFEFF) {
    throw std::invalid_argument("no byte-order mark");
  }
  std::string utf8;
  // Starts after the mark, so input holding nothing else gives an empty string.
  for (std::size_t i = 1; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00), utf8);
      // Steps over the low surrogate, which has just been used; otherwise the next round would
      // take it for a lone one.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      throw std::invalid_argument("lone surrogate");
    } else {
      AppendUtf8(unit, utf8);
    }
  }
  return utf8;
}

}  // namespace korvane::test

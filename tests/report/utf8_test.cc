// DecodeUtf8 against a table of well-formed sequences of each length, at the edges of their ranges,
// and of byte sequences that only look like UTF-8.
#include "report/utf8.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace korvane {
namespace {

struct Case {
  std::string name;
  std::string bytes;
  char32_t code;  // the code point, or the first byte's value when not valid
  int length;
  bool valid;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    // Well-formed, at the lowest and highest value of each length.
    {"AsciiNul", std::string("\0z", 2), 0x00, 1, true},
    {"AsciiLast", "\x7f", 0x7F, 1, true},
    {"TwoBytesFirst", "\xc2\x80", 0x80, 2, true},
    {"TwoBytesLast", "\xdf\xbf", 0x7FF, 2, true},
    {"ThreeBytesFirst", "\xe0\xa0\x80", 0x800, 3, true},
    {"ThreeBytesBeforeSurrogates", "\xed\x9f\xbf", 0xD7FF, 3, true},
    {"ThreeBytesAfterSurrogates", "\xee\x80\x80", 0xE000, 3, true},
    {"ThreeBytesLast", "\xef\xbf\xbf", 0xFFFF, 3, true},
    {"FourBytesFirst", "\xf0\x90\x80\x80", 0x10000, 4, true},
    {"FourBytesLast", "\xf4\x8f\xbf\xbf", 0x10FFFF, 4, true},
    {"OnlyTheFirstCharacter", "\xd0\x96\xd0\x96", 0x416, 2, true},
    // Overlong forms.
    {"OverlongTwoBytesC0", "\xc0\xaf", 0xC0, 1, false},
    {"OverlongTwoBytesC1", "\xc1\xbf", 0xC1, 1, false},
    {"OverlongThreeBytes", "\xe0\x9f\xbf", 0xE0, 1, false},
    {"OverlongFourBytes", "\xf0\x8f\xbf\xbf", 0xF0, 1, false},
    // Encoded surrogates.
    {"HighSurrogate", "\xed\xa0\x80", 0xED, 1, false},
    {"LowSurrogate", "\xed\xbf\xbf", 0xED, 1, false},
    // Past U+10FFFF.
    {"JustPast10FFFF", "\xf4\x90\x80\x80", 0xF4, 1, false},
    {"LeadF5", "\xf5\x80\x80\x80", 0xF5, 1, false},
    {"LeadFF", "\xff", 0xFF, 1, false},
    // Cut short, at the end of the bytes or by a byte that does not continue the sequence.
    {"TwoBytesCutAtTheEnd", "\xd0", 0xD0, 1, false},
    {"ThreeBytesCutAtTheEnd", "\xe2\x82", 0xE2, 1, false},
    {"FourBytesCutAtTheEnd", "\xf0\x9f\x99", 0xF0, 1, false},
    {"ThreeBytesCutByAscii", "\xe2\x82z", 0xE2, 1, false},
    {"FourBytesCutByALead", "\xf0\x9f\x99\xd0\x96", 0xF0, 1, false},
    {"StrayContinuation", "\x80", 0x80, 1, false},
};

class DecodeUtf8Test : public testing::TestWithParam<Case> {};

TEST_P(DecodeUtf8Test, TakesOneCharacterOrOneByte) {
  const Case& c = GetParam();
  const Utf8Character character = DecodeUtf8(c.bytes);
  EXPECT_EQ(character.Valid, c.valid);
  EXPECT_EQ(character.Length, c.length);
  EXPECT_EQ(static_cast<unsigned>(character.Code), static_cast<unsigned>(c.code));
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeUtf8Test, testing::ValuesIn(kCases), test::CaseName());

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    bool valid;
    std::string text;
  };
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const Case cases[] = {
      {"", true, ""},
      {"plain.txt", true, "plain.txt"},
      {"файл €𝄞", true, "файл €𝄞"},
      {std::string("a\0b", 3), true, std::string("a\0b", 3)},
      {"b\xFF.txt", false, "b" + r + ".txt"},
      {"\xC3", false, r},                          // cut short at the end
      {"\xE2\x82x", false, r + r + "x"},           // cut short before a plain byte
      {"\xC0\xAF", false, r + r},                  // overlong "/"
      {"\xE0\x80\xAF", false, r + r + r},          // overlong "/" in three bytes
      {"\xED\xA0\x80", false, r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", false, r + r + r + r},  // above U+10FFFF
      {"\x80x", false, r + "x"},                   // a lone continuation byte
      {"\xD0\x9F\xF0\x9F\x98\x80", true, "\xD0\x9F\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(ValidUtf8(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace korvane

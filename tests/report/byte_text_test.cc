// Bytes to UTF-16: UTF-8 where the bytes form it, Windows-1251 byte by byte elsewhere.
#include "report/byte_text.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace korvane {
namespace {

struct Case {
  const char* name;
  // Built from a plain literal, a string would end at the first NUL, so the row with a NUL passes
  // its length.
  std::string Bytes;
  std::u16string Text;
};

// A sequence that is not well-formed UTF-8 is not dropped: its bytes are read singly as
// Windows-1251, so C0 AF gives U+0410 and U+0407. Byte 0x98 has no character in that code page and
// becomes U+FFFD. The four-byte sequence yields two UTF-16 units, a surrogate pair.
const Case kCases[] = {
    {"ASCII", "1. notes.txt", u"1. notes.txt"},
    {"Utf8Cyrillic", "Пример", u"Пример"},
    {"Windows1251Cyrillic", "\xcf\xf0\xe8\xec\xe5\xf0", u"Пример"},
    {"BothInOneLine", "\xd1\xf7\xe5\xf2 - найдено", u"Счет - найдено"},
    {"Windows1251PunctuationAndYo", "\xab\xa8\xbb \x96 \xb9\x85", u"«Ё» – №…"},
    {"Undefined0x98", "a\x98z", u"a\uFFFDz"},
    {"FourByteSequence", "\xf0\x9f\x99\x82", u"🙂"},
    {"OverlongFormIsTwoBytes", "\xc0\xaf", u"А\u0407"},
    {"EncodedSurrogateIsThreeBytes", "\xed\xa0\x80", u"н\u00a0\u0402"},
    {"TruncatedSequenceAtTheEnd", "x\xe2\x82", u"xв\u201A"},
    {"BeyondU10FFFF", "\xf4\x90\x80\x80", u"ф\u0452\u0402\u0402"},
    {"NulIsKept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

class BytesToUtf16Test : public testing::TestWithParam<Case> {};

TEST_P(BytesToUtf16Test, ReadsEachByteOnce) {
  EXPECT_EQ(BytesToUtf16(GetParam().Bytes), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, BytesToUtf16Test, testing::ValuesIn(kCases), test::CaseName());

TEST(AppendBytesAsUtf16, KeepsWhatTheTextHeld) {
  // The text starts non-empty, so a version that assigned instead of appending would lose the
  // prefix.
  std::u16string text = u"Файл: ";
  AppendBytesAsUtf16("\xcf\xf0\xe8\xec\xe5\xf0.txt", text);
  EXPECT_EQ(text, u"Файл: Пример.txt");
}

}  // namespace
}  // namespace korvane

/*
 * Checks how raw bytes are classed as text: byte-order marks, wide encodings, lines with NUL
 * bytes, the form of non-ASCII lines, and where a piece of text may be cut. Two tables of byte
 * strings go through SniffText, WideEncodingOf and WholeLinesOf, and the loop under each table
 * compares the results with the row. Wide rows are built from ASCII text by Widened, and a row
 * that needs a byte-order mark puts it in front itself. The rows share no changing state, so their
 * order does not matter.
 */
#include "findings/text_sniff.h"

#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using namespace std::string_literals;

// `text` (ASCII) in a wide encoding: each character widened to `width` bytes in the given order.
std::string Widened(const std::string& text, std::size_t width, bool little) {
  std::string wide;
  for (const char c : text) {
    std::string unit(width, '\0');
    // Index 0 is the low byte in little-endian order, width - 1 in big-endian: 'a' at width 4
    // gives 61 00 00 00 or 00 00 00 61.
    unit[little ? 0 : width - 1] = c;
    wide += unit;
  }
  return wide;
}

// "Привет" in Windows-1251, and in UTF-8.
const std::string kCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kUtf8Cyrillic = "Привет";

TEST(SniffText, TellsMarksWideTextNulBytesAndNonAsciiLines) {
  struct Case {
    std::string name;
    std::string bytes;
    bool utf8Mark;
    WideEncoding wide;
    bool wideByMark;
    // Counted from 1, with 0 for none. Rows of wide text expect 0 although they are full of NUL
    // bytes, since those bytes belong to its characters.
    std::int64_t firstNulLine;
    NonAsciiForm form;
    std::int64_t firstLine;  // of the form
    // Depends on letters readable as UTF-8: the Windows1251 row expects false, while Mixed expects
    // true for the sake of its UTF-8 line.
    bool cyrillic;
  };
  using W = WideEncoding;
  using F = NonAsciiForm;
  const Case cases[] = {
      {"PlainAscii", "a\r\nb\n", false, W::None, false, 0, F::None, 0, false},
      {"Empty", "", false, W::None, false, 0, F::None, 0, false},
      {"Utf8Cyrillic", "a\n" + kUtf8Cyrillic + "\n", false, W::None, false, 0, F::Utf8, 2, true},
      {"Utf8Latin", "caf\xC3\xA9\n", false, W::None, false, 0, F::Utf8, 1, false},
      {"Windows1251", "a\rb\r" + kCp1251 + "\r", false, W::None, false, 0, F::NotUtf8, 3, false},
      {"Mixed", kCp1251 + "\n" + kUtf8Cyrillic, false, W::None, false, 0, F::Mixed, 1, true},
      // The mark is no character of line 1.
      {"Utf8Mark", "\xEF\xBB\xBFold\n", true, W::None, false, 0, F::None, 0, false},
      {"Utf8MarkAndCyrillic", "\xEF\xBB\xBF" + kUtf8Cyrillic, true, W::None, false, 0, F::Utf8, 1,
       true},
      // Not UTF-8 however short: an overlong form, a surrogate, a sequence cut short.
      {"Overlong", "\xC0\xAF", false, W::None, false, 0, F::NotUtf8, 1, false},
      {"Surrogate", "\xED\xA0\x80", false, W::None, false, 0, F::NotUtf8, 1, false},
      {"CutShort", "a\n\xD0", false, W::None, false, 0, F::NotUtf8, 2, false},
      {"Utf16LEMark", "\xFF\xFE" + Widened("ab\r\n", 2, true), false, W::Utf16LE, true, 0, F::None,
       0, false},
      {"Utf16BEMark", "\xFE\xFF" + Widened("ab\r\n", 2, false), false, W::Utf16BE, true, 0,
       F::None, 0, false},
      {"Utf32LEMark", "\xFF\xFE\0\0"s + Widened("ab", 4, true), false, W::Utf32LE, true, 0, F::None,
       0, false},
      {"Utf32BEMark", "\0\0\xFE\xFF"s + Widened("ab", 4, false), false, W::Utf32BE, true, 0,
       F::None, 0, false},
      {"Utf16LEWithoutMark", Widened("hello\r\nworld\r\n", 2, true), false, W::Utf16LE, false, 0,
       F::None, 0, false},
      {"Utf16BEWithoutMark", Widened("hello\r\n", 2, false), false, W::Utf16BE, false, 0, F::None,
       0, false},
      {"Utf32LEWithoutMark", Widened("hello\r\n", 4, true), false, W::Utf32LE, false, 0, F::None,
       0, false},
      // Cyrillic letters fill both bytes of their units; the ASCII ones between them give it away.
      {"RussianUtf16LEWithoutMark", "\x1F\x04\x40\x04 \0a\0b\0\r\0\n\0"s, false, W::Utf16LE,
       false, 0, F::None, 0, false},
      // NUL bytes that are no wide text: a program's header, a stray NUL, NUL characters.
      {"Binary", "MZ\x90\0\x03\0\0\0\x04\0\0\0"s, false, W::None, false, 1, F::NotUtf8, 1, false},
      {"StrayNul", "ab\ncd\0ef\n"s, false, W::None, false, 2, F::None, 0, false},
      {"NulCharacters", Widened("ab", 2, true) + "\0\0"s, false, W::None, false, 1, F::None, 0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextTraits traits = SniffText(c.bytes);
    EXPECT_EQ(traits.Utf8Mark, c.utf8Mark);
    EXPECT_EQ(traits.Wide, c.wide);
    // WideEncodingOf works from the same bytes on its own and must give the same answer as
    // SniffText.
    EXPECT_EQ(WideEncodingOf(c.bytes), c.wide);
    EXPECT_EQ(traits.WideByMark, c.wideByMark);
    EXPECT_EQ(traits.FirstNulLine, c.firstNulLine);
    EXPECT_EQ(traits.NonAscii.Form(), c.form);
    EXPECT_EQ(traits.NonAscii.FirstLine(), c.firstLine);
    EXPECT_EQ(traits.NonAscii.MostlyCyrillic(), c.cyrillic);
  }
}

TEST(WholeLinesOf, CutsWhereTheCutBreaksNothing) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string kept;
  };
  // With a line break present, the text is kept up to and including the last one. Without one,
  // just a UTF-8 sequence left incomplete at the very end is dropped: E2 announces three bytes, so
  // "ab\xE2\x82" loses two. In "ab\xCF\xF0x" the broken bytes are not at the end, and four
  // continuation bytes have no lead byte, so both stay whole.
  const Case cases[] = {
      {"AfterTheLastBreak", "a\r\nb\nhalf a li", "a\r\nb\n"},
      {"AfterALoneCr", "a\rb", "a\r"},
      {"NoBreakAndWholeSequences", "ab\xD0\x9F", "ab\xD0\x9F"},
      {"NoBreakAndASequenceCut", "ab\xE2\x82", "ab"},
      {"NoBreakAndALeadByteLast", "ab\xF0", "ab"},
      {"NoBreakAndNotUtf8", "ab\xCF\xF0x", "ab\xCF\xF0x"},
      {"Continuations", "\x80\x80\x80\x80", "\x80\x80\x80\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WholeLinesOf(c.bytes), c.kept);
  }
}

}  // namespace
}  // namespace korvane

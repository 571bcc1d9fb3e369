// UTF-16 with a byte-order mark read as UTF-8 and written back: every form of character, both
// byte orders, the faults with their offsets, and the fast path over runs of ASCII, whose edges
// are where a word-at-a-time loop goes wrong.
#include "engine/utf16_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "tests/support/case_name.h"
#include "tests/support/utf16_bytes.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using Kind = Utf16Fault::Kind;

// Checks the mark reader, the two decoders and the encoder with three tables and one generated
// sweep. The decode table takes its byte order from Utf16MarkOf, so a broken mark check fails
// there too. Rows that decode must give the same text through DecodeMarkedUtf16, and rows with a
// fault must give no value there. The sweep compares both directions with test::Utf16Of, so a
// mistake shared by decoder and encoder still shows.
struct MarkCase {
  std::string name;
  std::string bytes;
  std::optional<Utf16Order> order;
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class Utf16Mark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Utf16Mark, NamesTheByteOrder) { EXPECT_EQ(Utf16MarkOf(GetParam().bytes), GetParam().order); }

// The s suffix keeps NUL bytes, at which a plain literal would end when it becomes a std::string.
// The text is joined with + because a hex escape takes in every hex digit that follows, so an a
// right after \xFE would become part of it. FF FE 00 00 begins like the little-endian mark, so the
// first two bytes alone cannot decide.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf16Mark,
    ::testing::Values(MarkCase{"Empty", "", std::nullopt},
                      MarkCase{"HalfAMark", "\xFF", std::nullopt},
                      MarkCase{"Little", "\xFF\xFE", Utf16Order::Little},
                      MarkCase{"Big", "\xFE\xFF", Utf16Order::Big},
                      MarkCase{"LittleBeforeText", "\xFF\xFE" + "a\0"s, Utf16Order::Little},
                      MarkCase{"Utf32LittleStaysBytes", "\xFF\xFE\0\0a\0\0\0"s, std::nullopt},
                      MarkCase{"Utf32Big", "\0\0\xFE\xFF"s, std::nullopt},
                      MarkCase{"Utf8Mark", "\xEF\xBB\xBF", std::nullopt},
                      MarkCase{"MarkNotAtTheStart", "a\xFF\xFE", std::nullopt}),
    test::CaseName());

struct DecodeCase {
  std::string name;
  std::string bytes;
  std::variant<std::string, Utf16Fault> expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Utf16Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf16Decode, GivesTheUtf8OrTheFirstFault) {
  const DecodeCase& c = GetParam();
  const std::optional<Utf16Order> order = Utf16MarkOf(c.bytes);
  ASSERT_TRUE(order);
  // The bytes go in with the mark still in front: the text comes back without it, while fault
  // offsets count from the start of the mark.
  const std::variant<TextBuffer, Utf16Fault> decoded = DecodeUtf16(c.bytes, *order);
  if (const std::string* text = std::get_if<std::string>(&c.expected)) {
    ASSERT_TRUE(std::holds_alternative<TextBuffer>(decoded));
    EXPECT_EQ(std::get<TextBuffer>(decoded).View(), *text);
    EXPECT_EQ(DecodeMarkedUtf16(c.bytes)->View(), *text);
  } else {
    ASSERT_TRUE(std::holds_alternative<Utf16Fault>(decoded));
    const Utf16Fault& fault = std::get<Utf16Fault>(decoded);
    EXPECT_EQ(fault.What, std::get<Utf16Fault>(c.expected).What);
    EXPECT_EQ(fault.Offset, std::get<Utf16Fault>(c.expected).Offset);
    EXPECT_FALSE(DecodeMarkedUtf16(c.bytes));
  }
}

// 40 ASCII characters as UTF-16LE: past the sixteen units taken at once, twice.
const std::string kAsciiLe = test::Utf16Of(std::string(40, 'x'), test::ByteOrder::Little, false);

// A fault's offset is that of the first byte of the bad unit: after the mark and one letter it is
// 2 + 2 = 4, after the mark and 40 letters 2 + 80 = 82. In FirstFaultWins the size is odd too, but
// the leftover byte at 4 comes after the surrogate at 2. PairBig works out as 0x10000 + (0x3D <<
// 10) + 0x200 = U+1F600.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf16Decode,
    ::testing::Values(
        DecodeCase{"MarkAlone", "\xFF\xFE", ""s},
        DecodeCase{"AsciiLittle", "\xFF\xFE" + "a\0\r\0\n\0"s, "a\r\n"s},
        DecodeCase{"AsciiBig", "\xFE\xFF\0a\0\r\0\n"s, "a\r\n"s},
        DecodeCase{"NulIsACharacter", "\xFF\xFE" + "a\0\0\0"s, "a\0"s},
        DecodeCase{"TwoAndThreeBytes", "\xFF\xFE\xE9\x00\x30\x04\xAC\x20"s,
                   "\xC3\xA9\xD0\xB0\xE2\x82\xAC"s},
        DecodeCase{"LastBeforeSurrogates", "\xFE\xFF\xD7\xFF\xE0\x00"s,
                   "\xED\x9F\xBF\xEE\x80\x80"s},
        DecodeCase{"PairBig", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"s},
        DecodeCase{"PairLittleHighest", "\xFF\xFE\xFF\xDB\xFF\xDF"s, "\xF4\x8F\xBF\xBF"s},
        DecodeCase{"MarkAgainIsAnOrdinaryCharacter", "\xFF\xFE\xFF\xFE"s, "\xEF\xBB\xBF"s},
        DecodeCase{"OddSize", "\xFF\xFE" + "a\0b"s, Utf16Fault{Kind::OddSize, 4}},
        DecodeCase{"MarkAndOneByte", "\xFF\xFE\x41"s, Utf16Fault{Kind::OddSize, 2}},
        DecodeCase{"LoneLow", "\xFF\xFE" + "a\0\x00\xDC"s, Utf16Fault{Kind::LoneSurrogate, 4}},
        DecodeCase{"HighAtTheEnd", "\xFE\xFF\0a\xD8\x3D"s, Utf16Fault{Kind::LoneSurrogate, 4}},
        DecodeCase{"HighBeforeAnOddByte", "\xFE\xFF\xD8\x3D\xDE"s,
                   Utf16Fault{Kind::LoneSurrogate, 2}},
        DecodeCase{"HighBeforeAnotherHigh", "\xFE\xFF\xD8\x3D\xD8\x3D\xDE\x00"s,
                   Utf16Fault{Kind::LoneSurrogate, 2}},
        DecodeCase{"SurrogateAfterAsciiRuns", "\xFF\xFE"s + kAsciiLe + "\x00\xDC"s + kAsciiLe,
                   Utf16Fault{Kind::LoneSurrogate, 82}},
        DecodeCase{"FirstFaultWins", "\xFF\xFE\x00\xDC"s + "a",
                   Utf16Fault{Kind::LoneSurrogate, 2}}),
    test::CaseName());

// Texts that put characters of every length at the edges of the runs taken at once, each read
// from and written to both byte orders and compared with the reference conversion.
TEST(Utf16RoundTrip, AgreesWithTheReferenceAtEveryEdgeOfTheAsciiRuns) {
  // Characters of two, three and four UTF-8 bytes, a line break of two characters, and NUL, built
  // by count because a plain literal would end at it.
  const std::string characters[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r\n",
                                    std::string(1, '\0')};
  for (const std::string& character : characters) {
    // With at = 15 the four-byte character fills units 15 and 16, so its surrogate pair straddles
    // the edge of the first sixteen; 0 and 40 put the character before and after all the letters.
    for (std::size_t at = 0; at <= 40; ++at) {
      const std::string text = std::string(at, 'a') + character + std::string(40 - at, 'b');
      for (const test::ByteOrder order : {test::ByteOrder::Little, test::ByteOrder::Big}) {
        const Utf16Order ours =
            order == test::ByteOrder::Little ? Utf16Order::Little : Utf16Order::Big;
        // The reference text starts with the mark, so the check below skips a single combination:
        // NUL at position 0 in little-endian order.
        const std::string utf16 = test::Utf16Of(text, order);
        SCOPED_TRACE(testing::PrintToString(text));
        // Starting FF FE 00 00, the mark of UTF-32LE, the file stays bytes (see Utf16Mark).
        if (utf16.starts_with(std::string_view("\xFF\xFE\0\0", 4))) continue;
        const std::optional<TextBuffer> decoded = DecodeMarkedUtf16(utf16);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->View(), text);
        // The encoder has to write the mark itself, since the reference it is compared with starts
        // with one.
        const std::optional<TextBuffer> encoded = EncodeUtf16(text, ours);
        ASSERT_TRUE(encoded);
        ASSERT_EQ(encoded->View(), utf16);
      }
    }
  }
}

struct NotUtf8Case {
  std::string name;
  std::string bytes;
};

void PrintTo(const NotUtf8Case& c, std::ostream* out) { *out << c.name; }

class Utf16EncodeRefuses : public ::testing::TestWithParam<NotUtf8Case> {};

// Alone and after a run of ASCII long enough to be taken at once.
TEST_P(Utf16EncodeRefuses, BytesThatAreNotUtf8) {
  for (const std::string& text : {GetParam().bytes, std::string(33, 'a') + GetParam().bytes}) {
    EXPECT_FALSE(EncodeUtf16(text, Utf16Order::Little));
    // The added letter moves the fault from the end of the text to its inside: after E2 82 the
    // encoder meets z where a continuation byte belongs.
    EXPECT_FALSE(EncodeUtf16(text + "z", Utf16Order::Big));
  }
}

// The overlong rows spell 2F, a one-byte character, in two, three and four bytes. ED A0 80 would
// be U+D800, a surrogate, and F4 90 80 80 would be U+110000, one past the last character. In the
// last row CF opens a two-byte character that F0 cannot continue.
INSTANTIATE_TEST_SUITE_P(Table, Utf16EncodeRefuses,
                         ::testing::Values(NotUtf8Case{"StrayContinuation", "\x80"},
                                           NotUtf8Case{"CutShort", "\xE2\x82"},
                                           NotUtf8Case{"OverlongTwo", "\xC0\xAF"},
                                           NotUtf8Case{"OverlongThree", "\xE0\x80\xAF"},
                                           NotUtf8Case{"OverlongFour", "\xF0\x80\x80\xAF"},
                                           NotUtf8Case{"EncodedSurrogate", "\xED\xA0\x80"},
                                           NotUtf8Case{"PastTheLastCharacter", "\xF4\x90\x80\x80"},
                                           NotUtf8Case{"NoSuchLead", "\xF8\x88\x80\x80\x80"},
                                           NotUtf8Case{"OneByteCodePage", "\xCF\xF0\xE8"}),
                         test::CaseName());

}  // namespace
}  // namespace korvane

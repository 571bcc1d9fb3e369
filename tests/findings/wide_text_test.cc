// What the warnings say about UTF-16 and UTF-32 files in a run with --utf16: the Input files the
// run leaves as bytes, and the block list files, which are looked at as that run reads them.
#include "findings/wide_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/workspace.h"
#include "findings/warnings.h"
#include "tests/support/block_text.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_folder.h"
#include "tests/support/utf16_bytes.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using test::Block;
using test::ByteOrder;
using test::Utf16Of;
using Kind = Utf16Fault::Kind;

// Ends in the option's name and a space, so that each expected text can go on with what --utf16
// does: "leaves it as bytes" or "reads only UTF-16".
const std::string kNoMatch =
    "no block can match in it, since lines are compared byte for byte; --utf16 ";

struct NotDecodedCase {
  std::string name;
  std::string bytes;
  // Handed to NotDecodedWarning as given, so the row must keep it in step with the bytes; nullopt
  // stands for a file with no decoding fault to tell.
  std::optional<Utf16Fault> fault;  // as the run tells it
  std::string warning;              // in English, empty for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NotDecodedCase. Failures then show the row's name in place of a dump of the struct.
void PrintTo(const NotDecodedCase& c, std::ostream* out) { *out << c.name; }

class NotDecoded : public ::testing::TestWithParam<NotDecodedCase> {};

TEST_P(NotDecoded, SaysWhyTheFileStaysBytes) {
  const NotDecodedCase& c = GetParam();
  const std::optional<Finding> warning = NotDecodedWarning("a.txt", c.bytes, c.fault);
  // An empty expected text means that there must be no warning at all; returning here keeps the
  // checks below from reading an empty optional.
  if (c.warning.empty()) {
    EXPECT_FALSE(warning);
    return;
  }
  ASSERT_TRUE(warning);
  EXPECT_TRUE(warning->ChangesOutcome);
  EXPECT_EQ(FormatFinding(*warning, "EN"), c.warning);
}

// Fault offsets count from 0 and include the mark. In LoneSurrogate the mark takes bytes 0 and 1,
// 'a' takes 2 and 3, and the unit D800 starts at 4; in OddSize the five bytes end at byte 4. The
// mark there is a literal of its own because an 'a' right after \xFE would be read as one more hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Table, NotDecoded,
    ::testing::Values(
        NotDecodedCase{"LoneSurrogate", "\xFF\xFE" + "a\0\x00\xD8"s,
                       Utf16Fault{Kind::LoneSurrogate, 4},
                       "Input/a.txt: is UTF-16LE text (by its byte-order mark): " + kNoMatch +
                           "leaves it as bytes, since it is not valid UTF-16: a lone surrogate at "
                           "byte 4"},
        NotDecodedCase{"OddSize", "\xFE\xFF\0a\0"s, Utf16Fault{Kind::OddSize, 4},
                       "Input/a.txt: is UTF-16BE text (by its byte-order mark): " + kNoMatch +
                           "leaves it as bytes, since it is not valid UTF-16: an odd number of "
                           "bytes, the last one at byte 4"},
        NotDecodedCase{"Utf32", "\xFF\xFE\0\0a\0\0\0"s, std::nullopt,
                       "Input/a.txt: is UTF-32LE text (by its byte-order mark): " + kNoMatch +
                           "reads only UTF-16 with a byte-order mark"},
        NotDecodedCase{
            "Utf16WithoutMark", Utf16Of("old\r\nline\r\n", ByteOrder::Big, false), std::nullopt,
            "Input/a.txt: is UTF-16BE text (by NUL bytes between its letters): " + kNoMatch +
                "reads only UTF-16 with a byte-order mark"},
        NotDecodedCase{"Utf8", "old\r\n", std::nullopt, ""}),
    test::CaseName());

// The table's tests are registered under "Table/NotDecoded", so this plain test can use the suite
// name without a clash. It takes the bytes and fault of the OddSize row and changes just the
// language.
TEST(NotDecoded, SpeaksRussianToo) {
  const std::optional<Finding> warning =
      NotDecodedWarning("a.txt", "\xFE\xFF\0a\0"s, Utf16Fault{Kind::OddSize, 4});
  ASSERT_TRUE(warning);
  EXPECT_EQ(FormatFinding(*warning, "RU"),
            "Input/a.txt: текст в кодировке UTF-16BE (по метке порядка байтов): ни один блок в нем "
            "не найдется, ведь строки сравниваются побайтно; --utf16 оставляет его байтами, так "
            "как это некорректный UTF-16: нечетное число байтов, последний в байте 4");
}

// Formats the findings in the order WarningsBeforeRun returns them, so comparing the whole vector
// checks their order and number as well as their text.
std::vector<std::string> WarningLines(const test::Workspace& workspace, bool decodeUtf16) {
  std::vector<std::string> lines;
  for (const Finding& finding :
       WarningsBeforeRun(MakeWorkspacePaths(workspace.Folder()), {}, decodeUtf16)) {
    lines.push_back(FormatFinding(finding, "EN"));
  }
  return lines;
}

// Looks for one exact line and lets others stand beside it, for workspaces where more than one
// finding may come up.
bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A block list saved as UTF-16 is read as text: its own findings count its decoded lines, and
// nothing is said of its encoding. Without the option the encoding is the one finding.
TEST(WarningsWithUtf16, LookAtBlockListFilesAsTheRunReadsThem) {
  const std::string items = "UPDATE_BEGIN_1\r\nold\r\n";  // no end marker
  const test::Workspace workspace(
      {{"Input/a.txt", "old\r\n"},
       {"Output/", ""},
       {"Replacement/ItemsToBeReplaced.txt", Utf16Of(items, ByteOrder::Little)},
       {"Replacement/Replacement.txt", Utf16Of(Block("1", {"new"}), ByteOrder::Big)}});
  EXPECT_EQ(WarningLines(workspace, true),
            std::vector<std::string>{"Replacement/ItemsToBeReplaced.txt:1: block 1 has no end "
                                     "marker; it runs to the end of the file"});
  // Both lists are UTF-16 here and neither is decoded, so the check looks for the line about the
  // items and leaves room for others.
  const std::vector<std::string> plain = WarningLines(workspace, false);
  EXPECT_TRUE(Holds(plain,
                    "Replacement/ItemsToBeReplaced.txt: is UTF-16LE text (by its byte-order "
                    "mark): its marker lines are not recognised, so it holds no block; --utf16 "
                    "would read it as text"));
}

TEST(WarningsWithUtf16, TellTheFaultOfABlockListLeftAsBytes) {
  // One byte after whole two-byte units makes the size odd, which is the fault wanted; the mark in
  // front is still intact, so the file is still recognised as UTF-16BE.
  const test::Workspace workspace(
      {{"Input/a.txt", "old\r\n"},
       {"Output/", ""},
       {"Replacement/ItemsToBeReplaced.txt", Block("1", {"old"})},
       {"Replacement/Replacement.txt", Utf16Of(Block("1", {"new"}), ByteOrder::Big) + "x"}});
  const std::vector<std::string> lines = WarningLines(workspace, true);
  // The size without the extra "x" is also the offset of that "x", since offsets count from 0:
  // after 40 bytes the next one is byte 40.
  const std::size_t size = Utf16Of(Block("1", {"new"}), ByteOrder::Big).size();
  EXPECT_TRUE(Holds(lines,
                    "Replacement/Replacement.txt: is UTF-16BE text (by its byte-order mark): its "
                    "marker lines are not recognised, so it holds no block; --utf16 leaves it as "
                    "bytes, since it is not valid UTF-16: an odd number of bytes, the last one at "
                    "byte " +
                        std::to_string(size)))
      << testing::PrintToString(lines);
}

}  // namespace
}  // namespace korvane

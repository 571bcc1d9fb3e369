// Loading bytes into lines and saving lines as CR LF text.
#include "engine/line_list.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Bytes and lines are std::string values, not C strings, so a row can carry a NUL in the middle
// and still be compared over its full length.
struct SplitCase {
  const char* name;
  std::string bytes;
  LineList lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase; a failing case is then shown by its name.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

// A CR joins only an LF directly after it. In "a\n\rb" the LF ends "a" and the CR ends an empty
// line; in "a\0\r\0\n" a NUL parts CR from LF, so each ends a line of its own.
const SplitCase kSplitCases[] = {
    {"CrLf", "a\r\nb", {"a", "b"}},
    {"LoneLf", "a\nb\n", {"a", "b"}},
    {"LoneCr", "a\rb\r", {"a", "b"}},
    {"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
    {"CrCrIsTwoBreaks", "a\r\rb", {"a", "", "b"}},
    {"FinalBreakMakesNoEmptyLine", "a\r\n\r\n", {"a", ""}},
    {"OnlyCrLfIsOneEmptyLine", "\r\n", {""}},
    {"BlankLinesKept", "\n\n x\n", {"", "", " x"}},
    {"NoFinalBreak", "a", {"a"}},
    // A NUL byte is part of its line: nothing after it is lost.
    {"NulInsideLine", "ab\0cd\r\ne"s, {"ab\0cd"s, "e"}},
    {"NulAfterBreak", "a\r\n\0b"s, {"a", "\0b"s}},
    {"LeadingNul", "\0a\r\n"s, {"\0a"s}},
    {"OnlyNuls", "\0\0"s, {"\0\0"s}},
    {"NulBeforeBreak", "a\0\r\0\n"s, {"a\0"s, "\0"s}},
    {"EmptyFile", "", {}},
    // No encoding is converted: a byte-order mark and bytes above 127 stay as they are.
    {"BytesKept", "\xEF\xBB\xBFk\xE9y\t \r\n\xC0", {"\xEF\xBB\xBFk\xE9y\t ", "\xC0"}},
};

class LoadLinesSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LoadLinesSplit, GivesTheLines) {
  TempFolder folder;
  const std::string path = folder.Path("in.txt");
  WriteBytes(path, GetParam().bytes);
  // Starts filled so that a load which appends, or leaves the list alone for an empty file, fails
  // the comparison.
  LineList lines = {"left over from before"};
  LoadLines(path, lines);
  EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadLinesSplit, ::testing::ValuesIn(kSplitCases),
                         test::CaseName());

struct SaveCase {
  const char* name;
  LineList lines;
  std::string bytes;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

// No lines and one empty line must stay distinct: the first gives zero bytes, the second a single
// "\r\n".
const SaveCase kSaveCases[] = {
    {"EveryLineEndsWithCrLf", {"a", "b"}, "a\r\nb\r\n"},
    {"LastEmptyLineKept", {"a", ""}, "a\r\n\r\n"},
    {"OneEmptyLine", {""}, "\r\n"},
    {"NoLinesIsEmptyFile", {}, ""},
    {"BytesKept", {"\xEF\xBB\xBFk\xE9y\t ", "\xC0"}, "\xEF\xBB\xBFk\xE9y\t \r\n\xC0\r\n"},
};

// Both tests below share this fixture, so one instantiation runs every row against a new file and
// an existing one.
class SaveLinesBytes : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveLinesBytes, WritesCrLfLines) {
  TempFolder folder;
  const std::string path = folder.Path("out.txt");
  SaveLines(path, GetParam().lines);
  EXPECT_EQ(ReadBytes(path), GetParam().bytes);
}

// An existing file is replaced whole: no tail of a longer old content may survive.
TEST_P(SaveLinesBytes, ReplacesLongerContent) {
  TempFolder folder;
  const std::string path = folder.Path("out.txt");
  // 5002 bytes, more than any row writes, so an overwrite without truncation would leave some of
  // them behind.
  WriteBytes(path, std::string(5000, 'x') + "\r\n");
  SaveLines(path, GetParam().lines);
  EXPECT_EQ(ReadBytes(path), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLinesBytes, ::testing::ValuesIn(kSaveCases),
                         test::CaseName());

TEST(LoadThenSave, NormalisesBreaksToCrLfAndKeepsNulBytes) {
  TempFolder folder;
  const std::string path = folder.Path("f.txt");
  // Loads as "a", "b", "c", "" and "d\0e". The s suffix is needed: without it the text would stop
  // at the NUL.
  WriteBytes(path, "a\nb\rc\n\rd\0e\r\n"s);
  LineList lines;
  LoadLines(path, lines);
  SaveLines(path, lines);
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\nc\r\n\r\nd\0e\r\n"s);
}

}  // namespace
}  // namespace korvane

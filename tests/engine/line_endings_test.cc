// Output files that keep their input's line breaks (RunOptions::KeepLineEndings): every kept line
// ends as it did, every line put in ends with the file's most frequent break.
#include <gtest/gtest.h>

#include "engine/line_breaks.h"
#include "engine/run.h"
#include "tests/support/block_text.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/outputs_taker.h"
#include "tests/support/recording_listener.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using test::Block;
using test::Workspace;

struct BreakCase {
  std::string name;
  std::string input;
  std::string output;  // with block "1" (the line "a") replaced by the lines "A" and "B"
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class KeepLineEndings : public ::testing::TestWithParam<BreakCase> {};

// Written as a run writes it, with every kept run copied by the system, and built in memory for
// whoever takes the bytes: all three must agree.
TEST_P(KeepLineEndings, KeepsKeptLinesAndGivesNewOnesTheMostFrequentBreak) {
  const BreakCase& c = GetParam();
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"})},
                       {"Replacement/Replacement.txt", Block("1", {"A", "B"})},
                       {"Input/f", c.input},
                       {"Output/", ""}});
  for (const std::size_t copyMinimum : {std::size_t{64 * 1024}, std::size_t{1}}) {
    RunOptions options;
    options.KeepLineEndings = true;
    options.SystemCopyMinimum = copyMinimum;
    test::RecordingListener listener;
    RunReplacement(workspace.Folder(), listener, options);
    EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f")), c.output)
        << "copied from " << copyMinimum;
  }
  RunOptions options;
  options.KeepLineEndings = true;
  options.DryRun = true;
  test::RecordingListener listener;
  test::OutputsTaker taker(listener);
  RunReplacement(workspace.Folder(), taker, options);
  EXPECT_EQ(taker.Outputs(), (std::map<std::string, std::string>{{"f", c.output}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeepLineEndings,
    ::testing::Values(
        BreakCase{"Lf", "x\na\ny\n", "x\nA\nB\ny\n"}, BreakCase{"Cr", "x\ra\ry\r", "x\rA\rB\ry\r"},
        BreakCase{"CrLf", "x\r\na\r\ny\r\n", "x\r\nA\r\nB\r\ny\r\n"},
        // The replaced line's own break does not count for more than any other.
        BreakCase{"MixedMostlyLf", "x\r\ny\na\r\nz\nw\n", "x\r\ny\nA\nB\nz\nw\n"},
        BreakCase{"MixedMostlyCr", "x\ry\ra\nz\r\n", "x\ry\rA\rB\rz\r\n"},
        BreakCase{"KeptLastLineWithoutBreak", "a\nx", "A\nB\nx"},
        // The lines put in always end with a break, also in place of a last line without one.
        BreakCase{"ReplacedLastLineWithoutBreak", "x\na", "x\nA\nB\n"},
        BreakCase{"NoBreakAtAllGivesCrLf", "a", "A\r\nB\r\n"},
        BreakCase{"TieOfLfAndCrGivesCrLf", "x\ra\ny", "x\rA\r\nB\r\ny"},
        BreakCase{"TieOfLfAndCrLfGivesCrLf", "x\r\na\n", "x\r\nA\r\nB\r\n"},
        BreakCase{"LfCrIsTwoBreaks", "a\n\rx\r", "A\rB\r\rx\r"},
        BreakCase{"NulIsAnOrdinaryByte", "x\0y\na\n"s, "x\0y\nA\nB\n"s}),
    test::CaseName());

TEST(KeepLineEndings, BlockWithoutReplacementLinesJustGoes) {
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a", "b"})},
                       {"Replacement/Replacement.txt", ""},
                       {"Input/f", "x\ra\nb\ny"},
                       {"Output/", ""}});
  RunOptions options;
  options.KeepLineEndings = true;
  test::RecordingListener listener;
  RunReplacement(workspace.Folder(), listener, options);
  EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f")), "x\ry");
}

struct FrequentCase {
  std::string name;
  std::string text;
  std::string_view lineBreak;
};

void PrintTo(const FrequentCase& c, std::ostream* out) { *out << c.name; }

class MostFrequentBreakTable : public ::testing::TestWithParam<FrequentCase> {};

TEST_P(MostFrequentBreakTable, Picks) {
  EXPECT_EQ(MostFrequentBreak(GetParam().text), GetParam().lineBreak);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MostFrequentBreakTable,
    ::testing::Values(FrequentCase{"Empty", "", "\r\n"}, FrequentCase{"NoBreak", "abc", "\r\n"},
                      FrequentCase{"OneLf", "a\n", "\n"}, FrequentCase{"OneCr", "a\r", "\r"},
                      FrequentCase{"CrLfIsNotACrAndAnLf", "a\r\nb\r\nc\nd\r", "\r\n"},
                      FrequentCase{"CrAtTheVeryEnd", "a\rb\r", "\r"},
                      FrequentCase{"LfCrCountsOneOfEach", "a\n\rb\n", "\n"},
                      FrequentCase{"ThreeWayTie", "a\r\nb\nc\r", "\r\n"},
                      FrequentCase{"TieBelowTheMostFrequent", "a\rb\rc\rd\ne\r\n", "\r"}),
    test::CaseName());

}  // namespace
}  // namespace korvane

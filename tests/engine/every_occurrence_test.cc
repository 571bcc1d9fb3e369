// Runs that replace every occurrence of each block: one input file per case, the attempts with
// their counts, the totals and the output's bytes. The literal model pins the same rules over
// random workspaces; these cases are the shapes that are easy to get wrong.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/run.h"
#include "tests/support/block_text.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/recording_listener.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using test::Block;
using test::Crlf;

struct EveryOccurrenceCase {
  const char* name;
  std::string items;
  std::string replacement;
  std::string input;
  bool keepLineEndings;
  std::string checks;                 // the lines of the attempts
  const char* totals;                 // the RunFinished line after "RunFinished "
  std::optional<std::string> output;  // Output/f.txt; nullopt when none may be written
};

void PrintTo(const EveryOccurrenceCase& c, std::ostream* out) { *out << c.name; }

const std::string kReplacements = Block("1", {"R1"}) + Block("2", {"R2a", "R2b"});
const std::string kOneFound = "BlockChecked 1 found\nBlockOccurrences ";

const EveryOccurrenceCase kCases[] = {
    {"AdjacentOccurrencesEachGetTheText", Block("1", {"a"}), kReplacements,
     Crlf({"a", "a", "x", "a"}), false, kOneFound + "3\n", "updated=1 files=1 found=1 total=2",
     Crlf({"R1", "R1", "x", "R1"})},
    {"AdjacentLongerOccurrencesStayApart", Block("2", {"a", "b"}), kReplacements,
     Crlf({"a", "b", "a", "b"}), false, "BlockChecked 2 found\nBlockOccurrences 2\n",
     "updated=1 files=1 found=1 total=2", Crlf({"R2a", "R2b", "R2a", "R2b"})},
    // Each occurrence starts where the one before ends: "a a" twice in five "a" lines.
    {"OccurrencesOverlappingThemselvesAreTakenFromTheTop", Block("1", {"a", "a"}), kReplacements,
     Crlf({"a", "a", "a", "a", "a"}), false, kOneFound + "2\n", "updated=1 files=1 found=1 total=2",
     Crlf({"R1", "R1", "a"})},
    // "2" (b c) takes lines 2-3 over from the first "a b": that one keeps line 1 and its text.
    {"LaterBlockPaintsOverPartOfAnOccurrence", Block("1", {"a", "b"}) + Block("2", {"b", "c"}),
     kReplacements, Crlf({"a", "b", "c", "a", "b", "x"}), false,
     kOneFound + "2\nBlockChecked 2 found\nBlockOccurrences 1\n",
     "updated=1 files=1 found=2 total=2", Crlf({"R1", "R2a", "R2b", "R1", "x"})},
    // "2" cuts each "a b c" in two: the text goes in at the "a" line, once per occurrence.
    {"LaterBlockInsideEachOccurrence", Block("1", {"a", "b", "c"}) + Block("2", {"b"}),
     kReplacements, Crlf({"a", "b", "c", "a", "b", "c"}), false,
     kOneFound + "2\nBlockChecked 2 found\nBlockOccurrences 2\n",
     "updated=1 files=1 found=2 total=2", Crlf({"R1", "R2a", "R2b", "R1", "R2a", "R2b"})},
    // The middle "b" vanishes under "2"; the other two keep their text.
    {"LaterBlockCoversAWholeOccurrence", Block("1", {"b"}) + Block("2", {"a", "b", "c"}),
     kReplacements, Crlf({"b", "a", "b", "c", "b"}), false,
     kOneFound + "3\nBlockChecked 2 found\nBlockOccurrences 1\n",
     "updated=1 files=1 found=2 total=2", Crlf({"R1", "R2a", "R2b", "R1"})},
    // An earlier block between two attempts of "1" is painted over wherever "1" occurs again.
    {"RepeatedIdPaintsEveryOccurrenceAgain",
     Block("1", {"a"}) + Block("Y", {"q"}) + Block("1", {"b"}) + Block("X", {"b"}) +
         Block("1", {"c"}),
     Block("1", {"R1"}) + Block("X", {"RX"}), Crlf({"a", "b", "c", "b", "a", "b", "c"}), false,
     kOneFound + "2\nBlockChecked X found\nBlockOccurrences 3\n" + kOneFound + "2\n",
     "updated=1 files=1 found=3 total=2", Crlf({"R1", "RX", "R1"})},
    {"BlocksWithTheSameLinesLeaveTheLastOnesText", Block("1", {"a"}) + Block("2", {"a"}),
     kReplacements, Crlf({"a", "x", "a"}), false,
     kOneFound + "2\nBlockChecked 2 found\nBlockOccurrences 2\n",
     "updated=1 files=1 found=2 total=2", Crlf({"R2a", "R2b", "x", "R2a", "R2b"})},
    {"IdZeroUnmarksEveryOccurrence", Block("1", {"a", "b"}) + Block("0", {"b"}),
     kReplacements + Block("0", {"Z"}), Crlf({"a", "b", "a", "b"}), false,
     kOneFound + "2\nBlockChecked 0 found\nBlockOccurrences 2\n",
     "updated=1 files=1 found=2 total=3", Crlf({"R1", "b", "R1", "b"})},
    // Only the input's lines are searched: the "a" lines put in are never found again.
    {"ReplacementHoldingItsBlockIsNotFoundAgain", Block("1", {"a"}), Block("1", {"a", "a"}),
     Crlf({"a", "x", "a"}), false, kOneFound + "2\n", "updated=1 files=1 found=1 total=1",
     Crlf({"a", "a", "x", "a", "a"})},
    {"EmptyReplacementRemovesEveryOccurrence", Block("1", {"a"}), Block("1", {}),
     Crlf({"x", "a", "y", "a"}), false, kOneFound + "2\n", "updated=1 files=1 found=1 total=1",
     Crlf({"x", "y"})},
    {"MissedBlockCountsNone", Block("2", {"zz"}) + Block("1", {"a"}), kReplacements, "a\nx\na",
     false, "BlockChecked 2 not found\nBlockOccurrences 0\n" + kOneFound + "2\n",
     "updated=1 files=1 found=1 total=2", Crlf({"R1", "x", "R1"})},
    // Every occurrence's lines end with the file's own break, the last one too, which had none.
    {"KeptLineEndingsForEveryOccurrence", Block("2", {"a"}), kReplacements, "a\nx\r\na\nx\na", true,
     "BlockChecked 2 found\nBlockOccurrences 3\n", "updated=1 files=1 found=1 total=2",
     "R2a\nR2b\nx\r\nR2a\nR2b\nx\nR2a\nR2b\n"},
};

class EveryOccurrence : public ::testing::TestWithParam<EveryOccurrenceCase> {};

TEST_P(EveryOccurrence, ReportsTheCountsAndReplacesEachOccurrence) {
  const EveryOccurrenceCase& c = GetParam();
  test::Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", c.items},
                             {"Replacement/Replacement.txt", c.replacement},
                             {"Input/f.txt", c.input},
                             {"Output/", ""}});
  test::RecordingListener listener;
  RunOptions options;
  options.EveryOccurrence = true;
  options.KeepLineEndings = c.keepLineEndings;
  RunReplacement(workspace.Folder(), listener, options);
  EXPECT_EQ(listener.Transcript(), "RunStarted\nFileStarted 1 f.txt\n" + c.checks +
                                       "FileFinished\nRunFinished " + c.totals + "\n");
  EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f.txt")), c.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryOccurrence, ::testing::ValuesIn(kCases), test::CaseName());

}  // namespace
}  // namespace korvane

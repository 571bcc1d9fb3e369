// Whole runs over temporary workspaces: the listener's transcript, the totals, what lands in
// Output, and what remains when a run fails part way.
#include "engine/run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "engine/errors.h"
#include "engine/forwarding_listener.h"
#include "tests/support/block_text.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/recording_listener.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using test::Block;
using test::Crlf;
using test::Obstacle;
using test::RecordingListener;
using test::Workspace;
using Files = std::map<std::string, std::string>;

struct RunResult {
  std::string transcript;
  std::string error;  // empty when the run returned normally
};

RunResult RunIn(const Workspace& workspace, const RunOptions& options = {}) {
  RecordingListener listener;
  RunResult result;
  try {
    RunReplacement(workspace.Folder(), listener, options);
  } catch (const FileError& error) {
    result.error = error.what();
  }
  result.transcript = listener.Transcript();
  return result;
}

// The transcript lines of one whole entry.
std::string FileTranscript(int number, const std::string& name, const std::string& checks) {
  return "FileStarted " + std::to_string(number) + " " + name + "\n" + checks + "FileFinished\n";
}

// Block "1" finds "a" and puts "A" in its place.
const test::Entry kItems{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"})};
const test::Entry kReplacement{"Replacement/Replacement.txt", Block("1", {"A"})};

TEST(Run, ReplacesAndReportsEveryStep) {
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt",
                        Block("1", {"a", "b"}) + "between\r\n" + Block("2", {"zz"})},
                       {"Replacement/Replacement.txt", Block("1", {"A"}) + Block("2", {"Z"})},
                       {"Input/f.txt", "x\na\nb\ny"},
                       {"Output/", ""}});
  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.transcript,
            "RunStarted\n"
            "FileStarted 1 f.txt\n"
            "BlockChecked 1 found\n"
            "BlockChecked 2 not found\n"
            "FileFinished\n"
            "RunFinished updated=1 files=1 found=1 total=2\n");
  EXPECT_EQ(workspace.Output(), (Files{{"f.txt", Crlf({"x", "A", "y"})}}));
  EXPECT_EQ(test::ReadBytes(workspace.Path("Input/f.txt")), "x\na\nb\ny");  // input only read
}

// One input file "f.txt" run against two block list files: the attempts of the walk, the totals
// and what Output gets. The run builds its output its own way, so the matching rules are pinned
// here as well as on the literal model's MatchBlock and WriteOutputFile.
struct OneFileCase {
  const char* name;
  std::string items;
  std::string replacement;
  std::string input;
  std::string checks;                 // the BlockChecked lines of the file
  const char* totals;                 // the RunFinished line after "RunFinished "
  std::optional<std::string> output;  // Output/f.txt; nullopt when none may be written
};

void PrintTo(const OneFileCase& c, std::ostream* out) { *out << c.name; }

const std::string kSevenLines = Crlf({"L1", "L2", "L3", "L4", "L5", "L6", "L7"});
const std::string kTwoReplacements = Block("1", {"R1"}) + Block("2", {"R2a", "R2b"});
const std::string kLongLine(70000, 'w');
const std::string kBothFound = "BlockChecked 1 found\nBlockChecked 2 found\n";

const OneFileCase kOneFileCases[] = {
    {"NothingFoundWritesNothing", Block("1", {"a"}), kTwoReplacements, Crlf({"b"}),
     "BlockChecked 1 not found\n", "updated=0 files=1 found=0 total=2", std::nullopt},
    // "1", "2", "1": the two "1" blocks join, the walk lands on "1" twice and never on "2".
    {"RepeatedIdIsTriedTwiceAndSkipsTheBlockBetween",
     Block("1", {"a"}) + Block("2", {"b"}) + Block("1", {"c"}), kTwoReplacements,
     Crlf({"a", "c", "b"}), "BlockChecked 1 found\nBlockChecked 1 found\n",
     "updated=1 files=1 found=2 total=2", Crlf({"R1", "b"})},
    // The walk meets "1" (lines a, b, c), then "X", then "1" again, which paints over "X".
    {"RepeatedIdPaintsAgainOverABlockBetween",
     Block("1", {"a"}) + Block("Y", {"q"}) + Block("1", {"b"}) + Block("X", {"b"}) +
         Block("1", {"c"}),
     Block("1", {"R1"}) + Block("X", {"RX"}), Crlf({"a", "b", "c"}),
     "BlockChecked 1 found\nBlockChecked X found\nBlockChecked 1 found\n",
     "updated=1 files=1 found=3 total=2", Crlf({"R1"})},
    {"EmptyBlockGetsNoAttempt", Block("1", {"a"}) + Block("2", {}) + Block("3", {"b"}),
     kTwoReplacements, Crlf({"b"}), "BlockChecked 1 not found\nBlockChecked 3 found\n",
     "updated=1 files=1 found=1 total=2", ""},
    {"FirstOccurrenceOnly", Block("1", {"a", "b"}), kTwoReplacements,
     Crlf({"a", "b", "x", "a", "b"}), "BlockChecked 1 found\n", "updated=1 files=1 found=1 total=2",
     Crlf({"R1", "x", "a", "b"})},
    {"FirstOccurrenceOnlyAmongSeveralBlocks", Block("1", {"a"}) + Block("2", {"z"}),
     kTwoReplacements, Crlf({"a", "a", "z"}), kBothFound, "updated=1 files=1 found=2 total=2",
     Crlf({"R1", "a", "R2a", "R2b"})},
    {"BlockRepeatingItsOwnStart", Block("1", {"a", "a", "b"}), kTwoReplacements,
     Crlf({"a", "a", "a", "b"}), "BlockChecked 1 found\n", "updated=1 files=1 found=1 total=2",
     Crlf({"a", "R1"})},
    // "2" ends where "1" ends, and "2" is the start of "1": each is found where it first occurs.
    {"BlockThatEndsAnotherBlock", Block("1", {"x", "a", "b"}) + Block("2", {"a", "b"}),
     kTwoReplacements, Crlf({"x", "a", "b"}), kBothFound, "updated=1 files=1 found=2 total=2",
     Crlf({"R1", "R2a", "R2b"})},
    {"BlockThatStartsAnotherBlock", Block("1", {"a", "b", "c"}) + Block("2", {"a", "b"}),
     kTwoReplacements, Crlf({"a", "b", "x", "a", "b", "c"}), kBothFound,
     "updated=1 files=1 found=2 total=2", Crlf({"R2a", "R2b", "x", "R1"})},
    {"VeryLongLine", Block("1", {kLongLine}), kTwoReplacements, Crlf({"x", kLongLine}),
     "BlockChecked 1 found\n", "updated=1 files=1 found=1 total=2", Crlf({"x", "R1"})},
    {"AnyLineBreakInCrLfOut", Block("1", {"a", "b"}), kTwoReplacements, "x\ra\nb",
     "BlockChecked 1 found\n", "updated=1 files=1 found=1 total=2", Crlf({"x", "R1"})},
    // NUL is an ordinary byte: the output keeps everything after it.
    {"NulIsKept", Block("1", {"a"}), kTwoReplacements, "a\r\nb\0c\r\n"s, "BlockChecked 1 found\n",
     "updated=1 files=1 found=1 total=2", Crlf({"R1", "b\0c"s})},
    {"CutOffBlockIsNotFound", Block("1", {"x", "y"}), kTwoReplacements, Crlf({"a", "x"}),
     "BlockChecked 1 not found\n", "updated=0 files=1 found=0 total=2", std::nullopt},
    {"LinesCompareExactly", Block("1", {"a"}), kTwoReplacements, Crlf({"a ", "A"}),
     "BlockChecked 1 not found\n", "updated=0 files=1 found=0 total=2", std::nullopt},
    {"ReplacementMayBeLonger", Block("2", {"a"}), kTwoReplacements, Crlf({"a", "b"}),
     "BlockChecked 2 found\n", "updated=1 files=1 found=1 total=2", Crlf({"R2a", "R2b", "b"})},
    // Lines 3-5 go to "1", then "2" takes lines 5-6 over: "1" keeps lines 3-4.
    {"LaterBlockOverwritesTheOverlap", Block("1", {"L3", "L4", "L5"}) + Block("2", {"L5", "L6"}),
     kTwoReplacements, kSevenLines, kBothFound, "updated=1 files=1 found=2 total=2",
     Crlf({"L1", "L2", "R1", "R2a", "R2b", "L7"})},
    // "2" takes lines 2-4 over from "1" (lines 3-6), which keeps lines 5-6.
    {"LaterBlockOverlapsTheStartOfAnEarlierOne",
     Block("1", {"L3", "L4", "L5", "L6"}) + Block("2", {"L2", "L3", "L4"}), kTwoReplacements,
     kSevenLines, kBothFound, "updated=1 files=1 found=2 total=2",
     Crlf({"L1", "R2a", "R2b", "R1", "L7"})},
    {"BlockInsideALaterBlockVanishes",
     Block("1", {"L3", "L4"}) + Block("2", {"L2", "L3", "L4", "L5"}), kTwoReplacements, kSevenLines,
     kBothFound, "updated=1 files=1 found=2 total=2", Crlf({"L1", "R2a", "R2b", "L6", "L7"})},
    // "1" keeps lines 2 and 5-6 around "2"; its replacement goes in once, at line 2.
    {"LaterBlockInsideAnEarlierOne",
     Block("1", {"L2", "L3", "L4", "L5", "L6"}) + Block("2", {"L3", "L4"}), kTwoReplacements,
     kSevenLines, kBothFound, "updated=1 files=1 found=2 total=2",
     Crlf({"L1", "R1", "R2a", "R2b", "L7"})},
    {"IdWithoutReplacementRemovesTheLines", Block("9", {"a"}), kTwoReplacements,
     Crlf({"x", "a", "y"}), "BlockChecked 9 found\n", "updated=1 files=1 found=1 total=2",
     Crlf({"x", "y"})},
    {"EmptyReplacementRemovesTheLines", Block("1", {"a"}), Block("1", {}), Crlf({"x", "a"}),
     "BlockChecked 1 found\n", "updated=1 files=1 found=1 total=1", Crlf({"x"})},
    // "0" is also the mark of an untouched line: the block is counted but changes nothing.
    {"IdZeroChangesNothing", Block("0", {"a"}), Block("0", {"Z"}), Crlf({"a", "b"}),
     "BlockChecked 0 found\n", "updated=0 files=1 found=1 total=1", std::nullopt},
    {"IdZeroUnmarksAnEarlierBlock", Block("1", {"a", "b"}) + Block("0", {"b"}),
     kTwoReplacements + Block("0", {"Z"}), Crlf({"a", "b", "c"}),
     "BlockChecked 1 found\nBlockChecked 0 found\n", "updated=1 files=1 found=2 total=3",
     Crlf({"R1", "b", "c"})},
};

// What the run hands its extensions: the number of entries before any file, each missed block's
// lines with the file's bytes as read, and each file written, in a dry run too.
// The output file's bytes are handed out only to a listener that asks for them, right before the
// file's FileWritten, in a dry run too; a ForwardingListener passes the question and the bytes on.
TEST(Run, DeliversTheEntriesTheMissedBlocksTheOutputsAndTheFilesWritten) {
  for (const bool dryRun : {false, true}) {
    for (const bool wantsOutputs : {false, true}) {
      SCOPED_TRACE(std::string(dryRun ? "dry run" : "run") +
                   (wantsOutputs ? ", outputs wanted" : ""));
      Workspace workspace(
          {{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"}) + Block("2", {"y", "z"})},
           {"Replacement/Replacement.txt", Block("1", {"A"})},
           {"Input/f.txt", "x\na\n"},
           {"Output/", ""}});
      test::RecordingListener listener(wantsOutputs);
      ForwardingListener passedOn(listener);
      RunOptions options;
      options.DryRun = dryRun;
      RunReplacement(workspace.Folder(), passedOn, options);
      EXPECT_EQ(
          listener.Deliveries(),
          "InputEntries 1\n"
          "BlockMissed in 4 bytes [x\na\n]: [y] [z]\n" +
              std::string(wantsOutputs ? "OutputWritten f.txt [x\na\n] -> [x\r\nA\r\n]\n" : "") +
              "FileWritten\n");
    }
  }
}

// With LookForRepeats, each found attempt tells where its block was found and where it occurs
// next without overlapping: block 1 at lines 2 and 6 (not 3, which overlaps), block 2 once, and
// block 0, which changes nothing, is not looked for again.
TEST(Run, TellsWhereFoundBlocksOccurAgain) {
  Workspace workspace(
      {{"Replacement/ItemsToBeReplaced.txt",
        Block("1", {"a", "a"}) + Block("2", {"q"}) + Block("0", {"x"}) + Block("3", {"none"})},
       {"Replacement/Replacement.txt", Block("1", {"A"}) + Block("2", {"Q"})},
       {"Input/f.txt", Crlf({"x", "a", "a", "a", "q", "a", "a", "x"})},
       {"Output/", ""}});
  test::RecordingListener listener;
  RunOptions options;
  options.LookForRepeats = true;
  RunReplacement(workspace.Folder(), listener, options);
  EXPECT_EQ(listener.Deliveries(),
            "InputEntries 1\n"
            "BlockFound at 2 again at 6\n"
            "BlockFound at 5 again at 0\n"
            "BlockFound at 1 again at 0\n"
            "BlockMissed in 24 bytes [x\r\na\r\na\r\na\r\nq\r\na\r\na\r]: [none]\n"
            "FileWritten\n");

  test::RecordingListener plain;
  RunReplacement(workspace.Folder(), plain);
  EXPECT_EQ(plain.Deliveries().find("BlockFound"), std::string::npos);
}

class RunOneFile : public ::testing::TestWithParam<OneFileCase> {};

TEST_P(RunOneFile, ReportsTheWalkAndWritesTheOutput) {
  const OneFileCase& c = GetParam();
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", c.items},
                       {"Replacement/Replacement.txt", c.replacement},
                       {"Input/f.txt", c.input},
                       {"Output/", ""}});
  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.transcript, "RunStarted\n" + FileTranscript(1, "f.txt", c.checks) +
                                   "RunFinished " + c.totals + "\n");
  EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f.txt")), c.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunOneFile, ::testing::ValuesIn(kOneFileCases), test::CaseName());

// BlocksTotal counts Replacement.txt's blocks; the attempts follow ItemsToBeReplaced.txt.
TEST(Run, TotalsOverFourFilesWithThreeItemBlocksAndTwoReplacementBlocks) {
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt",
                        Block("1", {"a"}) + Block("2", {"b"}) + Block("3", {"c"})},
                       {"Replacement/Replacement.txt", Block("1", {"A"}) + Block("2", {"B"})},
                       {"Input/w.txt", Crlf({"a", "b", "c"})},
                       {"Input/.hidden", Crlf({"a", "b", "c"})},
                       {"Input/noext", Crlf({"a", "b", "c"})},
                       {"Input/z.txt", Crlf({"a", "b", "c"})},
                       {"Output/", ""}});
  std::string expected = "RunStarted\n";
  Files expectedOutput;
  int number = 0;
  for (const std::string& name : workspace.InputListing()) {
    expected += FileTranscript(++number, name, kBothFound + "BlockChecked 3 found\n");
    expectedOutput[name] = Crlf({"A", "B"});
  }
  expected += "RunFinished updated=4 files=4 found=12 total=8\n";

  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.transcript, expected);
  EXPECT_EQ(workspace.Output(), expectedOutput);
}

TEST(Run, NoInputEntriesGiveZeroTotals) {
  for (const bool inputExists : {true, false}) {
    SCOPED_TRACE(inputExists ? "empty Input" : "no Input");
    Workspace workspace({kItems, kReplacement, {"Output/", ""}});
    if (inputExists) workspace.Lay({{"Input/", ""}});
    const RunResult result = RunIn(workspace);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.transcript, "RunStarted\nRunFinished updated=0 files=0 found=0 total=0\n");
  }
}

// A missing Output folder only matters once a file has to be written there.
TEST(Run, MissingOutputFolderIsFineWhileNothingIsWritten) {
  Workspace workspace({kItems, kReplacement, {"Input/f.txt", "b"}});
  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.transcript, "RunStarted\n" +
                                   FileTranscript(1, "f.txt", "BlockChecked 1 not found\n") +
                                   "RunFinished updated=0 files=1 found=0 total=1\n");
}

TEST(RunFailure, MissingOutputFolderFailsAtTheFirstFileToWriteAndIsNotCreated) {
  Workspace workspace({kItems, kReplacement, {"Input/f.txt", "a"}});
  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "Cannot create file \"" + workspace.Path("Output/f.txt") +
                              "\". No such file or directory");
  EXPECT_EQ(result.transcript, "RunStarted\nFileStarted 1 f.txt\nBlockChecked 1 found\n");
  EXPECT_EQ(test::SortedListingOf(workspace.Folder()),
            (std::vector<std::string>{"Input", "Replacement"}));
}

struct MissingListCase {
  const char* name;
  std::vector<test::Entry> entries;  // beside two stale files in Output
  const char* missing;               // the block list file the run names
};

void PrintTo(const MissingListCase& c, std::ostream* out) { *out << c.name; }

const MissingListCase kMissingListCases[] = {
    {"Items", {kReplacement, {"Input/f.txt", "a"}}, "Replacement/ItemsToBeReplaced.txt"},
    {"Replacement", {kItems, {"Input/f.txt", "a"}}, "Replacement/Replacement.txt"},
    {"ReplacementWithoutInput", {kItems}, "Replacement/Replacement.txt"},
};

class RunMissingBlockList : public ::testing::TestWithParam<MissingListCase> {};

// Output is emptied before anything is read, and the listener hears nothing at all.
TEST_P(RunMissingBlockList, FailsAfterOutputWasEmptied) {
  Workspace workspace({{"Output/stale.txt", "s"}, {"Output/.stale", "s"}});
  for (const test::Entry& entry : GetParam().entries) workspace.Lay({entry});
  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "Cannot open file \"" + workspace.Path(GetParam().missing) +
                              "\". No such file or directory");
  EXPECT_EQ(result.transcript, "");
  EXPECT_EQ(workspace.Output(), Files{});
}

INSTANTIATE_TEST_SUITE_P(Cases, RunMissingBlockList, ::testing::ValuesIn(kMissingListCases),
                         test::CaseName());

// What a failing run leaves of the entries listed before `stop`: each handled whole, with block
// "1" found and "A" written; `stopNumber` is the number `stop` has in the listing.
struct FinishedBefore {
  FinishedBefore(const Workspace& workspace, const std::string& stop) {
    for (const std::string& name : workspace.InputListing()) {
      ++stopNumber;
      if (name == stop) return;
      transcript += FileTranscript(stopNumber, name, "BlockChecked 1 found\n");
      output[name] = Crlf({"A"});
    }
    ADD_FAILURE() << stop << " is not in Input";
  }
  std::string transcript = "RunStarted\n";
  Files output;
  int stopNumber = 0;
};

// Lays three plain input files, each holding block "1", and returns the one listed last, so
// that the entry a test turns bad there has two finished entries before it on any file system.
std::string LayThreeInputFiles(const Workspace& workspace) {
  workspace.Lay({kItems,
                 kReplacement,
                 {"Output/", ""},
                 {"Input/a.txt", "a"},
                 {"Input/b.txt", "a"},
                 {"Input/c.txt", "a"}});
  return workspace.InputListing().back();
}

const Obstacle kBadInputs[] = {
    {"Subfolder", test::MakeFolder, "Is a directory"},
    {"Fifo", test::MakeFifo, "Not a regular file"},  // and the run must not wait for a writer
};

class RunBadInputEntry : public ::testing::TestWithParam<Obstacle> {};

TEST_P(RunBadInputEntry, StopsThereWithEarlierEntriesDone) {
  Workspace workspace;
  const std::string bad = LayThreeInputFiles(workspace);
  const std::string badPath = workspace.Path("Input/" + bad);
  ASSERT_EQ(::unlink(badPath.c_str()), 0);
  GetParam().make(badPath);
  const FinishedBefore done(workspace, bad);
  test::HangGuard guard;
  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "Cannot open file \"" + badPath + "\". " + GetParam().reason);
  EXPECT_EQ(result.transcript, done.transcript);
  EXPECT_EQ(workspace.Output(), done.output);
}

// The files after a bad entry may already have been read by then, but none of them is reported or
// written, whether the run reads far ahead or one file at a time.
TEST_P(RunBadInputEntry, StopsThereWithNothingAfterItReportedOrWritten) {
  for (const std::uint64_t readAhead : {std::uint64_t{1}, RunOptions{}.ReadAheadBytes}) {
    Workspace workspace;
    LayThreeInputFiles(workspace);
    const std::string bad = workspace.InputListing()[1];
    const std::string badPath = workspace.Path("Input/" + bad);
    ASSERT_EQ(::unlink(badPath.c_str()), 0);
    GetParam().make(badPath);
    const FinishedBefore done(workspace, bad);
    test::HangGuard guard;
    RunOptions options;
    options.ReadAheadBytes = readAhead;
    const RunResult result = RunIn(workspace, options);
    EXPECT_EQ(result.error, "Cannot open file \"" + badPath + "\". " + GetParam().reason);
    EXPECT_EQ(result.transcript, done.transcript) << readAhead;
    EXPECT_EQ(workspace.Output(), done.output) << readAhead;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunBadInputEntry, ::testing::ValuesIn(kBadInputs),
                         test::CaseName());

// What survives the emptying of Output and then stands in the way of an output file.
const Obstacle kBlockedOutputs[] = {
    {"ReadOnlyFile", [](const std::string& path) { test::MakeReadOnlyFile(path, "old"); },
     "Permission denied"},
    {"Subfolder", test::MakeFolder, "Is a directory"},
};

class RunBlockedOutput : public ::testing::TestWithParam<Obstacle> {};

TEST_P(RunBlockedOutput, SurvivesEmptyingAndStopsTheRunAtItsFile) {
  Workspace workspace;
  const std::string name = LayThreeInputFiles(workspace);
  const std::string outputPath = workspace.Path("Output/" + name);
  GetParam().make(outputPath);
  const Files survivor = workspace.Output();
  FinishedBefore done(workspace, name);
  const RunResult result = RunIn(workspace);
  EXPECT_EQ(result.error, "Cannot create file \"" + outputPath + "\". " + GetParam().reason);
  EXPECT_EQ(result.transcript, done.transcript + "FileStarted " + std::to_string(done.stopNumber) +
                                   " " + name + "\nBlockChecked 1 found\n");
  done.output.insert(survivor.begin(), survivor.end());
  EXPECT_EQ(workspace.Output(), done.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunBlockedOutput, ::testing::ValuesIn(kBlockedOutputs),
                         test::CaseName());

// Emptying Output can fail unseen (a folder the user may not write, an immutable or sticky
// folder), and a link can appear at an output name while a run works. Writing through it would
// replace a file outside Output; the run must refuse instead, and nothing outside Output change.
struct LinkAtOutput {
  const char* name;
  const char* target;  // relative to Output
};

void PrintTo(const LinkAtOutput& c, std::ostream* out) { *out << c.name; }

// Records the run and, as `name` starts, puts a link to `target` at its output name.
class LinkPlantingListener : public RecordingListener {
 public:
  LinkPlantingListener(std::string name, std::string linkPath, std::string target)
      : name_(std::move(name)), linkPath_(std::move(linkPath)), target_(std::move(target)) {}
  void FileStarted(int number, const std::string& name) override {
    RecordingListener::FileStarted(number, name);
    if (name == name_) test::MakeLink(target_, linkPath_);
  }

 private:
  std::string name_, linkPath_, target_;
};

class RunLinkAtOutputName : public ::testing::TestWithParam<LinkAtOutput> {};

TEST_P(RunLinkAtOutputName, IsRefusedAndNothingOutsideChanges) {
  Workspace workspace({kItems,
                       kReplacement,
                       {"Output/", ""},
                       {"Input/a.txt", "a\r\n"},
                       {"beside.txt", "the user's\r\n"}});
  const std::string outputPath = workspace.Path("Output/a.txt");
  LinkPlantingListener listener("a.txt", outputPath, GetParam().target);
  std::string error;
  try {
    RunReplacement(workspace.Folder(), listener);
  } catch (const FileError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Cannot create file \"" + outputPath + "\". Not a regular file");
  EXPECT_EQ(test::ReadBytes(workspace.Path("Input/a.txt")), "a\r\n");
  EXPECT_EQ(test::ReadBytes(workspace.Path("beside.txt")), "the user's\r\n");
  EXPECT_EQ(test::ReadBytes(workspace.Path("outside.txt")), std::nullopt);
  EXPECT_EQ(test::PartialFilesIn(workspace.Path("Output")), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLinkAtOutputName,
                         ::testing::Values(LinkAtOutput{"ToTheInputFile", "../Input/a.txt"},
                                           LinkAtOutput{"ToAFileBeside", "../beside.txt"},
                                           LinkAtOutput{"DanglingToOutside", "../outside.txt"},
                                           LinkAtOutput{"ToAFolder", "../Input"}),
                         test::CaseName());

// A folder that takes two names for one file (letter case on Windows or a case-folding file
// system, a short 8.3 name) would let the second input replace the first one's output. A hard
// link made once the first output is written plays that folder here: the run stops before it
// replaces anything, naming both files.
class SecondNameListener : public RecordingListener {
 public:
  SecondNameListener(std::string written, std::string secondName)
      : written_(std::move(written)), secondName_(std::move(secondName)) {}
  void FileWritten() override {
    RecordingListener::FileWritten();
    if (!planted_) planted_ = ::link(written_.c_str(), secondName_.c_str()) == 0;
  }

 private:
  std::string written_, secondName_;
  bool planted_ = false;
};

TEST(RunTwoInputsOneOutput, StopsBeforeTheSecondReplacesTheFirst) {
  Workspace workspace(
      {kItems, kReplacement, {"Output/", ""}, {"Input/a.txt", "a\n"}, {"Input/b.txt", "a\nb\n"}});
  // Whichever of the two the folder lists first is written first.
  std::vector<std::string> names{"a.txt", "b.txt"};
  RunOptions dryRun;
  dryRun.DryRun = true;
  if (RunIn(workspace, dryRun).transcript.find("FileStarted 1 b.txt") != std::string::npos) {
    std::swap(names[0], names[1]);
  }
  SecondNameListener listener(workspace.Path("Output/" + names[0]),
                              workspace.Path("Output/" + names[1]));
  std::string error;
  try {
    RunReplacement(workspace.Folder(), listener);
  } catch (const FileError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Cannot create file \"" + workspace.Path("Output/" + names[1]) + "\". \"" +
                       names[0] +
                       "\" was written there already in this run: Output takes the two "
                       "names for one");
  const std::string first = names[0] == "a.txt" ? "A\r\n" : "A\r\nb\r\n";
  EXPECT_EQ(test::ReadBytes(workspace.Path("Output/" + names[0])), first);
  EXPECT_EQ(test::PartialFilesIn(workspace.Path("Output")), std::vector<std::string>{});
}

// Output files get the input file's permission bits with the owner's read and write added,
// whatever the umask: a script stays executable, and no output ever looks read-only to the next
// run, which would keep it and fail on it forever.
TEST(RunPermissions, OutputTakesTheInputsBitsWithOwnerReadWrite) {
  struct Case {
    mode_t umask;
    mode_t input;
    mode_t output;
  };
  const Case cases[] = {{0277, 0400, 0600}, {0277, 0755, 0755}, {0022, 0644, 0644},
                        {0022, 0444, 0644}, {0077, 0640, 0640}, {0000, 0000, 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.umask << ", input " << c.input);
    Workspace workspace({kItems, kReplacement, {"Output/", ""}, {"Input/a.txt", "a"}});
    ASSERT_EQ(::chmod(workspace.Path("Input/a.txt").c_str(), c.input), 0);
    const mode_t saved = ::umask(c.umask);
    const RunResult first = RunIn(workspace);
    const RunResult second = RunIn(workspace);  // replaces what the first one wrote
    ::umask(saved);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(second.error, "");
    struct stat info {};
    ASSERT_EQ(::stat(workspace.Path("Output/a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.output);
  }
}

// An input edited while the run works on it: the system copies spans of the input file itself,
// so without care the output would mix the bytes matched with the bytes written since.
class InputEditingListener : public RecordingListener {
 public:
  explicit InputEditingListener(std::string path) : path_(std::move(path)) {}
  void BlockChecked(const std::string& id, bool found) override {
    RecordingListener::BlockChecked(id, found);
    // Overwritten in place, as an editor that saves into the same file does.
    FILE* file = std::fopen(path_.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fputs("EDITED", file);
    std::fclose(file);
  }

 private:
  std::string path_;
};

TEST(RunSystemCopy, AnInputEditedDuringTheRunIsWrittenAsItWasRead) {
  Workspace workspace({kItems,
                       kReplacement,
                       {"Output/", ""},
                       {"Input/f.txt", Crlf({"keep one", "a", "keep two"})}});
  InputEditingListener listener(workspace.Path("Input/f.txt"));
  RunOptions options;
  options.SystemCopyMinimum = 1;  // every kept span is copied by the system
  RunReplacement(workspace.Folder(), listener, options);
  EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f.txt")), Crlf({"keep one", "A", "keep two"}));
}

// The same change stored through a shared mapping whose page was written before the run: then
// the kernel changes neither the file's size nor its times, and only the bytes show it.
class MappedInputEditingListener : public RecordingListener {
 public:
  explicit MappedInputEditingListener(char* mapped) : mapped_(mapped) {}
  void FileStarted(int number, const std::string& name) override {
    RecordingListener::FileStarted(number, name);
    std::memcpy(mapped_, "EDITED", 6);
  }

 private:
  char* mapped_;
};

TEST(RunSystemCopy, AnInputChangedThroughASharedMappingIsWrittenAsItWasRead) {
  const std::string content = Crlf({"keep one", "a", "keep two"});
  Workspace workspace({kItems, kReplacement, {"Output/", ""}, {"Input/f.txt", content}});
  const int fd = ::open(workspace.Path("Input/f.txt").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  void* const mapping = ::mmap(nullptr, content.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  char* const mapped = static_cast<char*>(mapping);
  mapped[0] = content[0];  // the one write that sets the file's times, before the run reads it
  MappedInputEditingListener listener(mapped);
  RunOptions options;
  options.SystemCopyMinimum = 1;
  RunReplacement(workspace.Folder(), listener, options);
  EXPECT_EQ(std::string_view(mapped, 6), "EDITED");
  ::munmap(mapping, content.size());
  ::close(fd);
  EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f.txt")), Crlf({"keep one", "A", "keep two"}));
}

}  // namespace
}  // namespace korvane

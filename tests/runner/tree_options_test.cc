// End-to-end runs of korvane-run with --recursive, --include, --exclude and --keep-line-endings:
// what the report, --json, --diff, --explain and the progress line make of a tree and of kept
// line breaks, and what Output's tree holds afterwards.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/runner/process.h"
#include "tests/runner/sample_blocks.h"
#include "tests/support/files.h"
#include "tests/support/report_text.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path below Output -> bytes

using test::kInput;
using test::kItems;
using test::kOutput;
using test::kReplacement;

const std::string kTotals = test::TotalsText({1, 1, 1, 2});

class TreeOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
    Put("Replacement/ItemsToBeReplaced.txt", kItems);
    Put("Replacement/Replacement.txt", kReplacement);
    Put("Output/stale/older/stale.txt", "left by an earlier run\r\n");
  }

  void Put(const std::string& path, const std::string& bytes) const { workspace_.Write(path, bytes); }

  // Runs korvane-run with `arguments` and then the workspace.
  ProcessResult Run(std::vector<std::string> arguments, const ProcessSetup& setup = {}) const {
    arguments.push_back(workspace_.Folder());
    return RunProcess(RunnerPath(), arguments, setup);
  }

  Files OutputTree() const { return test::TreeIn(workspace_.Path("Output")); }

  test::TempFolder workspace_;
};

struct TreeCase {
  std::string name;
  Files input;  // below Input
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;  // "{ws}" for the workspace
  Files output;     // Output's tree afterwards
};

void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

class TreeOptionsCases : public TreeOptionsTest, public testing::WithParamInterface<TreeCase> {};

TEST_P(TreeOptionsCases, Runs) {
  const TreeCase& c = GetParam();
  for (const auto& [path, bytes] : c.input) Put("Input/" + path, bytes);
  const ProcessResult result = Run(c.arguments);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, c.out);
  std::string err = c.err;
  for (std::size_t at; (at = err.find("{ws}")) != std::string::npos;) {
    err.replace(at, 4, workspace_.Folder());
  }
  EXPECT_EQ(result.err, err);
  EXPECT_EQ(OutputTree(), c.output);
}

const std::string kFileLines = "    1 - found & replaced\n    2 - not\n";
const std::string kWritten = "1 file written to {ws}/Output\n";
// What a run without the walk leaves of Output's subfolders: all of it.
const Files kStaleTree{
    {"stale/", ""}, {"stale/older/", ""}, {"stale/older/stale.txt", "left by an earlier run\r\n"}};
// ... which such a run names before it starts.
const std::string kStaleWarning =
    "warning: subfolders left in Output from an earlier run stay as they are, since a run without "
    "--recursive empties only Output's own files: stale/\n";

Files With(Files files, const Files& more) {
  files.insert(more.begin(), more.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TreeOptionsCases,
    testing::Values(
        TreeCase{"RecursiveNamesFilesByTheirPath",
                 {{"my dir/deep/a.txt", kInput}},
                 {"--recursive", "--details", "off"},
                 0, "1. my dir/deep/a.txt\n" + kFileLines + kTotals, kWritten,
                 {{"my dir/", ""}, {"my dir/deep/", ""}, {"my dir/deep/a.txt", kOutput}}},
        // As before: without the walk a subfolder stops the run, once Output is emptied.
        TreeCase{"WithoutRecursiveASubfolderStops",
                 {{"my dir/deep/a.txt", kInput}},
                 {"--details", "off"},
                 1, "",
                 "warning: Input/my dir: is a folder; the run stops at it with an error\n" +
                     kStaleWarning + "Cannot open file \"{ws}/Input/my dir\". Is a directory\n",
                 kStaleTree},
        TreeCase{"ExcludedSubfolderNoLongerStops",
                 {{"a.txt", kInput}, {"my dir/deep/a.txt", kInput}},
                 {"--exclude", "my dir", "--details", "off"},
                 0, "1. a.txt\n" + kFileLines + kTotals, kStaleWarning + kWritten,
                 With(kStaleTree, {{"a.txt", kOutput}})},
        // What is left out is not counted: one file of one, two blocks of two.
        TreeCase{"IncludedFilesAloneAreCounted",
                 {{"a.txt", kInput}, {"b.md", kInput}, {"c.txt.bak", kInput}},
                 {"--include", "*.txt", "--details", "on"},
                 0,
                 "1. a.txt\n" + kFileLines + kTotals + "Partially updated files:\n\n1. a.txt\n" +
                     test::kSeparatorText,
                 kStaleWarning + kWritten,
                 With(kStaleTree, {{"a.txt", kOutput}})},
        TreeCase{"PathPatternInATree",
                 {{"s/a.txt", kInput}, {"t/a.txt", kInput}},
                 {"--recursive", "--exclude=t/*", "--details=off"},
                 0, "1. s/a.txt\n" + kFileLines + kTotals, kWritten,
                 {{"s/", ""}, {"s/a.txt", kOutput}}},
        // Only the line that changed differs from the input: the diff shows just that.
        TreeCase{"KeptLineEndingsDiffShowsOnlyTheReplacedLine",
                 {{"s/t/a.txt", kInput}},
                 {"--recursive", "--keep-line-endings", "--diff", "--details", "off"},
                 0,
                 "1. s/t/a.txt\n" + kFileLines + kTotals +
                     "--- Input/s/t/a.txt\n+++ Output/s/t/a.txt\n@@ -1,3 +1,3 @@\n keep\n"
                     "-old one\n+new one\n end\n\\ No newline at end of file\n",
                 kWritten,
                 {{"s/", ""}, {"s/t/", ""}, {"s/t/a.txt", "keep\nnew one\nend"}}},
        TreeCase{"ExplainInATree",
                 {{"s/a.txt", "keep\nold one\nOLD TWO\n"}},
                 {"--recursive", "--explain", "--details", "off"},
                 0,
                 "1. s/a.txt\n    1 - found & replaced\n    2 - not\n"
                 "        would match at line 3 if letter case were ignored\n" + kTotals +
                     "block 1: found in 1 file\nblock 2: found in no file\n" + test::kSeparatorText,
                 kWritten,
                 {{"s/", ""}, {"s/a.txt", "keep\r\nnew one\r\nOLD TWO\r\n"}}},
        // A dry run reports the tree and touches nothing of Output.
        TreeCase{"DryRunInATree",
                 {{"s/a.txt", kInput}},
                 {"--recursive", "--dry-run", "--details", "off"},
                 0, "1. s/a.txt\n" + kFileLines + kTotals, "",
                 kStaleTree},
        // --check looks at what a run would take: the files of the tree, less those left out.
        TreeCase{"CheckFollowsTheWalkAndTheGlobs",
                 {{"sub/b.txt", "\xEF\xBB\xBFkeep\n"}, {"c.md", "\xEF\xBB\xBFkeep\n"}},
                 {"--check", "--recursive", "--exclude", "*.md"},
                 1,
                 "Input/sub/b.txt:1: starts with a UTF-8 byte-order mark, which belongs to line 1: "
                 "a block matches there only if its first line starts with the mark too\n",
                 "",
                 kStaleTree},
        // The warnings before a run know what it takes: here nothing.
        TreeCase{"WarnedWhenTheGlobsTakeNothing",
                 {{"a.md", kInput}, {"sub/b.txt", kInput}},
                 {"--include", "*.txt", "--details", "off"},
                 0,
                 test::TotalsText({0, 0, 0, 0}),
                 "warning: Input folder \"{ws}/Input\" holds no file that the run takes (see "
                 "--recursive, --include and --exclude)\n" +
                     kStaleWarning,
                 kStaleTree}),
    [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST_F(TreeOptionsTest, JsonNamesFilesByTheirPath) {
  Put("Input/s/\xff.txt", kInput);
  const ProcessResult result = Run({"--recursive", "--json", "--keep-line-endings"});
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json document = nlohmann::json::parse(result.out);
  ASSERT_EQ(document["files"].size(), 1u);
  EXPECT_EQ(document["files"][0]["name"], "s/\xef\xbf\xbd.txt");
  EXPECT_EQ(document["files"][0]["name_hex"], "732fff2e747874");
  EXPECT_EQ(document["totals"]["files_total"], 1);
  EXPECT_EQ(workspace_.Read("Output/s/\xff.txt"), "keep\nnew one\nend");
}

// A run long enough for the progress line, held back by a FIFO on standard output that is read
// only after 0.7 s: the line names the file at hand by its path.
TEST_F(TreeOptionsTest, ProgressLineNamesFilesByTheirPath) {
  for (int i = 0; i < 2000; ++i) Put("Input/sub/deeper/" + std::to_string(i) + ".txt", kInput);
  const std::string fifo = workspace_.Path("report.fifo");
  SlowFifoReader reader(fifo);
  ProcessSetup setup;
  setup.stdoutPath = fifo;
  setup.stderrIsTerminal = true;
  const ProcessResult result = Run({"--recursive"}, setup);
  reader.Finish();
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("/2000 sub/deeper/"), std::string::npos) << result.err.substr(0, 400);
}

// `text` with every character that means something to a regular expression escaped.
std::string RegexQuoted(const std::string& text) {
  static const std::regex kSpecial(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, kSpecial, R"(\$&)");
}

// A subfolder that cannot be opened is an error, in the warnings, in the run and in --check; the
// run stops before it empties Output. Root opens a folder of mode 000, so a low limit on open
// files in the runner's process is what keeps a deep folder closed here.
TEST_F(TreeOptionsTest, AFolderThatCannotBeOpenedStopsTheRunBeforeOutputIsEmptied) {
  Put("Input/a.txt", kInput);
  std::string deep;
  for (int level = 0; level < 40; ++level) deep += "d/";
  Put("Input/" + deep + "b.txt", kInput);
  ProcessSetup setup;
  setup.openFilesLimit = 12;
  const Files before = OutputTree();

  const ProcessResult run = Run({"--recursive", "--details", "off"}, setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::string folder = "Input/d(/d)*";
  EXPECT_TRUE(std::regex_match(
      run.err,
      std::regex("warning: " + folder +
                 ": is a folder that cannot be opened or listed \\(Too many open files\\); the "
                 "run stops with an error before it changes anything\n"
                 "Cannot open folder \"" +
                 RegexQuoted(workspace_.Path("Input")) + "(/d)+\"\\. Too many open files\n")))
      << run.err;
  EXPECT_EQ(OutputTree(), before);

  const ProcessResult check = Run({"--check", "--recursive"}, setup);
  EXPECT_TRUE(std::regex_search(
      check.out, std::regex(folder + ": is a folder that cannot be opened or listed")))
      << check.out;
}

// Relative opens need no full path: a tree whose paths outgrow PATH_MAX runs without a warning.
TEST_F(TreeOptionsTest, APathLongerThanTheSystemTakesRunsWithoutAWarning) {
  std::string deep;
  for (int level = 0; level < 24; ++level) deep += std::string(200, 'd') + "/";
  fs::create_directory(workspace_.Path("Input"));
  test::WriteDeep(workspace_.Path("Input"), deep + "in.txt", kInput);
  const ProcessResult result = Run({"--recursive", "--details", "off"});
  const std::optional<std::string> written = test::ReadDeep(workspace_.Path("Output"), deep + "in.txt");
  test::RemoveDeep(workspace_.Path("Input"), std::string(200, 'd'));
  test::RemoveDeep(workspace_.Path("Output"), std::string(200, 'd'));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err.find("warning"), std::string::npos) << result.err;
  EXPECT_EQ(written, kOutput);
}

}  // namespace
}  // namespace korvane

// What --diff prints is a patch: the whole standard output of korvane-run --diff, report lines
// and notes included, is fed to GNU patch and to git apply in copies of Input, and each copy must
// then hold Output byte for byte. Workspaces come from a table of line-end and naming cases and
// from the random workspaces of the differential test.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/reference/random_workspace.h"
#include "tests/runner/process.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path below a folder -> bytes

using test::TreeIn;
using test::WriteBytes;

// The full path of `program` on PATH, or empty when it is not there.
std::string FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + program;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

class DiffApplyTest : public testing::Test {
 protected:
  void SetUp() override {
    runner_ = RunnerPath();
    ASSERT_FALSE(runner_.empty()) << "KORVANE_BIN_DIR is not set";
    patch_ = FindProgram("patch");
    git_ = FindProgram("git");
    if (patch_.empty() || git_.empty()) {
      GTEST_SKIP() << "needs both patch and git on PATH (scripts/packages.sh installs them)";
    }
  }

  fs::path Workspace() const { return root_ / "ws"; }

  // Lays out a workspace with both block lists and `input` in Input.
  void MakeWorkspace(const std::string& items, const std::string& replacement,
                     const Files& input) const {
    fs::remove_all(Workspace());
    for (const char* folder : {"Input", "Output", "Replacement"}) {
      fs::create_directories(Workspace() / folder);
    }
    WriteBytes(Workspace() / "Replacement" / "ItemsToBeReplaced.txt", items);
    WriteBytes(Workspace() / "Replacement" / "Replacement.txt", replacement);
    for (const auto& [name, bytes] : input) WriteBytes(Workspace() / "Input" / name, bytes);
  }

  // Runs korvane-run --diff over the workspace (standard output is a pipe, so it prints the
  // patch), applies all it printed with `tool` in a fresh copy of Input and checks that the copy
  // then equals Input with Output laid over it. Returns whether any file was patched; a run that
  // fails is a test failure unless `runMayFail`, and then it checks nothing. `options` go to
  // korvane-run before the workspace.
  bool RunAndApply(bool runMayFail = false, std::vector<std::string> options = {}) {
    options.insert(options.begin(), "--diff");
    options.push_back(Workspace().string());
    const ProcessResult run = RunProcess(runner_, options);
    if (run.status != 0) {
      EXPECT_TRUE(runMayFail) << "korvane-run failed: " << run.err;
      return false;
    }
    const Files input = TreeIn(Workspace() / "Input");
    const Files output = TreeIn(Workspace() / "Output");
    Files expected = input;
    for (const auto& [name, bytes] : output) expected[name] = bytes;
    if (expected == input) return false;  // nothing to apply: the tools call that an error

    const fs::path patchFile = root_ / "out.patch";
    WriteBytes(patchFile, run.out);
    // Both tools search the patch for file headers and skip what lies between the files' diffs;
    // --fuzz=0 and the check for "Hunk" messages make GNU patch fail on anything but an exact fit.
    ApplyAndCompare("patch", expected, [&](const fs::path& copy) {
      return RunProcess(patch_, {"-p1", "--binary", "--fuzz=0", "--force", "-d", copy.string(),
                                 "-i", patchFile.string()});
    });
    ProcessSetup hermeticGit;
    hermeticGit.setEnv = {{"GIT_CEILING_DIRECTORIES", root_.string()},
                          {"GIT_CONFIG_NOSYSTEM", "1"},
                          {"GIT_CONFIG_GLOBAL", "/dev/null"}};
    ApplyAndCompare("git", expected, [&](const fs::path& copy) {
      return RunProcess(git_, {"-C", copy.string(), "apply", "-p1", patchFile.string()},
                        hermeticGit);
    });
    if (testing::Test::HasFailure()) ADD_FAILURE() << "the patch:\n" << run.out;
    return true;
  }

  template <typename Apply>
  void ApplyAndCompare(const std::string& tool, const Files& expected, Apply apply) const {
    SCOPED_TRACE(tool);
    const fs::path copy = root_ / tool;
    fs::remove_all(copy);
    fs::copy(Workspace() / "Input", copy, fs::copy_options::recursive);
    const ProcessResult result = apply(copy);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out.find("Hunk"), std::string::npos) << result.out;
    EXPECT_EQ(TreeIn(copy), expected);
  }

  std::string runner_, patch_, git_;
  const test::TempFolder temp_;
  const fs::path root_{temp_.Folder()};
};

// Block 1 swaps "old" for "new"; block 2 keeps its lines, so only line ends change; block 3 has
// no replacement lines, so its lines go.
const std::string kItems =
    "UPDATE_BEGIN_1\r\nold\r\nUPDATE_END_1\r\n"
    "UPDATE_BEGIN_2\r\nsame\r\nUPDATE_END_2\r\n"
    "UPDATE_BEGIN_3\r\ngone\r\nUPDATE_END_3\r\n";
const std::string kReplacement =
    "UPDATE_BEGIN_1\r\nnew\r\nUPDATE_END_1\r\n"
    "UPDATE_BEGIN_2\r\nsame\r\nUPDATE_END_2\r\n"
    "UPDATE_BEGIN_3\r\nUPDATE_END_3\r\n";

std::string Lines(int from, int to, const std::string& lineBreak) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + lineBreak;
  return text;
}

struct ApplyCase {
  std::string name;
  Files input;  // by path below Input
  std::vector<std::string> options{};
};

void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }

class DiffApplyCases : public DiffApplyTest, public testing::WithParamInterface<ApplyCase> {};

TEST_P(DiffApplyCases, PatchToolsTurnInputIntoOutput) {
  MakeWorkspace(kItems, kReplacement, GetParam().input);
  EXPECT_TRUE(RunAndApply(false, GetParam().options));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiffApplyCases,
    testing::Values(
        ApplyCase{"CrLf", {{"a.txt", Lines(1, 5, "\r\n") + "old\r\n" + Lines(6, 12, "\r\n")}}},
        ApplyCase{"Lf", {{"a.txt", Lines(1, 5, "\n") + "old\n" + Lines(6, 12, "\n")}}},
        ApplyCase{"Cr", {{"a.txt", Lines(1, 5, "\r") + "old\r" + Lines(6, 12, "\r")}}},
        ApplyCase{"Mixed", {{"a.txt", "a\r\nb\nold\rc\r\n\rd\n\r\ne"}}},
        ApplyCase{"NoBreakAtTheEnd",
                  {{"block.txt", Lines(1, 9, "\r\n") + "old"},
                   {"context.txt", "old\r\n" + Lines(1, 2, "\r\n") + "last"}}},
        ApplyCase{"EmptyLines", {{"a.txt", "\n\r\n\n\nold\n\n\r\n\n"}}},
        ApplyCase{"BlocksAtStartAndEnd",
                  {{"a.txt", "old\r\n" + Lines(1, 20, "\n") + "gone\n"}}},
        ApplyCase{"SeveralHunks",
                  {{"a.txt", Lines(1, 4, "\n") + "old\n" + Lines(5, 20, "\n") + "gone\n" +
                                 Lines(21, 30, "\n") + "same\n" + Lines(31, 40, "\n")}}},
        ApplyCase{"OnlyLineEndsChange",
                  {{"lf.txt", "a\nsame\nb\n"}, {"cr.txt", "a\rsame\rb"}, {"crlf.txt", "same\r\n"}}},
        ApplyCase{"FileEmptied", {{"a.txt", "gone\n"}}},
        ApplyCase{"NulBytes", {{"a.txt", std::string("a\r\nold\nend\0tail\n\0\n", 18)}}},
        // File lines that read like diff headers, hunk headers and markers.
        ApplyCase{"ContentLooksLikeADiff",
                  {{"a.txt", "--- Input/a.txt\n+++ Output/a.txt\n@@ -1 +1 @@\n-x\n+y\ndiff --git "
                             "a b\nIndex: a.txt\n\\ No newline at end of file\nold\n--- \n+++ \n"}}},
        ApplyCase{"NamesWithBlanks",
                  {{"a b.txt", "old\n"}, {" lead", "old\n"}, {"trail ", "old\n"},
                   {"two  blanks\t and a tab", "old\n"}, {"Input 2020-01-01 00:00:00", "old\n"}}},
        // The report and the notes print these names too, between the files' diffs.
        ApplyCase{"NamesWithOddBytes",
                  {{"b\xFF.txt", "old\n"},
                   {"\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB", "old\n"},
                   {"quote\"back\\slash", "old\n"},
                   {"line\n--- x\n+++ y\n", "old\n"}}},
        // A name that carries a whole diff of another file into the report: Input/victim is not
        // written, and must stay as it is.
        ApplyCase{"NameCarriesADiff",
                  {{"z\n--- \"Input\\057victim\"\n+++ \"Output\\057victim\"\n@@ -1 +1 @@\n-x\n+bad",
                    "old\n"},
                   {"victim", "x\n"}}},
        ApplyCase{"ManyFiles",
                  {{"1.txt", "old\n"}, {"2.txt", "nothing\n"}, {"3.txt", "same\r\n"},
                   {"4.txt", "x\rold\r"}, {"5.txt", "gone"}}},
        ApplyCase{"Tree",
                  {{"a.txt", "old\n"}, {"sub/b.txt", "x\nold\n"}, {"sub/none.txt", "nothing\n"},
                   {"sp ace/deep er/c d.txt", "old\r\n"}, {"b\xFF/\xD1\x84.txt", "gone\n"}},
                  {"--recursive"}},
        ApplyCase{"KeepLineEndings",
                  {{"lf.txt", Lines(1, 5, "\n") + "old\n" + Lines(6, 12, "\n")},
                   {"cr.txt", "a\rold\rb"},
                   {"mixed.txt", "a\r\nb\nold\rc\r\nsame\n\rgone"}},
                  {"--keep-line-endings"}},
        ApplyCase{"KeepLineEndingsInATree",
                  {{"s/lf.txt", "a\nold\nb"}, {"s/t/crlf.txt", "same\r\nold\r\n"}},
                  {"--keep-line-endings", "--recursive"}},
        // Every occurrence, in hunks of their own and in one, up to the last line without a break.
        ApplyCase{"EveryOccurrence",
                  {{"a.txt", "old\r\n" + Lines(1, 12, "\r\n") + "old\r\nold\r\nx\r\nold"},
                   {"b.txt", "gone\nold\rold\n"}},
                  {"--all"}},
        ApplyCase{"EveryOccurrenceKeepingLineEndings",
                  {{"a.txt", "old\nold\r\n" + Lines(1, 12, "\n") + "old"}},
                  {"--all", "--keep-line-endings"}}),
    test::CaseName());

// The random workspaces repeat blocks, overlap them, leave end markers out and end files every
// way; some runs fail, which leaves nothing to apply.
TEST_F(DiffApplyTest, RandomWorkspaces) {
  int patched = 0;
  for (unsigned seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    fs::remove_all(Workspace());
    test::RandomWorkspace(seed).WriteTo(Workspace());
    if (RunAndApply(true)) ++patched;
    ASSERT_FALSE(HasFailure());
    RunAndApply(true, {"--all"});
    ASSERT_FALSE(HasFailure());
  }
  // Guards against a sample that tests nothing.
  EXPECT_GE(patched, 20);
}

}  // namespace
}  // namespace korvane

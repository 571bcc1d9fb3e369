// The system's limits, end to end through korvane-run: a workspace path near the longest the
// system takes, and an input file larger than the memory the run may have. Each must either work
// or fail with a message that names the file and the reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/runner/process.h"
#include "tests/runner/sample_blocks.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

void LaySampleWorkspace(const fs::path& workspace) {
  test::WriteBytes(workspace / "Replacement/ItemsToBeReplaced.txt", test::kItems);
  test::WriteBytes(workspace / "Replacement/Replacement.txt", test::kReplacement);
  test::WriteBytes(workspace / "Input/a.txt", test::kInput);
  fs::create_directories(workspace / "Output");
}

// The temporary file is written beside the output under a name longer than "a.txt"; only a name
// inside the open Output folder may count, never the whole path of the temporary file.
TEST(Limits, OutputPathNearTheSystemLimit) {
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  // Every path the run opens stays below the 4,096 bytes of PATH_MAX, the longest of them
  // (Replacement/ItemsToBeReplaced.txt) at 4,092; "Output/" plus a temporary name would not.
  constexpr std::size_t kWorkspaceLength = 4058;
  std::string workspace = temp.Folder();
  while (workspace.size() + 201 < kWorkspaceLength) workspace += "/" + std::string(200, 'd');
  workspace += "/" + std::string(kWorkspaceLength - workspace.size() - 1, 'w');
  ASSERT_EQ(workspace.size(), kWorkspaceLength);
  LaySampleWorkspace(workspace);

  const ProcessResult result = RunProcess(RunnerPath(), {"--details", "off", workspace});
  EXPECT_EQ(result.err, "1 file written to " + workspace + "/Output\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(test::ReadBytes(fs::path(workspace) / "Output/a.txt"), test::kOutput);
}

// A file of 2 GiB (sparse, so it costs no disk) against 1 GiB of address space: the run cannot
// hold it, and must say which file and why rather than a bare "std::bad_alloc".
TEST(Limits, InputLargerThanTheMemoryNamesTheFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's runtime reserves more address space than the limit this test "
                  "sets, so the runner could not even start under it";
#endif
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path workspace = temp.Path("ws");
  LaySampleWorkspace(workspace);
  fs::remove(workspace / "Input/a.txt");
  test::WriteBytes(workspace / "Input/big.txt", "");
  fs::resize_file(workspace / "Input/big.txt", std::uintmax_t{2} << 30);

  ProcessSetup setup;
  setup.memoryLimit = rlim_t{1} << 30;
  const ProcessResult result = RunProcess(RunnerPath(), {workspace.string()}, setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open file \"" + (workspace / "Input/big.txt").string() +
                            "\". Cannot allocate memory\n");
}

// Writes `lines` lines of text after one that holds block 1 of the sample: 800,000 lines make 22 MB.
void WriteLongFile(const fs::path& path, int lines) {
  std::ofstream file(path, std::ios::binary);
  file << "old one\n";
  for (int i = 0; i < lines; ++i) file << "line " << i << " of the long file\n";
}

// Running out of memory anywhere in a run ends it as any failure does: the report lines printed
// stay, the files written are said, and the message names the stage and the file, never a bare
// "std::bad_alloc". Each limit lies well inside the range where that stage is the one that fails
// on a file of 800,000 lines.
TEST(Limits, OutOfMemoryNamesTheStageAndTheFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's runtime reserves more address space than the limits this test "
                  "sets, so the runner could not even start under them";
#endif
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path workspace = temp.Path("ws");
  LaySampleWorkspace(workspace);
  WriteLongFile(workspace / "Input/long.txt", 800'000);
  const std::string longPath = "\"" + (workspace / "Input/long.txt").string() + "\"";
  // Which file comes first is the file system's choice; a.txt's lines are printed only when it
  // comes before the failure.
  const bool smallFirst =
      RunProcess(RunnerPath(), {"--dry-run", workspace.string()}).out.starts_with("1. a.txt\n");

  struct Case {
    std::string name;
    std::vector<std::string> options;
    rlim_t megabytes;
    std::string message;
    bool longFileWritten;  // before the failure
    std::string smallFileHint;  // the --explain line under a.txt's "2 - not"
  };
  const Case cases[] = {
      {"Patch", {"--diff"}, 85, "Out of memory while making the patch of " + longPath, true, ""},
      // A patch of one changed line needs next to nothing beside the file and its output.
      {"OutputOfKeptLineEndingsInMemory", {"--diff", "--keep-line-endings"}, 48,
       "Out of memory while replacing blocks in " + longPath, false, ""},
      {"OutputInMemoryInADryRun", {"--diff", "--dry-run"}, 48,
       "Out of memory while replacing blocks in " + longPath, false, ""},
      {"Explain", {"--explain"}, 70,
       "Out of memory while explaining the blocks not found in " + longPath, false,
       "        the first line of the block occurs nowhere in the file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessSetup setup;
    setup.memoryLimit = c.megabytes << 20;
    std::vector<std::string> arguments = c.options;
    arguments.push_back(workspace.string());
    const ProcessResult result = RunProcess(RunnerPath(), arguments, setup);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, smallFirst ? "1. a.txt\n    1 - found & replaced\n    2 - not\n" +
                                           c.smallFileHint
                                     : "");
    const bool dryRun = c.options.back() == "--dry-run";
    const int written = dryRun ? 0 : (smallFirst ? 1 : 0) + (c.longFileWritten ? 1 : 0);
    const std::string writtenLine =
        written == 0 ? ""
                     : std::to_string(written) + (written == 1 ? " file" : " files") +
                           " written to " + (workspace / "Output").string() + "\n";
    EXPECT_EQ(result.err, writtenLine + c.message + "\n");
  }
}

// --json built the whole document before printing it and aborted ("terminate called after
// throwing", status 134) once that outgrew the memory; written file by file, it needs no more
// for many files than for one.
TEST(Limits, JsonOfManyFilesFitsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's runtime reserves more address space than the limit this test "
                  "sets, so the runner could not even start under it";
#endif
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path workspace = temp.Path("ws");
  constexpr int kFiles = 1000, kBlocks = 300;
  std::string items, replacements;
  for (int b = 1; b <= kBlocks; ++b) {
    const std::string id = std::to_string(b);
    items += "UPDATE_BEGIN_" + id + "\nold " + id + "\nUPDATE_END_" + id + "\n";
    replacements += "UPDATE_BEGIN_" + id + "\nnew " + id + "\nUPDATE_END_" + id + "\n";
  }
  test::WriteBytes(workspace / "Replacement/ItemsToBeReplaced.txt", items);
  test::WriteBytes(workspace / "Replacement/Replacement.txt", replacements);
  fs::create_directories(workspace / "Output");
  for (int f = 0; f < kFiles; ++f) {
    test::WriteBytes(workspace / "Input" / ("f" + std::to_string(f) + ".txt"), "old 1\n");
  }

  ProcessSetup setup;
  setup.memoryLimit = rlim_t{48} << 20;
  const ProcessResult result = RunProcess(RunnerPath(), {"--json", workspace.string()}, setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const nlohmann::json document = nlohmann::json::parse(result.out);
  ASSERT_EQ(document["files"].size(), std::size_t{kFiles});
  EXPECT_EQ(document["files"][kFiles - 1]["blocks"].size(), std::size_t{kBlocks});
  EXPECT_EQ(document["totals"]["blocks_found"], kFiles);
}

}  // namespace
}  // namespace korvane

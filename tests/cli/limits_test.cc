// The system's limits, end to end through korvane-run: a workspace path near the longest the
// system takes, and an input file larger than the memory the run may have. Each must either work
// or fail with a message that names the file and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/process.h"
#include "tests/cli/sample_blocks.h"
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

}  // namespace
}  // namespace korvane

// korvane-run --init, end to end: a workspace laid out in one command, never at the cost of
// anything that is already there.
#include "cli/init_workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/block_list.h"
#include "tests/cli/fault_fixture.h"
#include "tests/cli/process.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

const std::string kNextSteps = "\nNext steps:\n";

TEST(InitWorkspace, LaysOutAnEmptyFolderThatThenRunsItsOwnExample) {
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path dir = temp.Path("new ws");  // not there yet, and a blank in its name
  const ProcessResult result = RunProcess(RunnerPath(), {"--init", dir.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out.starts_with("Workspace " + dir.string() +
                                     ":\n  created  Input/\n  created  Output/\n"
                                     "  created  Replacement/\n"
                                     "  created  Replacement/ItemsToBeReplaced.txt\n"
                                     "  created  Replacement/Replacement.txt\n" +
                                     kNextSteps))
      << result.out;
  EXPECT_NE(result.out.find("korvane-run --check '" + dir.string() + "'"), std::string::npos)
      << "the next steps quote a path with a blank for the shell";

  // The example is a working block: an input holding its lines comes out replaced.
  test::WriteBytes(dir / "Input/a.txt", "before\nan old line to find\nand the line that follows it\nafter\n");
  const ProcessResult run = RunProcess(RunnerPath(), {"--details", "off", dir.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(dir / "Output/a.txt"),
            "before\r\nthe new line that takes their place\r\nafter\r\n");
  const ProcessResult check = RunProcess(RunnerPath(), {"--check", dir.string()});
  EXPECT_EQ(check.out, "No findings\n");
}

// What is there stays exactly as it was, files and folders alike; only the missing parts come.
TEST(InitWorkspace, LeavesEveryPartThatExists) {
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path dir = temp.Folder();
  test::WriteBytes(dir / "Input/mine.txt", "my input\n");
  test::WriteBytes(dir / "Output/old.txt", "an earlier run's output\r\n");
  test::WriteBytes(dir / "Replacement/ItemsToBeReplaced.txt", "UPDATE_BEGIN_7\r\nmine\r\nUPDATE_END_7\r\n");
  const Snapshot before = TakeSnapshot(dir);

  const ProcessResult result = RunProcess(RunnerPath(), {"--init", dir.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("Workspace " + dir.string() +
                                     ":\n  kept     Input (it is there already)\n"
                                     "  kept     Output (it is there already)\n"
                                     "  kept     Replacement (it is there already)\n"
                                     "  kept     Replacement/ItemsToBeReplaced.txt (it is there "
                                     "already)\n"
                                     "  created  Replacement/Replacement.txt\n" +
                                     kNextSteps))
      << result.out;
  Snapshot after = TakeSnapshot(dir);
  ASSERT_EQ(after.erase("Replacement/Replacement.txt"), 1u);
  EXPECT_EQ(Differences(before, after), "");
}

// Without DIR the workspace is the runner's own folder, as for a run.
TEST(InitWorkspace, DefaultsToTheRunnersFolder) {
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path copy = temp.Path("korvane-run");
  fs::copy_file(RunnerPath(), copy);
  const ProcessResult result = RunProcess(copy.string(), {"--init"});
  EXPECT_EQ(result.status, 0);
  for (const char* part : {"Input", "Output", "Replacement"}) {
    EXPECT_TRUE(fs::is_directory(temp.Path(part))) << part;
  }
  BlockList items;
  EXPECT_EQ(LoadBlockList(temp.Path("Replacement/ItemsToBeReplaced.txt"), items), 1);
}

// A part that cannot be made fails the command, and the other parts are still laid.
TEST(InitWorkspace, FailsWhenAPartCannotBeMade) {
  const test::TempFolder temp;
  test::WriteBytes(temp.Path("Replacement"), "a file where the folder should be\n");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  EXPECT_EQ(LayOutWorkspace(temp.Folder(), out, err), 1);
  std::rewind(err);
  char message[512] = {};
  ASSERT_NE(std::fgets(message, sizeof message, err), nullptr);
  EXPECT_EQ(std::string(message), "Cannot create file \"" +
                                      temp.Path("Replacement/ItemsToBeReplaced.txt") +
                                      "\". Not a directory\n");
  EXPECT_TRUE(fs::is_directory(temp.Path("Input")));
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace korvane

// korvane-run --init, end to end: a workspace laid out in one command, never at the cost of
// anything that is already there.
#include "runner/init_workspace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "engine/block_list.h"
#include "tests/runner/fault_fixture.h"
#include "tests/runner/process.h"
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

// The lines speak the language chosen, as every other report does, and the folders above a new
// workspace are made as well.
// The runner passes on the language as for a report: --lang, else the workspace's Settings.txt.
TEST(InitWorkspace, TakesTheReportsLanguage) {
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const ProcessResult chosen =
      RunProcess(RunnerPath(), {"--init", "--lang", "ru", temp.Path("chosen")});
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_TRUE(chosen.out.starts_with("Рабочая папка ")) << chosen.out;
  test::WriteBytes(temp.Path("set/Settings.txt"), "lang=RU\r\n");
  const ProcessResult set = RunProcess(RunnerPath(), {"--init", temp.Path("set")});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_TRUE(set.out.starts_with("Рабочая папка ")) << set.out;
}

// A part that cannot be made fails the command, and the other parts are still laid.
TEST(InitWorkspace, FailsWhenAPartCannotBeMade) {
  const test::TempFolder temp;
  test::WriteBytes(temp.Path("Replacement"), "a file where the folder should be\n");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  EXPECT_EQ(LayOutWorkspace(temp.Folder(), "EN", out, err), 1);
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

// What a stream written by LayOutWorkspace holds, from its start.
std::string Contents(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(InitWorkspace, SpeaksTheChosenLanguageAndMakesTheFoldersAbove) {
  const test::TempFolder temp;
  const fs::path dir = temp.Path("a/b/ws");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  EXPECT_EQ(LayOutWorkspace(dir.string(), "RU", out, err), 0);
  const std::string said = Contents(out);
  EXPECT_TRUE(said.starts_with("Рабочая папка " + dir.string() +
                               ":\n  создано    Input/\n  создано    Output/\n"
                               "  создано    Replacement/\n"
                               "  создано    Replacement/ItemsToBeReplaced.txt\n"
                               "  создано    Replacement/Replacement.txt\n\nЧто дальше:\n"))
      << said;
  EXPECT_EQ(said.find("Next steps"), std::string::npos) << said;
  EXPECT_EQ(Contents(err), "");
  BlockList items;
  EXPECT_EQ(LoadBlockList((dir / "Replacement/ItemsToBeReplaced.txt").string(), items), 1);
  std::fclose(out);
  std::fclose(err);
}

// A file another program creates while --init works is kept, never replaced. The other program
// creates it at moments spread from before --init looks at the name to after it has put its own
// file there; whichever comes first keeps the name, and the output says which.
TEST(InitWorkspace, KeepsAFileCreatedWhileItWorks) {
  for (int delay = 0; delay < 2000; delay += 40) {
    SCOPED_TRACE("created after " + std::to_string(delay) + " microseconds");
    const test::TempFolder temp;
    for (const char* part : {"Input", "Output", "Replacement"}) {
      fs::create_directory(temp.Path(part));
    }
    const std::string path = temp.Path("Replacement/ItemsToBeReplaced.txt");
    bool othersFile = false;
    std::thread other([&] {
      const auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(delay);
      while (std::chrono::steady_clock::now() < at) {
      }
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) return;
      othersFile = ::write(fd, "mine\n", 5) == 5;
      ::close(fd);
    });
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(LayOutWorkspace(temp.Folder(), "EN", out, err), 0);
    other.join();
    const bool kept = Contents(out).find("  kept     Replacement/ItemsToBeReplaced.txt (it is "
                                         "there already)\n") != std::string::npos;
    EXPECT_EQ(kept, othersFile);
    if (othersFile) {
      EXPECT_EQ(test::ReadBytes(path), "mine\n");
    }
    EXPECT_EQ(Contents(err), "");
    std::fclose(out);
    std::fclose(err);
    if (HasFailure()) break;
  }
}

// Whatever stands at a part's name keeps it: a link to nothing or a folder where a file goes.
TEST(InitWorkspace, KeepsAnyEntryAtAPartsName) {
  const test::TempFolder temp;
  fs::create_directory(temp.Path("Replacement"));
  fs::create_symlink("nowhere", temp.Path("Replacement/ItemsToBeReplaced.txt"));
  fs::create_directory(temp.Path("Replacement/Replacement.txt"));
  fs::create_symlink("nowhere", temp.Path("Output"));
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  EXPECT_EQ(LayOutWorkspace(temp.Folder(), "EN", out, err), 0);
  EXPECT_TRUE(Contents(out).starts_with("Workspace " + temp.Folder() +
                                        ":\n  created  Input/\n"
                                        "  kept     Output (it is there already)\n"
                                        "  kept     Replacement (it is there already)\n"
                                        "  kept     Replacement/ItemsToBeReplaced.txt (it is "
                                        "there already)\n"
                                        "  kept     Replacement/Replacement.txt (it is there "
                                        "already)\n"))
      << Contents(out);
  EXPECT_EQ(Contents(err), "");
  EXPECT_TRUE(fs::is_symlink(temp.Path("Output")));
  EXPECT_TRUE(fs::is_symlink(temp.Path("Replacement/ItemsToBeReplaced.txt")));
  EXPECT_TRUE(fs::is_directory(temp.Path("Replacement/Replacement.txt")));
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace korvane

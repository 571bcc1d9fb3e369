// korvane-run killed with SIGKILL at random moments of a large run. Whenever it dies, every file
// in Output is absent or exactly what a complete run writes, the only other entries are the
// temporary files of unfinished writes, which the next run's emptying removes, and Input and
// Replacement are as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/file_io.h"
#include "tests/runner/fault_fixture.h"
#include "tests/runner/process.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace korvane {
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;

constexpr int kKills = 20;
constexpr unsigned kSeed = 20240611;

// Starts the runner on `workspace` with its output streams thrown away and returns its id.
pid_t StartRunner(const std::string& workspace) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string program = RunnerPath();
  std::string workspaceArgument = workspace;
  char* const argv[] = {const_cast<char*>(program.c_str()), workspaceArgument.data(), nullptr};
  pid_t child = -1;
  const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

// Problems of Output after a killed run: entries that are neither a complete run's bytes under
// its name nor a temporary file. Counts the temporary files into `partial`. Both snapshots are
// of Output itself.
std::string CheckOutput(const Snapshot& output, const Snapshot& complete, int& partial) {
  std::string problems;
  for (const auto& [path, entry] : output) {
    const auto expected = complete.find(path);
    if (expected != complete.end()) {
      if (!(entry == expected->second)) {
        problems += path + " is " + Describe(entry) + ", not " + Describe(expected->second) + "\n";
      }
      continue;
    }
    if (path.starts_with(kPartialFilePrefix) && entry.kind == EntryState::Kind::File) {
      ++partial;
    } else {
      problems += "unexpected " + path + ": " + Describe(entry) + "\n";
    }
  }
  return problems;
}

TEST(KilledRun, OutputHoldsOnlyWholeFiles) {
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path workspace = temp.Folder();
  test::WriteBytes(
      workspace / "Replacement/ItemsToBeReplaced.txt",
      "UPDATE_BEGIN_1\r\nold one\r\nUPDATE_END_1\r\nUPDATE_BEGIN_2\r\nold two\r\nUPDATE_END_2\r\n");
  test::WriteBytes(workspace / "Replacement/Replacement.txt",
          "UPDATE_BEGIN_1\r\nnew one\r\nand "
          "more\r\nUPDATE_END_1\r\nUPDATE_BEGIN_2\r\nUPDATE_END_2\r\n");
  for (int file = 0; file < kLongRunFiles; ++file) {
    test::WriteBytes(workspace / "Input" / ("in " + std::to_string(file) + ".txt"),
                     LongRunInput(file));
  }
  fs::create_directory(workspace / "Output");
  // Snapshots of each folder on its own, so no bytes are copied to tell them apart.
  const Snapshot input = TakeSnapshot(workspace / "Input");
  const Snapshot replacement = TakeSnapshot(workspace / "Replacement");

  // A complete run gives the bytes every output file must have. A second one, which like the
  // killed runs starts by emptying a full Output, gives the length of a run.
  const ProcessResult first = RunProcess(RunnerPath(), {workspace.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  const Snapshot complete = TakeSnapshot(workspace / "Output");
  ASSERT_EQ(complete.size(), std::size_t{kLongRunFiles});
  const auto started = std::chrono::steady_clock::now();
  const ProcessResult second = RunProcess(RunnerPath(), {workspace.string()});
  const auto runLength = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(second.status, 0) << second.err;
  ASSERT_EQ(Differences(complete, TakeSnapshot(workspace / "Output")), "");

  std::mt19937 generator(kSeed);
  std::uniform_int_distribution<long> delay(
      0, std::chrono::duration_cast<microseconds>(runLength).count());
  int killedMidRun = 0;
  int partialFiles = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    const pid_t child = StartRunner(workspace.string());
    ASSERT_GT(child, 0) << "posix_spawn failed";
    std::this_thread::sleep_for(microseconds(delay(generator)));
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++killedMidRun;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "kill " << kill << ": status " << status;
    }
    EXPECT_EQ(CheckOutput(TakeSnapshot(workspace / "Output"), complete, partialFiles), "")
        << "in Output after kill " << kill;
    EXPECT_EQ(Differences(input, TakeSnapshot(workspace / "Input")), "")
        << "in Input after kill " << kill;
    EXPECT_EQ(Differences(replacement, TakeSnapshot(workspace / "Replacement")), "")
        << "in Replacement after kill " << kill;
  }

  EXPECT_GT(killedMidRun, 0) << "every run ended before its kill, so none was tested";

  // The next complete run leaves exactly a complete run's Output, temporary files gone.
  const ProcessResult last = RunProcess(RunnerPath(), {workspace.string()});
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(Differences(complete, TakeSnapshot(workspace / "Output")), "");

  // Figures for scripts/reliability.sh.
  std::cout << "[ figures  ] kills: " << kKills << ", mid-run: " << killedMidRun
            << ", temporary files left: " << partialFiles << ", run length: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(runLength).count() << " ms\n";
}

}  // namespace
}  // namespace korvane

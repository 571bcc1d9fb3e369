// korvane-run asked to stop by SIGINT or SIGTERM mid-run: it finishes the file under way, ends
// with status 130 and the stopped line, and leaves in Output exactly the outputs of the files it
// reported, each whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "tests/runner/fault_fixture.h"
#include "tests/runner/process.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Runs that end before their signal are tried again, so a fast machine cannot fail the test.
constexpr int kAttempts = 5;

// Starts the runner on `workspace`, with --json when `json`, its output streams going to `out`
// and `err`.
pid_t StartRunner(const std::string& workspace, bool json, const std::string& out,
                  const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string program = RunnerPath();
  std::string workspaceArgument = workspace;
  std::string jsonArgument = "--json";
  char* const argv[] = {const_cast<char*>(program.c_str()), workspaceArgument.data(),
                        json ? jsonArgument.data() : nullptr, nullptr};
  pid_t child = -1;
  const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

struct StopCase {
  const char* name;
  int signal;
  bool json;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StoppedRun : public testing::TestWithParam<StopCase> {};

TEST_P(StoppedRun, EndsAfterAWholeFileWithStatus130) {
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp;
  const fs::path workspace = temp.Folder();
  test::WriteBytes(workspace / "Replacement/ItemsToBeReplaced.txt",
                   "UPDATE_BEGIN_1\r\nold one\r\nUPDATE_END_1\r\n");
  test::WriteBytes(workspace / "Replacement/Replacement.txt",
                   "UPDATE_BEGIN_1\r\nnew one\r\nUPDATE_END_1\r\n");
  for (int file = 0; file < kLongRunFiles; ++file) {
    test::WriteBytes(workspace / "Input" / ("in " + std::to_string(file) + ".txt"),
                     LongRunInput(file));
  }
  fs::create_directory(workspace / "Output");
  const ProcessResult first = RunProcess(RunnerPath(), {workspace.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  const Snapshot complete = TakeSnapshot(workspace / "Output");
  ASSERT_EQ(complete.size(), std::size_t{kLongRunFiles});

  const std::string outPath = (workspace / "out.txt").string();
  const std::string errPath = (workspace / "err.txt").string();
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    // Output starts empty, so that any entry in it is this run's.
    for (const auto& entry : fs::directory_iterator(workspace / "Output")) fs::remove(entry);
    const pid_t child = StartRunner(workspace.string(), GetParam().json, outPath, errPath);
    ASSERT_GT(child, 0) << "posix_spawn failed";
    // The signal comes once the run has begun writing, and only if it has not ended yet.
    int status = 0;
    pid_t ended = 0;
    while (fs::is_empty(workspace / "Output") &&
           (ended = ::waitpid(child, &status, WNOHANG)) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended == 0) {
      ::kill(child, GetParam().signal);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    const std::string err = test::ReadBytes(errPath).value_or("");
    if (WEXITSTATUS(status) == 0) continue;  // the run ended before the signal came
    ASSERT_EQ(WEXITSTATUS(status), 130) << err;

    std::smatch stopped;
    ASSERT_TRUE(std::regex_search(
        err, stopped, std::regex("The run was stopped after ([0-9,]+) of 200 files\\.\n$")))
        << err;
    std::string doneText = stopped[1];
    std::erase(doneText, ',');
    const std::size_t done = std::stoul(doneText);
    // Every file reported has its whole output, and nothing else is there: no later file, no
    // temporary file.
    const Snapshot output = TakeSnapshot(workspace / "Output");
    EXPECT_EQ(output.size(), done);
    for (const auto& [path, entry] : output) {
      const auto expected = complete.find(path);
      ASSERT_NE(expected, complete.end()) << "unexpected " << path;
      EXPECT_EQ(entry, expected->second) << path;
    }
    const std::string out = test::ReadBytes(outPath).value_or("");
    if (GetParam().json) {
      // The document is whole, with the files finished and the stopped line as its error.
      const nlohmann::json document = nlohmann::json::parse(out);
      EXPECT_EQ(document["files"].size(), done);
      EXPECT_EQ(document["error"], stopped[0].str().substr(0, stopped[0].length() - 1));
      EXPECT_FALSE(document.contains("totals"));
      return;
    }
    EXPECT_NE(err.find(std::to_string(done) + (done == 1 ? " file" : " files") + " written to"),
              std::string::npos)
        << err;
    // The report of the files finished stays on standard output, a line starting each.
    const std::string lines = "\n" + out;
    EXPECT_NE(lines.find("\n" + std::to_string(done) + ". in "), std::string::npos) << out;
    EXPECT_EQ(lines.find("\n" + std::to_string(done + 1) + ". in "), std::string::npos) << out;
    return;
  }
  GTEST_SKIP() << "every run ended before its signal, so none was stopped";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRun,
                         testing::Values(StopCase{"Sigint", SIGINT, false},
                                         StopCase{"Sigterm", SIGTERM, false},
                                         StopCase{"SigintJson", SIGINT, true}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace korvane

// Runs asked to stop between files: the files before the stop are finished whole, nothing after
// it is reported or written, and the run ends with RunStopped instead of RunFinished.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/forwarding_listener.h"
#include "engine/run.h"
#include "tests/support/block_text.h"
#include "tests/support/files.h"
#include "tests/support/recording_listener.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using Files = std::map<std::string, std::string>;

// Asks the run to stop as file `file` starts, the way another thread would.
class StopAtFile : public ForwardingListener {
 public:
  StopAtFile(RunListener& inner, std::atomic<bool>& stop, int file)
      : ForwardingListener(inner), stop_(stop), file_(file) {}
  void FileStarted(int number, const std::string& name) override {
    if (number == file_) stop_.store(true);
    ForwardingListener::FileStarted(number, name);
  }

 private:
  std::atomic<bool>& stop_;
  const int file_;
};

// `transcript` up to the end of its `files`-th file, or of RunStarted for none.
std::string FirstFiles(const std::string& transcript, int files) {
  const std::string end = files == 0 ? "RunStarted\n" : "FileFinished\n";
  std::size_t at = 0;
  for (int seen = 0; seen < std::max(files, 1); ++seen) {
    at = transcript.find(end, at);
    if (at == std::string::npos) return "no file " + std::to_string(files);
    at += end.size();
  }
  return transcript.substr(0, at);
}

TEST(RunStop, FinishesTheFilesBeforeTheStopWholeAndNothingAfter) {
  // Every file but 2.txt gets an output; 2.txt has no block to replace.
  test::Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", test::Block("1", {"a"})},
                             {"Replacement/Replacement.txt", test::Block("1", {"A"})},
                             {"Input/1.txt", "a\nx"},
                             {"Input/2.txt", "y"},
                             {"Input/3.txt", "a"},
                             {"Input/4.txt", "b\na\nc"},
                             {"Input/5.txt", "z\na"},
                             {"Output/", ""}});
  const std::vector<std::string> listing = workspace.InputListing();
  const int total = static_cast<int>(listing.size());
  test::RecordingListener full;
  RunReplacement(workspace.Folder(), full);
  const Files complete = workspace.Output();
  ASSERT_EQ(complete.size(), 4u);

  // 0 is a stop asked for before the run.
  for (const int stopAt : {0, 1, 3, total}) {
    for (const bool dryRun : {false, true}) {
      for (const std::uint64_t readAhead : {std::uint64_t{1}, RunOptions{}.ReadAheadBytes}) {
        SCOPED_TRACE("stop at " + std::to_string(stopAt) + (dryRun ? ", dry run" : "") +
                     ", read-ahead " + std::to_string(readAhead));
        test::WriteBytes(workspace.Path("Output/stale.txt"), "old");
        const Files before = workspace.Output();
        std::atomic<bool> stop{stopAt == 0};
        test::RecordingListener recording;
        StopAtFile listener(recording, stop, stopAt);
        RunOptions options;
        options.Stop = &stop;
        options.DryRun = dryRun;
        options.ReadAheadBytes = readAhead;
        RunReplacement(workspace.Folder(), listener, options);

        EXPECT_EQ(recording.Transcript(), FirstFiles(full.Transcript(), stopAt) +
                                              "RunStopped done=" + std::to_string(stopAt) + " of " +
                                              std::to_string(total) + "\n");
        // Whole outputs of the finished files only: no later file, no temporary file.
        Files expected;
        for (int file = 0; file < stopAt; ++file) {
          const auto output = complete.find(listing[static_cast<std::size_t>(file)]);
          if (output != complete.end()) expected.insert(*output);
        }
        EXPECT_EQ(workspace.Output(), dryRun ? before : expected);
      }
    }
  }
}

// Holds the run at its first file long enough for the reading thread to fill all its room and
// write the outputs of small files ahead; asks for the stop as file `stopAt` starts, if set.
class SlowFirstFile : public ForwardingListener {
 public:
  SlowFirstFile(RunListener& inner, std::atomic<bool>& stop, int stopAt)
      : ForwardingListener(inner), stop_(stop), stopAt_(stopAt) {}
  void FileStarted(int number, const std::string& name) override {
    if (number == 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (number == stopAt_) stop_.store(true);
    ForwardingListener::FileStarted(number, name);
  }

 private:
  std::atomic<bool>& stop_;
  const int stopAt_;
};

// Outputs written ahead of their turn are seen in Output only once their file is finished: a
// stopped run leaves the outputs of its finished files and nothing else, a whole run all of them.
TEST(RunStop, OutputsWrittenAheadAppearOnlyInTheirTurn) {
  constexpr int kFiles = 200;
  test::EmptyWorkspace workspace;
  workspace.Write("Replacement/ItemsToBeReplaced.txt", test::Block("1", {"a"}));
  workspace.Write("Replacement/Replacement.txt", test::Block("1", {"A"}));
  for (int file = 0; file < kFiles; ++file) {
    workspace.Write("Input/" + std::to_string(file) + ".txt",
                    "a\nfile " + std::to_string(file) + "\n");
  }
  const std::vector<std::string> listing = workspace.InputListing();
  for (const int stopAt : {3, 0}) {
    SCOPED_TRACE(stopAt == 0 ? "whole run" : "stopped at file " + std::to_string(stopAt));
    std::atomic<bool> stop{false};
    test::RecordingListener recording;
    SlowFirstFile listener(recording, stop, stopAt);
    RunOptions options;
    options.Stop = &stop;
    RunReplacement(workspace.Folder(), listener, options);
    Files expected;
    const int finished = stopAt == 0 ? kFiles : stopAt;
    for (int file = 0; file < finished; ++file) {
      const std::string& name = listing[static_cast<std::size_t>(file)];
      expected[name] = "A\r\nfile " + name.substr(0, name.find('.')) + "\r\n";
    }
    EXPECT_EQ(workspace.Output(), expected);
  }
}

}  // namespace
}  // namespace korvane

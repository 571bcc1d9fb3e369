// StageTracker names what the run was doing, and with which file, when memory ran out there: the
// stage a failure leaves stays the stage it reports.
#include "runner/stage_tracker.h"

#include <new>
#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A listener that runs out of memory at the call named `failAt`.
class FailingListener : public RunListener {
 public:
  explicit FailingListener(std::string failAt) : failAt_(std::move(failAt)) {}

  void RunStarted(std::int64_t) override { At("RunStarted"); }
  void FileStarted(int, const std::string&) override { At("FileStarted"); }
  void BlockChecked(const std::string&, bool) override { At("BlockChecked"); }
  void BlockMissed(std::string_view, const LineList&) override { At("BlockMissed"); }
  void FileFinished() override { At("FileFinished"); }
  void RunFinished(const RunTotals&) override { At("RunFinished"); }
  void RunStopped(std::int64_t, std::int64_t) override { At("RunStopped"); }

 private:
  void At(const std::string& call) const {
    if (call == failAt_) throw std::bad_alloc();
  }
  const std::string failAt_;
};

// One file, a.txt, whose first block is found and second missed; between its calls the run's own
// work, which runs out of memory where `failAt` is "work" or "patch".
std::string MessageWhenFailingAt(const std::string& failAt) {
  FailingListener inner(failAt);
  StageTracker tracker(inner, "/ws/Input/");
  const auto work = [&](const char* where) {
    if (failAt == where) throw std::bad_alloc();
  };
  try {
    tracker.RunStarted(2);
    work("before files");
    tracker.FileStarted(1, "a.txt");
    tracker.BlockChecked("1", true);
    tracker.BlockChecked("2", false);
    tracker.BlockMissed("x\n", {"y"});
    work("work");
    {
      const StageTracker::Scope making(tracker, RunStage::MakingPatch);
      work("patch");
    }
    work("after the patch");
    tracker.FileFinished();
    work("between files");
    tracker.RunFinished({});
    const StageTracker::Scope printing(tracker, RunStage::PrintingPatch);
    work("printing");
  } catch (const std::bad_alloc&) {
    return tracker.OutOfMemoryMessage();
  }
  return "no failure";
}

TEST(StageTracker, NamesTheStageAndTheFileWhereMemoryRanOut) {
  const struct {
    const char* failAt;
    const char* message;
  } cases[] = {
      {"before files", "Out of memory while preparing the run"},
      {"FileStarted", "Out of memory while reporting on \"/ws/Input/a.txt\""},
      {"BlockChecked", "Out of memory while reporting on \"/ws/Input/a.txt\""},
      {"BlockMissed", "Out of memory while explaining the blocks not found in \"/ws/Input/a.txt\""},
      {"work", "Out of memory while replacing blocks in \"/ws/Input/a.txt\""},
      {"patch", "Out of memory while making the patch of \"/ws/Input/a.txt\""},
      {"after the patch", "Out of memory while replacing blocks in \"/ws/Input/a.txt\""},
      {"FileFinished", "Out of memory while reporting on \"/ws/Input/a.txt\""},
      {"between files", "Out of memory while reading the file after \"/ws/Input/a.txt\""},
      {"RunFinished", "Out of memory while finishing the report"},
      {"printing", "Out of memory while printing the diffs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failAt);
    EXPECT_EQ(MessageWhenFailingAt(c.failAt), c.message);
  }
}

}  // namespace
}  // namespace korvane

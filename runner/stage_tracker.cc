/*
 * Keeps two notes while a run's events go through to the wrapped listener: where_ with path_ tells
 * how far the run has come, stage_ what is being done. The event methods set them before or around
 * the forwarded call, so an exception thrown inside it leaves them describing the work that
 * failed. OutOfMemoryMessage turns them into a sentence afterwards, looking at where_ first.
 */
#include "runner/stage_tracker.h"

#include <utility>

namespace korvane {

StageTracker::StageTracker(RunListener& inner, std::string inputFolder)
    : ForwardingListener(inner), inputFolder_(std::move(inputFolder)) {}

// The file is noted before the call goes on, so memory running out in the inner listener's
// FileStarted is already told with this file's path.
void StageTracker::FileStarted(int number, const std::string& name) {
  where_ = Between::InFile;
  path_ = inputFolder_ + name;
  const Scope scope(*this, RunStage::Reporting);
  ForwardingListener::FileStarted(number, name);
}

void StageTracker::BlockChecked(const std::string& id, bool found) {
  const Scope scope(*this, RunStage::Reporting);
  ForwardingListener::BlockChecked(id, found);
}

void StageTracker::BlockMissed(std::string_view input, const LineList& blockLines) {
  const Scope scope(*this, RunStage::Explaining);
  ForwardingListener::BlockMissed(input, blockLines);
}

void StageTracker::BlockFound(std::int64_t line, std::int64_t againLine) {
  const Scope scope(*this, RunStage::Reporting);
  ForwardingListener::BlockFound(line, againLine);
}

void StageTracker::BlockOccurrences(std::int64_t count) {
  const Scope scope(*this, RunStage::Reporting);
  ForwardingListener::BlockOccurrences(count);
}

void StageTracker::FileWritten() {
  const Scope scope(*this, RunStage::Reporting);
  ForwardingListener::FileWritten();
}

void StageTracker::FileFinished() {
  {
    // This Scope ends before where_ moves on. If the forwarded call throws, where_ is still InFile
    // and the message says "reporting on" this file, not "reading the file after" it.
    const Scope scope(*this, RunStage::Reporting);
    ForwardingListener::FileFinished();
  }
  where_ = Between::AfterFile;
}

// No Scope here: under AfterRun the message asks only whether stage_ is PrintingPatch.
void StageTracker::RunFinished(const RunTotals& totals) {
  where_ = Between::AfterRun;
  ForwardingListener::RunFinished(totals);
}

void StageTracker::RunStopped(std::int64_t filesDone, std::int64_t filesTotal) {
  where_ = Between::AfterRun;
  ForwardingListener::RunStopped(filesDone, filesTotal);
}

std::string StageTracker::OutOfMemoryMessage() const {
  const std::string file = "\"" + path_ + "\"";
  switch (where_) {
    case Between::BeforeFiles:
      return "Out of memory while preparing the run";
    case Between::AfterFile:
      return "Out of memory while reading the file after " + file;
    case Between::AfterRun:
      return stage_ == RunStage::PrintingPatch ? "Out of memory while printing the diffs"
                                               : "Out of memory while finishing the report";
    // Inside a file the stage picks the wording: Explaining gives "explaining the blocks not found
    // in", followed by the quoted path.
    case Between::InFile:
      break;
  }
  switch (stage_) {
    case RunStage::Reporting:
      return "Out of memory while reporting on " + file;
    case RunStage::Explaining:
      return "Out of memory while explaining the blocks not found in " + file;
    case RunStage::MakingPatch:
      return "Out of memory while making the patch of " + file;
    case RunStage::Replacing:
    case RunStage::PrintingPatch:
      break;
  }
  return "Out of memory while replacing blocks in " + file;
}

}  // namespace korvane

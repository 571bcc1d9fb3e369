// StageTracker: which file a run is on and what is being done with it, so that running out of
// memory can be told as plainly as any other failure: "Out of memory while making the patch of
// "/ws/Input/a.txt"" rather than a bare "std::bad_alloc".
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/forwarding_listener.h"

namespace korvane {

enum class RunStage {
  Replacing,   // the run itself: finding, replacing, writing (the default)
  Reporting,   // the report's lines or document for the file
  Explaining,  // --explain working out why a block was not found
  MakingPatch,  // --diff comparing the file with its output
  PrintingPatch  // --diff printing the diffs after the report
};

// A listener that passes every call on to `inner` and notes the file at hand; the calls it passes
// on are the Reporting stage (BlockMissed: Explaining), whatever the run does between them
// Replacing, unless a Scope says otherwise.
class StageTracker : public ForwardingListener {
 public:
  // `inner` is not owned; `inputFolder` ends with a separator and is put before the files' names.
  StageTracker(RunListener& inner, std::string inputFolder);

  // Sets the stage for its life, then puts back the one before; left by an exception, it keeps
  // its stage, for the message that the exception comes to.
  class Scope {
   public:
    Scope(StageTracker& tracker, RunStage stage)
        : tracker_(tracker), before_(tracker.stage_), exceptions_(std::uncaught_exceptions()) {
      tracker_.stage_ = stage;
    }
    ~Scope() {
      if (std::uncaught_exceptions() == exceptions_) tracker_.stage_ = before_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    StageTracker& tracker_;
    const RunStage before_;
    const int exceptions_;
  };

  void FileStarted(int number, const std::string& name) override;
  void BlockChecked(const std::string& id, bool found) override;
  void BlockMissed(std::string_view input, const LineList& blockLines) override;
  void BlockFound(std::int64_t line, std::int64_t againLine) override;
  void BlockOccurrences(std::int64_t count) override;
  void FileWritten() override;
  void FileFinished() override;
  void RunFinished(const RunTotals& totals) override;
  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override;

  // "Out of memory while <what is done> "<file>"", or for the time outside a file what the run
  // was about then: preparing, reading the file after the last one, or the end of the run.
  std::string OutOfMemoryMessage() const;

 private:
  enum class Between { BeforeFiles, InFile, AfterFile, AfterRun };

  const std::string inputFolder_;
  Between where_ = Between::BeforeFiles;
  std::string path_;  // of the file at hand, or of the one finished last
  RunStage stage_ = RunStage::Replacing;
};

}  // namespace korvane

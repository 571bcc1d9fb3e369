// --diff: the diff of every output file, made as the run hands each one out.
#pragma once

#include <string>
#include <string_view>

#include "engine/forwarding_listener.h"
#include "patch/diff_spool.h"
#include "patch/unified_diff.h"
#include "runner/stage_tracker.h"
#include "runner/written_files.h"

namespace korvane {

// A listener that passes every call on to `inner`, asks the run for its output files and adds
// the diff of each to `diffs` in `view`. None of the references is owned.
class DiffListener : public ForwardingListener {
 public:
  // `written` counts the file whose diff is made, and `stage` tells that a patch is being made,
  // for a failure on the way.
  DiffListener(RunListener& inner, DiffSpool& diffs, DiffView view, WrittenFilesCounter& written,
               StageTracker& stage)
      : ForwardingListener(inner), diffs_(diffs), view_(view), written_(written), stage_(stage) {}

  bool WantsOutputs() const override { return true; }
  void OutputWritten(const std::string& name, std::string_view input,
                     std::string_view output) override;

 private:
  DiffSpool& diffs_;
  const DiffView view_;
  WrittenFilesCounter& written_;
  StageTracker& stage_;
};

}  // namespace korvane

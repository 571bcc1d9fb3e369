#include "runner/diff_listener.h"

#include <algorithm>

#include "engine/platform.h"

namespace korvane {

void DiffListener::OutputWritten(const std::string& name, std::string_view input,
                                 std::string_view output) {
  // The output is in Output already (unless in a dry run, which says nothing of files written),
  // also when the patch cannot be made.
  written_.CountCurrentFile();
  {
    const StageTracker::Scope making(stage_, RunStage::MakingPatch);
    // Patch tools take "/" between folders on every system.
    std::string path = name;
    std::replace(path.begin(), path.end(), kPathSeparator, '/');
    AppendUnifiedFileDiff(diffs_, path, input, output, view_);
  }
  ForwardingListener::OutputWritten(name, input, output);
}

}  // namespace korvane

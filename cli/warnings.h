// The warnings before a run: every finding of the checks that changes what the run does, so that
// a mistake in the workspace is said before the run acts on it rather than found out after.
#pragma once

#include <vector>

#include "cli/finding.h"
#include "engine/input_listing.h"
#include "engine/workspace.h"

namespace korvane {

// The findings of `findings` that change the outcome, in their order.
std::vector<Finding> OutcomeFindings(const std::vector<Finding>& findings);

// The warnings for a run over `paths` that takes Input's files as `selection` says: Input's
// findings, then without a walk of subfolders the subfolders Output holds (a plain run leaves
// them as they are), then those of the block list files' encoding and structure that change the
// outcome.
// When a block list file cannot be read its findings are left out, since the run stops with that
// error itself.
std::vector<Finding> WarningsBeforeRun(const WorkspacePaths& paths,
                                       const InputSelection& selection = {});

// "warning: " and the finding as FormatFinding writes it in `language`.
std::string WarningLine(const Finding& finding, const LanguageCode& language);

}  // namespace korvane

/*
 * Gathers the findings to show before a run and formats them as warning lines. WarningsBeforeRun
 * collects from the input check and the block file checks, and OutcomeFindings drops those that do
 * not change the outcome.
 */
#include "cli/warnings.h"

#include <exception>

#include "cli/block_check.h"
#include "cli/input_check.h"
#include "cli/workspace_check.h"
#include "engine/file_io.h"

namespace korvane {

std::vector<Finding> OutcomeFindings(const std::vector<Finding>& findings) {
  std::vector<Finding> outcome;
  for (const Finding& finding : findings) {
    if (finding.ChangesOutcome) outcome.push_back(finding);
  }
  return outcome;
}

std::vector<Finding> WarningsBeforeRun(const WorkspacePaths& paths,
                                       const InputSelection& selection) {
  // Stands outside the try block, so an exception from the input check reaches the caller.
  std::vector<Finding> warnings = OutcomeFindings(InputFindings(paths.InputFolder, selection));
  std::vector<Finding> blockFindings;
  try {
    const FileBytes items = ReadWholeFile(paths.ItemsFile);
    // If either file fails to read, neither gets findings, even when the other was read.
    const FileBytes replacements = ReadWholeFile(paths.ReplacementFile);
    blockFindings = BlockFileEncodingFindings(items.View(), replacements.View());
    for (Finding& finding : BlockFileFindings(items.View(), replacements.View())) {
      blockFindings.push_back(std::move(finding));
    }
  } catch (const std::exception&) {
    return warnings;  // the run tells why the file cannot be read
  }
  // Filtering after both checks have been joined keeps encoding findings ahead of structure
  // findings.
  for (Finding& finding : OutcomeFindings(blockFindings)) warnings.push_back(std::move(finding));
  return warnings;
}

std::string WarningLine(const Finding& finding, const LanguageCode& language) {
  return "warning: " + FormatFinding(finding, language);
}

}  // namespace korvane

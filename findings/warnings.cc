/*
 * Gathers findings that bear on a run's result and turns them into warnings. WarningsBeforeRun
 * joins three sources in a fixed order: the input folder, the subfolders already in the output
 * folder, and the two block list files; findings from the first and last pass through
 * OutcomeFindings, which keeps those marked ChangesOutcome. NotDecodedWarner acts during the run
 * and names the file that its FileStarted stored, so that call has to come before FileNotDecoded.
 */
#include "findings/warnings.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/directory.h"
#include "engine/file_io.h"
#include "engine/platform.h"
#include "engine/utf16_text.h"
#include "findings/block_check.h"
#include "findings/input_check.h"
#include "findings/wide_text.h"
#include "findings/workspace_check.h"

namespace korvane {
namespace {

// A run without --recursive empties only Output's own files, so subfolders an earlier walk of
// subfolders wrote stay with its results beside the new ones. They may as well be the user's
// own, which no run may tell apart from its results, so they are named rather than emptied.
std::vector<Finding> OutputSubfolderFindings(const std::string& outputFolder) {
  std::vector<FolderEntry> entries;
  Directory(outputFolder).ListEntries(entries);
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) {
    if (entry.IsFolder) names.push_back(entry.Name + kPathSeparator);
  }
  if (names.empty()) return {};
  // Sorted so that the message does not depend on the order in which the folder lists its entries.
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return {{"", 0,
           {"subfolders left in Output from an earlier run stay as they are, since a run without "
            "--recursive empties only Output's own files: " + list,
            "подпапки, оставшиеся в Output от прежнего прогона, остаются как есть, так как прогон "
            "без --recursive очищает только файлы самой Output: " + list},
           true}};
}

}  // namespace

std::vector<Finding> OutcomeFindings(const std::vector<Finding>& findings) {
  std::vector<Finding> outcome;
  for (const Finding& finding : findings) {
    if (finding.ChangesOutcome) outcome.push_back(finding);
  }
  return outcome;
}

std::vector<Finding> WarningsBeforeRun(const WorkspacePaths& paths, const InputSelection& selection,
                                       bool decodeUtf16) {
  std::vector<Finding> warnings = OutcomeFindings(InputFindings(paths.InputFolder, selection));
  if (!selection.Recursive) {
    for (Finding& finding : OutputSubfolderFindings(paths.OutputFolder)) {
      warnings.push_back(std::move(finding));
    }
  }
  // Filled inside the try but added to the warnings only after it, so an exception at any point,
  // even once the encoding findings are in, drops the findings of both files and keeps the
  // warnings gathered before.
  std::vector<Finding> blockFindings;
  try {
    const FileBytes items = ReadWholeFile(paths.ItemsFile);
    const FileBytes replacements = ReadWholeFile(paths.ReplacementFile);
    const std::optional<TextBuffer> decodedItems =
        decodeUtf16 ? DecodeMarkedUtf16(items) : std::nullopt;
    const std::optional<TextBuffer> decodedReplacements =
        decodeUtf16 ? DecodeMarkedUtf16(replacements) : std::nullopt;
    // A view into the decoded text if there is one, else into the raw bytes, so those buffers must
    // outlive the checks below.
    const std::string_view itemsText = decodedItems ? decodedItems->View() : items.View();
    const std::string_view replacementsText =
        decodedReplacements ? decodedReplacements->View() : replacements.View();
    blockFindings = BlockFileEncodingFindings(itemsText, replacementsText, decodeUtf16);
    for (Finding& finding : BlockFileFindings(itemsText, replacementsText)) {
      blockFindings.push_back(std::move(finding));
    }
  } catch (const std::exception&) {
    return warnings;  // the run tells why the file cannot be read
  }
  for (Finding& finding : OutcomeFindings(blockFindings)) warnings.push_back(std::move(finding));
  return warnings;
}

// Takes the list by value, since it sorts and rewrites the paths in place. Sorting comes before
// the separators change, so the order is that of the '/' form on every platform: "b/c" and "a"
// become "a, b\c" where the separator is a backslash.
Finding OutputEntriesStayedWarning(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  std::string list;
  for (std::string& path : paths) {
    std::replace(path.begin(), path.end(), '/', kPathSeparator);
    list += (list.empty() ? "" : ", ") + path;
  }
  return {"", 0,
          {"entries of Output that could not be deleted stay beside the files this run writes "
           "(read-only files are kept on purpose): " + list,
           "элементы Output, которые не удалось удалить, остаются рядом с файлами этого прогона "
           "(файлы только для чтения сохраняются намеренно): " + list},
          true};
}

// Warns first and then forwards, so the warning is out before the inner listener hears of the
// file; the call is forwarded even when there is no warning to give.
void NotDecodedWarner::FileNotDecoded(std::string_view bytes,
                                      const std::optional<Utf16Fault>& fault) {
  if (const std::optional<Finding> warning = NotDecodedWarning(name_, bytes, fault)) {
    warn_(*warning);
  }
  ForwardingListener::FileNotDecoded(bytes, fault);
}

std::string WarningLine(const Finding& finding, const LanguageCode& language) {
  return "warning: " + FormatFinding(finding, language);
}

}  // namespace korvane

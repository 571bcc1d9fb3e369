#include "tests/engine/reference/literal_run.h"

#include "engine/block_list.h"
#include "engine/directory.h"
#include "engine/file_io.h"
#include "engine/folder.h"
#include "engine/workspace.h"
#include "tests/engine/reference/literal_lines.h"
#include "tests/engine/reference/literal_matching.h"

namespace korvane::reference {
namespace {

// Tries the blocks of `items` on one file in the walk's order and tells `listener` each outcome.
// With `occurrences`, each attempt marks every occurrence of its block there and in `markers`.
// Returns the number of attempts that found their block.
std::int64_t WalkBlocks(const BlockList& items, std::string_view fileBytes,
                        const LineList& fileLines, MarkerList& markers, OccurrenceList* occurrences,
                        RunListener& listener) {
  std::int64_t found = 0;
  std::string id;
  LineList blockLines;
  // The advance counts the id's entries over the whole list, so an id used by two blocks can
  // land the walk on it twice and skip what lies between: kept as users' files rely on it.
  for (std::size_t position = 0; position < items.Ids.size();
       position += static_cast<std::size_t>(CountEqual(items.Ids, id))) {
    CollectBlockLines(items, position, id, blockLines);
    int count = 0;
    bool blockFound = false;
    if (occurrences) {
      count = MatchEveryBlock(fileLines, markers, *occurrences, blockLines, id);
      blockFound = count > 0;
    } else {
      blockFound = MatchBlock(fileLines, markers, blockLines, id);
    }
    if (blockFound) ++found;
    listener.BlockChecked(id, blockFound);
    if (occurrences) listener.BlockOccurrences(count);
    if (!blockFound) listener.BlockMissed(fileBytes, blockLines);
  }
  return found;
}

// The run, with every line of an output file ending in CR LF or, with `keepLineEndings`, as
// WriteOutputFileKeepingBreaks says; with `everyOccurrence`, each attempt marks every occurrence.
void RunLiterally(const std::string& workspaceFolder, RunListener& listener, bool keepLineEndings,
                  bool everyOccurrence) {
  const WorkspacePaths paths = MakeWorkspacePaths(workspaceFolder);
  // The run opens Output once and keeps it open from the guard to the last write; the model
  // opens it by its path for the guard alone.
  CheckOutputFolder(paths, Directory(paths.OutputFolder));
  ClearFolder(paths.OutputFolder);
  LineList entries;
  ListFolder(paths.InputFolder, entries);
  BlockList items;
  LoadBlockList(paths.ItemsFile, items);
  BlockList replacements;
  const int replacementBlockCount = LoadBlockList(paths.ReplacementFile, replacements);
  listener.RunStarted(static_cast<std::int64_t>(entries.size()));

  RunTotals totals;
  totals.FilesTotal = static_cast<std::int64_t>(entries.size());
  totals.BlocksTotal = totals.FilesTotal * replacementBlockCount;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FileBytes fileBytes = ReadWholeFile(paths.InputFolder + entries[i]);
    const LineList fileLines = SplitLinesLiterally(fileBytes);
    MarkerList markers = MakeMarkerList(fileLines);
    OccurrenceList occurrences(fileLines.size(), 0);
    OccurrenceList* const marked = everyOccurrence ? &occurrences : nullptr;
    listener.FileStarted(static_cast<int>(i + 1), entries[i]);
    totals.BlocksFound += WalkBlocks(items, fileBytes, fileLines, markers, marked, listener);
    const std::string outputPath = paths.OutputFolder + entries[i];
    const bool written =
        keepLineEndings
            ? WriteOutputFileKeepingBreaks(outputPath, fileLines, BreaksOfLinesLiterally(fileBytes),
                                           markers, replacements, marked)
            : WriteOutputFile(outputPath, fileLines, markers, replacements, marked);
    if (written) {
      ++totals.FilesUpdated;
      listener.FileWritten();
    }
    listener.FileFinished();
  }
  listener.RunFinished(totals);
}

}  // namespace

void RunReplacementLiterally(const std::string& workspaceFolder, RunListener& listener) {
  RunLiterally(workspaceFolder, listener, false, false);
}

void RunReplacementKeepingLineEndingsLiterally(const std::string& workspaceFolder,
                                               RunListener& listener) {
  RunLiterally(workspaceFolder, listener, true, false);
}

void RunReplacementOfEveryOccurrenceLiterally(const std::string& workspaceFolder,
                                              RunListener& listener, bool keepLineEndings) {
  RunLiterally(workspaceFolder, listener, keepLineEndings, true);
}

}  // namespace korvane::reference

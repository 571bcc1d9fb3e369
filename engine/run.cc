#include "engine/run.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/block_finder.h"
#include "engine/block_list.h"
#include "engine/directory.h"
#include "engine/file_io.h"
#include "engine/folder.h"
#include "engine/line_marks.h"
#include "engine/line_scanner.h"
#include "engine/run_plan.h"
#include "engine/workspace.h"

namespace korvane {
namespace {

constexpr std::string_view kEveryName = "*.*";

std::vector<LineList> LinesOf(const std::vector<PlannedBlock>& blocks) {
  std::vector<LineList> lines;
  lines.reserve(blocks.size());
  for (const PlannedBlock& block : blocks) lines.push_back(block.Lines);
  return lines;
}

// Replays the walk with the places found for each block: tells `listener` every attempt in order
// and paints the marks as the attempts would have left them. Returns the attempts that found.
std::int64_t ReplayWalk(const RunPlan& plan, const std::vector<std::int64_t>& firstLine,
                        LineMarks& marks, RunListener& listener) {
  std::int64_t found = 0;
  for (const std::size_t b : plan.Attempts) {
    const PlannedBlock& block = plan.Blocks[b];
    const bool blockFound = firstLine[b] != BlockFinder::kNotFound;
    if (blockFound) {
      ++found;
      const std::int64_t end = firstLine[b] + static_cast<std::int64_t>(block.Lines.size());
      if (block.Unmarks) {
        marks.Clear(firstLine[b], end);
      } else {
        marks.Paint(firstLine[b], end, b);
      }
    }
    listener.BlockChecked(block.Id, blockFound);
  }
  return found;
}

// Hands `write` the file's lines with each marked stretch replaced: a block's new text goes in
// once, at the first line its id marks, and every other line it marks is dropped. Every line ends
// in CR LF.
template <typename Write>
void BuildReplaced(std::string_view text, const RunPlan& plan, const LineMarks& marks, Write write) {
  std::vector<bool> emitted(plan.Blocks.size(), false);
  auto stretch = marks.Stretches().begin();
  const auto noMore = marks.Stretches().end();
  LineScanner scanner(text);
  std::int64_t lineNumber = 0;
  for (std::string_view line; scanner.Next(line); ++lineNumber) {
    if (stretch != noMore && lineNumber >= stretch->second.end) ++stretch;
    if (stretch == noMore || lineNumber < stretch->first) {
      write(line);
      write("\r\n");
    } else if (!emitted[stretch->second.block]) {
      emitted[stretch->second.block] = true;
      write(plan.Blocks[stretch->second.block].Replacement);
    }
  }
}

// Writes the changed file `name` into `output`, which is null in a dry run.
void WriteOutput(const Directory* output, const std::string& name, const FileBytes& text,
                 const RunPlan& plan, const LineMarks& marks, const RunOptions& options) {
  if (!options.OutputWritten) {
    if (!output) return;
    AtomicFileWriter file(*output, name, text.Permissions());
    BuildReplaced(text, plan, marks, [&file](std::string_view bytes) { file.Write(bytes); });
    file.Commit();
    return;
  }
  std::string bytes;
  BuildReplaced(text, plan, marks, [&bytes](std::string_view piece) { bytes += piece; });
  if (output) {
    AtomicFileWriter file(*output, name, text.Permissions());
    file.Write(bytes);
    file.Commit();
  }
  options.OutputWritten(name, text, bytes);
}

}  // namespace

void RunReplacement(const std::string& workspaceFolder, RunListener& listener,
                    const RunOptions& options) {
  const WorkspacePaths paths = MakeWorkspacePaths(workspaceFolder);
  // Output stays open from its check to the last file written, so that the folder checked is the
  // folder emptied and written, whatever happens to its path meanwhile.
  std::optional<Directory> output;
  if (!options.DryRun) {
    output.emplace(paths.OutputFolder);
    CheckOutputFolder(paths, *output);
    output->Clear(kEveryName);
  }
  LineList entries;
  ListFolder(paths.InputFolder, kEveryName, entries);
  BlockList items;
  LoadBlockList(paths.ItemsFile, items);
  BlockList replacements;
  const int replacementBlockCount = LoadBlockList(paths.ReplacementFile, replacements);
  const RunPlan plan = MakeRunPlan(items, replacements);
  const BlockFinder finder(LinesOf(plan.Blocks));
  listener.RunStarted();

  RunTotals totals;
  totals.FilesTotal = static_cast<std::int64_t>(entries.size());
  totals.BlocksTotal = totals.FilesTotal * replacementBlockCount;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FileBytes text = ReadWholeFile(paths.InputFolder + entries[i]);
    listener.FileStarted(static_cast<int>(i + 1), entries[i]);
    LineMarks marks;
    totals.BlocksFound += ReplayWalk(plan, finder.FindFirst(text), marks, listener);
    if (!marks.Empty()) {
      WriteOutput(output ? &*output : nullptr, entries[i], text, plan, marks, options);
      ++totals.FilesUpdated;
    }
    listener.FileFinished();
  }
  listener.RunFinished(totals);
}

}  // namespace korvane

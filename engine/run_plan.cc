#include "engine/run_plan.h"

#include <string_view>
#include <unordered_map>

namespace korvane {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The lines of ItemsToBeReplaced.txt that carry one id: how many, and the first and last of them,
// the others being chained from the first by MakeRunPlan's `nextWithId`.
struct IdEntries {
  std::size_t block = kNone;  // index into RunPlan::Blocks once the walk has landed on the id
  std::size_t count = 0;
  std::size_t first = 0;
  std::size_t last = 0;
};

}  // namespace

std::vector<std::size_t> WalkAttempts(const std::vector<IdRun>& runs) {
  std::unordered_map<std::string_view, std::size_t> linesWithId;
  linesWithId.reserve(runs.size());
  std::size_t lineCount = 0;
  for (const IdRun& run : runs) {
    linesWithId[run.Id] += run.Lines;
    lineCount += run.Lines;
  }
  std::vector<std::size_t> attempts;
  std::size_t run = 0;
  std::size_t runStart = 0;  // the line at which `run` starts
  for (std::size_t position = 0; position < lineCount;) {
    while (runStart + runs[run].Lines <= position) runStart += runs[run++].Lines;
    attempts.push_back(run);
    position += linesWithId.find(runs[run].Id)->second;
  }
  return attempts;
}

RunPlan MakeRunPlan(const BlockList& items, const BlockList& replacements) {
  // Lists of tens of thousands of blocks are made by scripts: one table entry per id and one link
  // per line keep the plan's cost per block small.
  const std::size_t lineCount = items.Ids.size();
  std::unordered_map<std::string_view, IdEntries> byId;
  byId.reserve(lineCount);
  std::vector<std::size_t> nextWithId(lineCount, kNone);
  for (std::size_t i = 0; i < lineCount; ++i) {
    const auto [entries, added] = byId.try_emplace(items.Ids[i], IdEntries{kNone, 0, i, i});
    if (!added) nextWithId[entries->second.last] = i;
    entries->second.last = i;
    ++entries->second.count;
  }

  // The walk goes over runs of lines with one id; each run starts at the line `runStart` names.
  std::vector<IdRun> runs;
  std::vector<std::size_t> runStart;
  for (std::size_t i = 0; i < lineCount; ++i) {
    if (!runs.empty() && runs.back().Id == items.Ids[i]) {
      ++runs.back().Lines;
    } else {
      runs.push_back({items.Ids[i], 1});
      runStart.push_back(i);
    }
  }
  RunPlan plan;
  plan.Blocks.reserve(byId.size());
  for (const std::size_t run : WalkAttempts(runs)) {
    const std::string& id = items.Ids[runStart[run]];
    IdEntries& entries = byId.find(id)->second;
    if (entries.block == kNone) {
      entries.block = plan.Blocks.size();
      PlannedBlock& block = plan.Blocks.emplace_back();
      block.Id = id;
      block.Unmarks = block.Id == kUnmarked;
      block.Lines.reserve(entries.count);
      for (std::size_t line = entries.first; line != kNone; line = nextWithId[line]) {
        block.Lines.push_back(items.Lines[line]);
      }
    }
    plan.Attempts.push_back(entries.block);
  }

  for (std::size_t i = 0; i < replacements.Ids.size(); ++i) {
    const auto found = byId.find(replacements.Ids[i]);
    if (found == byId.end() || found->second.block == kNone) continue;
    PlannedBlock& block = plan.Blocks[found->second.block];
    block.Replacement += replacements.Lines[i];
    block.Replacement += "\r\n";
    block.ReplacementLines.push_back(replacements.Lines[i]);
  }
  return plan;
}

}  // namespace korvane

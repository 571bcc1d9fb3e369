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

  RunPlan plan;
  plan.Blocks.reserve(byId.size());
  for (std::size_t position = 0; position < lineCount;) {
    IdEntries& entries = byId.find(items.Ids[position])->second;
    if (entries.block == kNone) {
      entries.block = plan.Blocks.size();
      PlannedBlock& block = plan.Blocks.emplace_back();
      block.Id = items.Ids[position];
      block.Unmarks = block.Id == kUnmarked;
      block.Lines.reserve(entries.count);
      for (std::size_t line = entries.first; line != kNone; line = nextWithId[line]) {
        block.Lines.push_back(items.Lines[line]);
      }
    }
    plan.Attempts.push_back(entries.block);
    position += entries.count;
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

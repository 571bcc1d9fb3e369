#include "engine/run_plan.h"

#include <string_view>
#include <unordered_map>

namespace korvane {
namespace {

struct IdEntries {
  std::size_t block = 0;  // index into RunPlan::Blocks once the walk has landed on the id
  bool planned = false;
  std::size_t count = 0;
  LineList lines;
};

}  // namespace

RunPlan MakeRunPlan(const BlockList& items, const BlockList& replacements) {
  std::unordered_map<std::string_view, IdEntries> byId;
  for (std::size_t i = 0; i < items.Ids.size(); ++i) {
    IdEntries& entries = byId[items.Ids[i]];
    entries.lines.push_back(items.Lines[i]);
    ++entries.count;
  }

  RunPlan plan;
  for (std::size_t position = 0; position < items.Ids.size();) {
    IdEntries& entries = byId[items.Ids[position]];
    if (!entries.planned) {
      entries.planned = true;
      entries.block = plan.Blocks.size();
      const std::string& id = items.Ids[position];
      plan.Blocks.push_back({id, std::move(entries.lines), "", {}, id == kUnmarked});
    }
    plan.Attempts.push_back(entries.block);
    position += entries.count;
  }

  std::unordered_map<std::string_view, std::size_t> blockOfId;
  for (std::size_t b = 0; b < plan.Blocks.size(); ++b) blockOfId[plan.Blocks[b].Id] = b;
  for (std::size_t i = 0; i < replacements.Ids.size(); ++i) {
    const auto found = blockOfId.find(replacements.Ids[i]);
    if (found == blockOfId.end()) continue;
    plan.Blocks[found->second].Replacement += replacements.Lines[i];
    plan.Blocks[found->second].Replacement += "\r\n";
    plan.Blocks[found->second].ReplacementLines.push_back(replacements.Lines[i]);
  }
  return plan;
}

}  // namespace korvane

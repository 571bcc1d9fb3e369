#include "engine/block_list.h"

#include <algorithm>

#include "engine/fatal_stop.h"
#include "engine/words.h"

namespace korvane {

int LoadBlockList(const std::string& path, BlockList& blocks) {
  int blockCount = 0;
  blocks.Lines.clear();
  blocks.Ids.clear();
  LineList fileLines;
  LoadLines(path, fileLines);

  std::string openId;  // empty while no block is open
  std::string endMarker;
  for (std::string& line : fileLines) {
    if (openId.empty()) {
      if (line.find(kBeginMarker) == std::string::npos) continue;
      openId = ExtractWord(line, "_", kLastWord);
      endMarker = std::string(kEndMarkerPrefix) + openId;
      ++blockCount;
    } else if (line.find(endMarker) != std::string::npos) {
      openId.clear();
    } else {
      blocks.Lines.push_back(std::move(line));
      blocks.Ids.push_back(openId);
    }
  }
  return blockCount;
}

void CollectBlockLines(const BlockList& blocks, std::size_t position, std::string& id,
                       LineList& lines) {
  if (blocks.Lines.size() != blocks.Ids.size()) {
    FatalStop("Input to be replaced value and class arrayes have different length");
  }
  lines.clear();
  id = blocks.Ids[position];
  for (std::size_t i = 0; i < blocks.Ids.size(); ++i) {
    if (blocks.Ids[i] == id) lines.push_back(blocks.Lines[i]);
  }
}

int CountEqual(const LineList& list, std::string_view text) {
  return static_cast<int>(std::count(list.begin(), list.end(), text));
}

}  // namespace korvane

#include "engine/block_list.h"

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

}  // namespace korvane

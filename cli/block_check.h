// --check: what a block list file holds, marker line by marker line, and the findings about the
// two block list files of a workspace that make a run do something other than it seems to say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/block_list.h"
#include "engine/line_list.h"

namespace korvane {

// One block as a block list file opens it. Line numbers count from 1.
struct ScannedBlock {
  std::string Id;
  int BeginLine = 0;
  int EndLine = 0;               // 0 when the file ends while the block is open
  LineList Lines;                // the content lines, in order
  std::vector<int> LineNumbers;  // of each content line
};

// A marker line (one holding "UPDATE_BEGIN" or "UPDATE_END_") inside a block that does not end
// it, so the block takes it as one of its lines.
struct MarkerInBlock {
  int Line = 0;
  std::size_t Block = 0;  // index into BlockFileScan::Blocks
};

struct BlockFileScan {
  std::vector<ScannedBlock> Blocks;
  std::vector<int> StrayEndLines;  // end marker lines outside every block, which are skipped
  std::vector<MarkerInBlock> MarkersInBlocks;
  std::vector<int> NulLines;  // lines holding a NUL byte, inside blocks or not
};

// Reads the blocks of a block list file's bytes by the rules of LoadBlockList: the bytes split
// into lines as LoadLines splits them; while no block is open, a line holding "UPDATE_BEGIN" opens
// one whose id is the line's last "_"-separated word; while block X is open, a line holding
// "UPDATE_END_X" closes it and every other line is one of its lines.
BlockFileScan ScanBlockFile(std::string_view bytes);

// The BlockList that LoadBlockList reads from the same bytes.
BlockList ToBlockList(const BlockFileScan& scan);

// The findings about a workspace's ItemsToBeReplaced.txt (`items`) and Replacement.txt
// (`replacements`) bytes, one line each, "Replacement/<file>:<line>: <what>", in file and line
// order; empty when there is nothing to report.
LineList CheckBlockFiles(std::string_view items, std::string_view replacements);

}  // namespace korvane

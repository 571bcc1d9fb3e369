// Block list files: blocks of whole lines framed by "UPDATE_BEGIN_<id>" and "UPDATE_END_<id>"
// marker lines, read into a BlockList, and the operations that walk a BlockList block by block.
#pragma once

#include <string>
#include <string_view>

#include "engine/line_list.h"

namespace korvane {

// The content lines of all blocks of one file, in file order, beside the id of each line's
// block. Both lists always have the same length; marker and outside lines are never stored.
struct BlockList {
  LineList Lines;
  LineList Ids;
};

inline constexpr std::string_view kBeginMarker = "UPDATE_BEGIN";
inline constexpr std::string_view kEndMarkerPrefix = "UPDATE_END_";

// Clears `blocks`, reads the block list file at `path` into it and returns the number of blocks
// opened (empty blocks and a last block without an end marker count). Throws FileError from
// LoadLines when the file cannot be read; `blocks` is then empty.
int LoadBlockList(const std::string& path, BlockList& blocks);

// Sets `id` to Ids[position] and `lines` to the lines of every entry with that id, wherever it
// stands, in list order. `position` must be below the list's length. FatalStop "Input to be
// replaced value and class arrayes have different length" when Lines and Ids differ in length.
void CollectBlockLines(const BlockList& blocks, std::size_t position, std::string& id,
                       LineList& lines);

// How many entries of `list` equal `text`.
int CountEqual(const LineList& list, std::string_view text);

}  // namespace korvane

// Block list files: blocks of whole lines framed by "UPDATE_BEGIN_<id>" and "UPDATE_END_<id>"
// marker lines, read into a BlockList.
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

// The id that marks nothing: the lines a block of this id finds stay as they are, as if no block
// had found them.
inline constexpr std::string_view kUnmarked = "0";

// Clears `blocks`, reads the blocks of a block list file's `bytes` into it by BlockListScanner's
// rules and returns the number of blocks opened (empty blocks and a last block without an end
// marker count).
int ReadBlockList(std::string_view bytes, BlockList& blocks);

// ReadBlockList on the file at `path`; with `decodeUtf16`, on its text as UTF-8 when it is UTF-16
// with a byte-order mark (DecodeMarkedUtf16), as a list saved as "Unicode" is. Throws FileError
// "Cannot open file "<path>". <reason>" as LoadLines does when the file cannot be read or its
// blocks do not fit in the memory left; `blocks` is then empty.
int LoadBlockList(const std::string& path, BlockList& blocks, bool decodeUtf16 = false);

}  // namespace korvane

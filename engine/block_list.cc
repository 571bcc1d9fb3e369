/*
 * Turns a block list file into two parallel lists, one entry in each per content line.
 * LoadBlockList reads the file, decodes it if asked and hands the text to ReadBlockList, which
 * keeps the lines BlockListScanner calls Content. Running out of memory while decoding or reading
 * blocks becomes a FileError.
 */
#include "engine/block_list.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

#include "engine/block_list_scanner.h"
#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/platform.h"
#include "engine/utf16_text.h"

namespace korvane {

int ReadBlockList(std::string_view bytes, BlockList& blocks) {
  blocks.Lines.clear();
  blocks.Ids.clear();
  int blockCount = 0;
  // No more content lines than lines: reserving for that many moves no line twice, and the memory
  // reserved but never filled is never touched.
  const std::size_t lineBound =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                               std::count(bytes.begin(), bytes.end(), '\r')) +
      1;
  // A "\r\n" pair adds two to the bound, so "a\r\nb" reserves 3 entries.
  blocks.Lines.reserve(lineBound);
  blocks.Ids.reserve(lineBound);
  BlockListScanner scanner(bytes);
  for (BlockListScanner::Line line; scanner.Next(line);) {
    if (line.Kind == BlockListScanner::LineKind::Begin) {
      ++blockCount;
    } else if (line.Kind == BlockListScanner::LineKind::Content) {
      blocks.Lines.emplace_back(line.Text);
      blocks.Ids.push_back(scanner.Id());
    }
  }
  return blockCount;
}

int LoadBlockList(const std::string& path, BlockList& blocks, bool decodeUtf16) {
  // Cleared before the file is read, so that a throw from ReadWholeFile leaves no lines of an
  // earlier list behind.
  blocks.Lines.clear();
  blocks.Ids.clear();
  const FileBytes bytes = ReadWholeFile(path);
  try {
    if (decodeUtf16) {
      if (const std::optional<TextBuffer> text = DecodeMarkedUtf16(bytes)) {
        return ReadBlockList(text->View(), blocks);
      }
    }
    return ReadBlockList(bytes, blocks);
  } catch (const std::bad_alloc&) {
    blocks.Lines = {};
    blocks.Ids = {};
    throw FileError("Cannot open file \"" + path + "\". " + SystemErrorText(ENOMEM));
  }
}

}  // namespace korvane

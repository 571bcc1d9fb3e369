// BlockListScanner: the one reader of block list files. It walks the lines of a file's bytes, split
// as LoadLines splits them, and says what each line is to a run. While no block is open, a line
// holding "UPDATE_BEGIN" opens one whose id is the line's last "_"-separated word; while block X is
// open, a line holding "UPDATE_END_X" closes it and every other line is one of its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/line_scanner.h"

namespace korvane {

// What a line holds to open a block, and what a line holds, followed by the block's id, to close
// it.
inline constexpr std::string_view kBeginMarker = "UPDATE_BEGIN";
inline constexpr std::string_view kEndMarkerPrefix = "UPDATE_END_";

class BlockListScanner {
 public:
  enum class LineKind {
    Outside,   // outside every block, skipped
    StrayEnd,  // outside every block and holding "UPDATE_END_": it closes nothing and is skipped
    Begin,     // opens a block
    Content,   // a line of the open block
    End,       // closes the open block
  };

  struct Line {
    LineKind Kind = LineKind::Outside;
    std::int64_t Number = 0;  // counted from 1
    std::string_view Text;    // points into the scanned bytes
    // A Content line holding "UPDATE_BEGIN" or "UPDATE_END_" that does not close its block, which
    // takes the marker as one of its lines.
    bool MarkerInBlock = false;
  };

  // `bytes` must outlive the scanner.
  explicit BlockListScanner(std::string_view bytes) : lines_(bytes) {}

  // Sets `line` to the next line and returns true, or returns false at the end of the bytes.
  bool Next(Line& line);

  // The id of the block the last line opened, belongs to or closed. A block that the end of the
  // bytes leaves open has no End line.
  const std::string& Id() const { return id_; }

 private:
  LineScanner lines_;
  std::int64_t number_ = 0;
  bool inBlock_ = false;
  std::string id_;
  std::string endMarker_;
};

}  // namespace korvane

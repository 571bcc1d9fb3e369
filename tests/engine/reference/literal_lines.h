// Splitting bytes into lines, written byte by byte exactly as the rule reads, with no search
// helpers and no remembered positions. Kept as the model the engine's splitter must agree with.
#pragma once

#include <string_view>

#include "engine/line_list.h"

namespace korvane::reference {

// A scan position starts at the first byte. While it is not at the end, a line runs from it up to
// the next CR or LF byte or the end; then the position moves past one CR if it stands on one, and
// then past one LF if it stands on one. NUL is a byte like any other.
LineList SplitLinesLiterally(std::string_view bytes);

// The same lines, each with the bytes that ended it: "\r\n", "\n", "\r", or "" for a last line
// that has no break.
LineList BreaksOfLinesLiterally(std::string_view bytes);

}  // namespace korvane::reference

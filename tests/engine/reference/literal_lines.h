// Splitting bytes into lines, written byte by byte exactly as the rule reads, with no search
// helpers and no remembered positions. Kept as the model the engine's splitter must agree with.
#pragma once

#include <string_view>

#include "engine/line_list.h"

namespace korvane::reference {

// A scan position starts at the first byte. While it is neither at the end nor on a NUL byte, a
// line runs from it up to the next CR, LF or NUL byte or the end; then the position moves past
// one CR if it stands on one, and then past one LF if it stands on one.
LineList SplitLinesLiterally(std::string_view bytes);

}  // namespace korvane::reference

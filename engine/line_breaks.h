// Which line break a file uses most, for the lines a run inserts into a file that keeps its own
// line breaks.
#pragma once

#include <string_view>

namespace korvane {

// The break that ends most lines of `text` as LineScanner splits it: "\r\n", "\n" or "\r" (a lone
// CR or LF). "\r\n" when `text` has no break, and when two kinds end equally many lines and no
// kind ends more.
std::string_view MostFrequentBreak(std::string_view text);

}  // namespace korvane

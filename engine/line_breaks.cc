#include "engine/line_breaks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace korvane {

std::string_view MostFrequentBreak(std::string_view text) {
  // Counting both bytes is one vectorised pass each; only the CRs need a closer look, to tell
  // CR LF from a lone CR.
  const auto lineFeeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::size_t carriageReturns = 0, crLfs = 0;
  const char* const end = text.data() + text.size();
  for (const char* at = text.data(); at != end; ++at) {
    at = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
    if (!at) break;
    ++carriageReturns;
    if (at + 1 != end && at[1] == '\n') ++crLfs;
  }
  const std::size_t loneCrs = carriageReturns - crLfs;
  const std::size_t loneLfs = lineFeeds - crLfs;
  if (loneLfs > crLfs && loneLfs > loneCrs) return "\n";
  if (loneCrs > crLfs && loneCrs > loneLfs) return "\r";
  return "\r\n";
}

}  // namespace korvane

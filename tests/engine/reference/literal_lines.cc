/*
 * Splits bytes into lines, or into the breaks that end them, by one plain walk from front to back;
 * both functions step alike, so entry i of one result belongs to entry i of the other.
 */
#include "tests/engine/reference/literal_lines.h"

#include <cstddef>

namespace korvane::reference {
namespace {

bool EndsLine(char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

LineList SplitLinesLiterally(std::string_view bytes) {
  LineList lines;
  const std::size_t end = bytes.size();
  std::size_t position = 0;
  while (position != end) {
    std::string line;
    while (position != end && !EndsLine(bytes[position])) {
      line += bytes[position];
      ++position;
    }
    lines.push_back(line);
    // CR is tried before LF, each at most once: "\r\n" goes as one break, while "\n\r" leaves its
    // CR to end an empty line.
    if (position != end && bytes[position] == '\r') ++position;
    if (position != end && bytes[position] == '\n') ++position;
  }
  return lines;
}

LineList BreaksOfLinesLiterally(std::string_view bytes) {
  LineList breaks;
  const std::size_t end = bytes.size();
  std::size_t position = 0;
  while (position != end) {
    while (position != end && !EndsLine(bytes[position])) ++position;
    // Stays empty for a last line without a break.
    std::string lineBreak;
    if (position != end && bytes[position] == '\r') {
      lineBreak += '\r';
      ++position;
    }
    if (position != end && bytes[position] == '\n') {
      lineBreak += '\n';
      ++position;
    }
    breaks.push_back(lineBreak);
  }
  return breaks;
}

}  // namespace korvane::reference

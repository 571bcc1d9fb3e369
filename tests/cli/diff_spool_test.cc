// DiffSpool gives back the lines it was given, whether they stayed in memory or went through its
// temporary file, lines longer than a piece of that file included.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/diff_spool.h"

namespace korvane {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> Spooled(const std::vector<std::string>& pieces, std::size_t limit) {
  DiffSpool spool(limit);
  for (const std::string& piece : pieces) {
    if (piece.size() == 1) {
      spool += piece[0];
    } else {
      spool += piece;
    }
  }
  std::vector<std::string> lines;
  spool.ForEachLine([&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(DiffSpool, GivesBackEveryLineInMemoryOrThroughItsFile) {
  const std::string longLine(3 << 20, 'x');  // spans pieces of the file
  const std::vector<std::vector<std::string>> texts = {
      {},
      {"--- Input/a\n", "+++ Output/a\n", "@@ -1 +1 @@\n", "-old\r\n", "+new\r\n"},
      {"\n", "\n", "middle", "\n", "\n"},
      {"no line feed at the end"},
      {"a", "\n", longLine, "\n", "b", "\n", longLine},
  };
  for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, std::size_t{64} << 20}) {
    for (const std::vector<std::string>& pieces : texts) {
      std::string whole;
      for (const std::string& piece : pieces) whole += piece;
      EXPECT_EQ(Spooled(pieces, limit), LinesOf(whole))
          << "limit " << limit << ", text of " << whole.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace korvane

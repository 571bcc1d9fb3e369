// UnifiedFileDiff finds its changes with a few bits per line in place of a table of the lines. Its
// patches must stay byte for byte those of the plain way, kept here as the reference: every line
// in a table, numbered through a map, the lines both files start and end with left out, the
// script of DiffSequences over the rest, and hunks cut from the whole script.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "patch/sequence_diff.h"
#include "patch/unified_diff.h"

namespace korvane {
namespace {

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<Edit> ReferenceScript(const std::vector<std::string_view>& oldLines,
                                  const std::vector<std::string_view>& newLines) {
  std::size_t head = 0, tail = 0;
  while (head < oldLines.size() && head < newLines.size() && oldLines[head] == newLines[head]) {
    ++head;
  }
  while (tail < oldLines.size() - head && tail < newLines.size() - head &&
         oldLines[oldLines.size() - 1 - tail] == newLines[newLines.size() - 1 - tail]) {
    ++tail;
  }
  std::map<std::string_view, std::uint32_t> numbers;
  const auto numbered = [&numbers, head, tail](const std::vector<std::string_view>& lines) {
    std::vector<std::uint32_t> sequence;
    for (std::size_t i = head; i < lines.size() - tail; ++i) {
      sequence.push_back(
          numbers.emplace(lines[i], static_cast<std::uint32_t>(numbers.size())).first->second);
    }
    return sequence;
  };
  const std::vector<std::uint32_t> a = numbered(oldLines), b = numbered(newLines);
  std::vector<Edit> script(head, Edit::Keep);
  for (const Edit edit : DiffSequences(a, b)) script.push_back(edit);
  script.insert(script.end(), tail, Edit::Keep);
  return script;
}

// The hunks of the patch view, after the two header lines.
std::string ReferenceHunks(std::string_view input, std::string_view output) {
  const std::vector<std::string_view> oldLines = LinesOf(input), newLines = LinesOf(output);
  const std::vector<Edit> script = ReferenceScript(oldLines, newLines);
  const auto range = [](char sign, std::size_t start, std::size_t count) {
    std::string text = sign + std::to_string(count == 0 ? start : start + 1);
    return count == 1 ? text : text + "," + std::to_string(count);
  };
  std::string hunks;
  const auto add = [&hunks](char prefix, std::string_view line) {
    hunks += prefix;
    hunks += line;
    if (line.empty() || line.back() != '\n') hunks += "\n\\ No newline at end of file\n";
  };
  std::size_t at = 0, oldAt = 0, newAt = 0;
  while (at < script.size()) {
    if (script[at] == Edit::Keep) {
      ++at, ++oldAt, ++newAt;
      continue;
    }
    const std::size_t before = std::min<std::size_t>(at, 3);
    std::size_t last = at;
    for (std::size_t scan = at; scan < script.size(); ++scan) {
      if (script[scan] != Edit::Keep) {
        last = scan + 1;
      } else if (scan - last >= 6) {
        break;
      }
    }
    const std::size_t end = std::min(script.size(), last + 3);
    std::size_t oldCount = 0, newCount = 0;
    for (std::size_t i = at - before; i < end; ++i) {
      oldCount += script[i] != Edit::Add;
      newCount += script[i] != Edit::Remove;
    }
    std::size_t x = oldAt - before, y = newAt - before;
    hunks += "@@ " + range('-', x, oldCount) + " " + range('+', y, newCount) + " @@\n";
    for (std::size_t i = at - before; i < end; ++i) {
      if (script[i] == Edit::Keep) add(' ', oldLines[x]);
      if (script[i] == Edit::Remove) add('-', oldLines[x]);
      if (script[i] == Edit::Add) add('+', newLines[y]);
      x += script[i] != Edit::Add;
      y += script[i] != Edit::Remove;
    }
    at = end, oldAt = x, newAt = y;
  }
  return hunks;
}

void ExpectSameAsReference(const std::string& input, const std::string& output) {
  const std::string diff = UnifiedFileDiff("a.txt", input, output);
  const std::string headers = "--- Input/a.txt\n+++ Output/a.txt\n";
  const std::size_t hunks = diff.find(headers);
  ASSERT_NE(hunks, std::string::npos) << diff;
  // Comparing the whole strings would print megabytes on a failure.
  const std::string expected = ReferenceHunks(input, output);
  const std::string actual = diff.substr(hunks + headers.size());
  ASSERT_EQ(actual.size(), expected.size());
  const auto differs = std::mismatch(actual.begin(), actual.end(), expected.begin()).first;
  ASSERT_TRUE(differs == actual.end())
      << "first difference at byte " << differs - actual.begin() << ": "
      << testing::PrintToString(actual.substr(differs - actual.begin(), 200));
}

// Small files of a few distinct lines with every kind of ending: many equal lines and ties
// between scripts of the same length, changes at both ends and none.
TEST(UnifiedFileDiffReference, SmallFilesOfFewDistinctLines) {
  const std::string_view kLines[] = {"a\n", "b\n", "a\r\n", "c d\n", "\n", "\r\n", "a\rb\n", "b"};
  std::mt19937 random(28);
  const auto text = [&random, &kLines](std::size_t maxLines) {
    std::string bytes;
    for (std::size_t n = random() % (maxLines + 1); n > 0; --n) bytes += kLines[random() % 7];
    if (random() % 4 == 0) bytes += kLines[7];  // a last line without LF
    return bytes;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string input = text(12);
    // Half the outputs are edits of the input, so that long runs stay the same.
    std::string output = input;
    if (round % 2 == 0) {
      output = text(12);
    } else if (!output.empty()) {
      output.insert(random() % output.size(), text(2));
    }
    if (input == output) continue;
    SCOPED_TRACE(testing::PrintToString(input) + " -> " + testing::PrintToString(output));
    ExpectSameAsReference(input, output);
  }
}

// Generated files of 30,000 lines: large enough that the lines both files hold are found among
// many that only pass for them at first, and that the search reaches its cost limit.
TEST(UnifiedFileDiffReference, LargeGeneratedFiles) {
  constexpr int kLines = 30'000;
  std::mt19937 random(2028);
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    // Some lines repeat throughout, as blank lines and braces do in real files.
    lines.push_back(random() % 10 == 0 ? "}\n" : "line " + std::to_string(random()) + "\n");
  }
  const auto join = [](const std::vector<std::string>& parts, std::string_view lineBreak) {
    std::string text;
    for (const std::string& part : parts) {
      text += part.substr(0, part.size() - 1);
      text += lineBreak;
    }
    return text;
  };
  const std::string input = join(lines, "\n");

  struct Case {
    std::string name;
    std::string output;
  };
  std::vector<std::string> replaced = lines;
  for (int i = 0; i < kLines; i += 1 + static_cast<int>(random() % 400)) {
    replaced[i] = "new " + std::to_string(i) + "\n";
  }
  std::vector<std::string> reversed = lines;
  std::reverse(reversed.begin() + 20'000, reversed.begin() + 22'000);
  std::vector<std::string> moved = lines;
  std::rotate(moved.begin() + 1'000, moved.begin() + 2'500, moved.begin() + 4'000);
  const Case cases[] = {
      {"EveryLineEndingChanges", join(lines, "\r\n")},
      {"ScatteredLinesReplaced", join(replaced, "\n")},
      // 2,000 lines in reverse order take more edits than the cost limit allows.
      {"LinesReversedPastTheCostLimit", join(reversed, "\n")},
      {"LinesMovedUp", join(moved, "\n")},
      {"LastBreakDropped", input.substr(0, input.size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsReference(input, c.output);
  }
}

}  // namespace
}  // namespace korvane

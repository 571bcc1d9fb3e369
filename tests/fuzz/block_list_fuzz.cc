// The block list reader and the word operations it is built on. The bytes are read as a block
// list file and what comes back must keep the reader's invariants; the literal walk over it
// through CollectBlockLines and CountEqual must agree with the run's plan; and every line of the
// bytes, and the bytes as one text, are cut into words at "_" and at "=" and compared with a
// splitter of our own.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/block_list.h"
#include "engine/block_list_scanner.h"
#include "engine/errors.h"
#include "engine/run_plan.h"
#include "engine/words.h"
#include "tests/engine/reference/literal_lines.h"
#include "tests/engine/reference/literal_matching.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/files.h"

namespace korvane::fuzz {
namespace {

void Check(bool condition, const std::string& what, std::string_view bytes) {
  if (!condition) Fail(what + "\ninput:\n" + Escape(bytes));
}

void CheckWords(std::string_view text, char delimiter) {
  const std::string delimiters(1, delimiter);
  const std::string shown = "text [" + Escape(text) + "] cut at '" + delimiters + "'";
  if (text.empty()) {
    for (const int n : {kFirstWord, kLastWord}) {
      try {
        ExtractWord(text, delimiters, n);
        Fail("ExtractWord took an empty text");
      } catch (const RangeError&) {
      }
    }
    try {
      WordCount(text, delimiters);
      Fail("WordCount took an empty text");
    } catch (const RangeError&) {
    }
    return;
  }
  const std::vector<std::string_view> words = SplitWords(text, delimiter);
  const int count = WordCount(text, delimiters);
  Check(count == static_cast<int>(words.size()),
        "WordCount " + std::to_string(count) + ", expected " + std::to_string(words.size()), shown);
  const std::string_view first = words.empty() ? std::string_view() : words.front();
  const std::string_view last = words.empty() ? std::string_view() : words.back();
  Check(ExtractWord(text, delimiters, kFirstWord) == first, "ExtractWord 0 is not the first word",
        shown);
  Check(ExtractWord(text, delimiters, kLastWord) == last, "ExtractWord 999 is not the last word",
        shown);
  for (int n = 1; n <= count && n <= 4; ++n) {
    Check(ExtractWord(text, delimiters, n) == words[static_cast<std::size_t>(n - 1)],
          "ExtractWord " + std::to_string(n) + " is not that word", shown);
  }
  Check(ExtractWord(text, delimiters, -1).empty(), "ExtractWord -1 is not empty", shown);
}

void CheckBlockList(std::string_view bytes) {
  const std::filesystem::path path = ScratchFolder() / "blocks.txt";
  test::WriteBytes(path, bytes);
  BlockList blocks{{"left over"}, {"from before"}};
  const int blockCount = LoadBlockList(path.string(), blocks);

  const LineList fileLines = reference::SplitLinesLiterally(bytes);
  std::set<std::string> beginIds;  // the id each begin-like line would open
  std::size_t beginLines = 0;
  std::size_t firstBeginLine = fileLines.size();
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    if (fileLines[i].find(kBeginMarker) == std::string::npos) continue;
    beginIds.insert(ExtractWord(fileLines[i], "_", kLastWord));
    if (beginLines++ == 0) firstBeginLine = i;
  }

  Check(blocks.Lines.size() == blocks.Ids.size(), "Lines and Ids differ in length", bytes);
  Check(blockCount >= 0 && static_cast<std::size_t>(blockCount) <= beginLines,
        "more blocks than begin marker lines", bytes);
  Check((blockCount == 0) == (beginLines == 0), "a begin marker line opened no block", bytes);
  std::size_t runs = 0;
  for (std::size_t i = 0; i < blocks.Ids.size(); ++i) {
    const std::string& id = blocks.Ids[i];
    Check(!id.empty(), "an empty block id", bytes);
    Check(beginIds.contains(id), "id [" + Escape(id) + "] is no begin marker's last word", bytes);
    Check(blocks.Lines[i].find(std::string(kEndMarkerPrefix) + id) == std::string::npos,
          "a stored line holds its own block's end marker", bytes);
    if (i == 0 || blocks.Ids[i - 1] != id) ++runs;
  }
  Check(runs <= static_cast<std::size_t>(blockCount), "more runs of ids than blocks", bytes);
  Check(blocks.Lines.size() + static_cast<std::size_t>(blockCount) <= fileLines.size(),
        "more entries and markers than lines", bytes);
  // The stored lines are file lines after the first begin marker, in file order.
  std::size_t next = firstBeginLine + 1;
  for (const std::string& line : blocks.Lines) {
    while (next < fileLines.size() && fileLines[next] != line) ++next;
    Check(next < fileLines.size(), "stored line [" + Escape(line) + "] is out of file order",
          bytes);
    ++next;
  }

  // The walk as the run takes it: stand on an entry, take every line of its id, move on by the
  // number of entries with that id. The plan must hold the same attempts and blocks.
  std::map<std::string, LineList> linesOfId;
  for (std::size_t i = 0; i < blocks.Ids.size(); ++i) {
    linesOfId[blocks.Ids[i]].push_back(blocks.Lines[i]);
  }
  const RunPlan plan = MakeRunPlan(blocks, blocks);
  std::set<std::string> plannedIds;
  for (const PlannedBlock& block : plan.Blocks) {
    Check(plannedIds.insert(block.Id).second, "the plan holds an id twice", bytes);
  }
  std::size_t attempt = 0;
  std::string id = "left over";
  LineList lines = {"left over"};
  for (std::size_t position = 0; position < blocks.Ids.size(); ++attempt) {
    reference::CollectBlockLines(blocks, position, id, lines);
    Check(id == blocks.Ids[position], "CollectBlockLines gave another id", bytes);
    Check(lines == linesOfId[id], "CollectBlockLines gave other lines for [" + Escape(id) + "]",
          bytes);
    const int step = reference::CountEqual(blocks.Ids, id);
    Check(step == static_cast<int>(lines.size()), "CountEqual disagrees with the block", bytes);
    Check(attempt < plan.Attempts.size(), "the plan has fewer attempts than the walk", bytes);
    const PlannedBlock& planned = plan.Blocks[plan.Attempts[attempt]];
    std::string replacement;
    for (const std::string& line : lines) replacement += line + "\r\n";
    Check(planned.Id == id && planned.Lines == lines && planned.Replacement == replacement &&
              planned.Unmarks == (id == "0"),
          "attempt " + std::to_string(attempt) + " of the plan is not block [" + Escape(id) + "]",
          bytes);
    position += static_cast<std::size_t>(step);
  }
  Check(attempt == plan.Attempts.size(), "the plan has more attempts than the walk", bytes);
  Check(reference::CountEqual(blocks.Ids, "") == 0, "CountEqual found an empty id", bytes);

  for (const char delimiter : {'_', '='}) {
    CheckWords(bytes, delimiter);  // the empty input checks the range error
    for (const std::string& line : fileLines) {
      if (!line.empty()) CheckWords(line, delimiter);
    }
  }
}

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvane::fuzz::SetUpProcess("block_list");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::CheckBlockList(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

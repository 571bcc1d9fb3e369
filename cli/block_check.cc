/*
 * Checks the two block files against each other and turns what it notices into sorted lines of
 * text. CheckBlockFiles drives it: ScanBlockFile splits each file into blocks with their line
 * numbers, CheckFileOnItsOwn reports what one file shows alone, and ToBlockList feeds both scans
 * to MakeRunPlan. The planned attempts are then compared with the ids of each file. Everything
 * noticed goes into one Findings object, whose order of filling matters only between findings for
 * the same line.
 */
#include "cli/block_check.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "engine/matching.h"
#include "engine/run_plan.h"
#include "engine/words.h"

namespace korvane {
namespace {

const std::string kItemsName = "Replacement/ItemsToBeReplaced.txt";
const std::string kReplacementName = "Replacement/Replacement.txt";

bool EndsInBlank(const std::string& line) {
  return !line.empty() && (line.back() == ' ' || line.back() == '\t');
}

// Matches a marker anywhere in the line, not just at its start. ScanBlockFile asks this only after
// ruling out the open block's own end marker.
bool IsMarkerLine(const std::string& line) {
  return line.find(kBeginMarker) != std::string::npos ||
         line.find(kEndMarkerPrefix) != std::string::npos;
}

struct Finding {
  int fileOrder;  // 0 for ItemsToBeReplaced.txt, 1 for Replacement.txt
  int line;       // 0 for a finding about the whole file, which comes after the others
  std::string text;
};

class Findings {
 public:
  void Add(int fileOrder, int line, const std::string& text) {
    findings_.push_back({fileOrder, line, text});
  }

  LineList Sorted() {
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      const int aLine = a.line == 0 ? std::numeric_limits<int>::max() : a.line;
      const int bLine = b.line == 0 ? std::numeric_limits<int>::max() : b.line;
      return std::tie(a.fileOrder, aLine) < std::tie(b.fileOrder, bLine);
    });
    LineList lines;
    for (const Finding& finding : findings_) {
      const std::string& file = finding.fileOrder == 0 ? kItemsName : kReplacementName;
      lines.push_back(file + (finding.line == 0 ? "" : ":" + std::to_string(finding.line)) + ": " +
                      finding.text);
    }
    return lines;
  }

 private:
  std::vector<Finding> findings_;
};

// What one id stands for in a file: its first block, how many blocks use it, how many lines they
// hold together.
struct IdUse {
  std::size_t firstBlock = 0;
  int blocks = 0;
  std::size_t lines = 0;
};

// Sums up the blocks by id. try_emplace leaves an existing entry alone, so firstBlock stays at the
// first use: ids 1, 2, 1 with 2, 1 and 3 lines give id 1 firstBlock 0, 2 blocks and 5 lines.
std::map<std::string, IdUse> IdUses(const BlockFileScan& scan) {
  std::map<std::string, IdUse> uses;
  for (std::size_t b = 0; b < scan.Blocks.size(); ++b) {
    const auto [use, added] = uses.try_emplace(scan.Blocks[b].Id, IdUse{b, 0, 0});
    ++use->second.blocks;
    use->second.lines += scan.Blocks[b].Lines.size();
  }
  return uses;
}

// The findings that concern one file alone: its markers, empty blocks, blanks at line ends and
// ids used twice (`twiceMeans` says what that does in this file).
void CheckFileOnItsOwn(const BlockFileScan& scan, int fileOrder, const std::string& twiceMeans,
                       Findings& findings) {
  std::map<std::string, int> firstBeginLine;
  for (const ScannedBlock& block : scan.Blocks) {
    // A third use of an id also names the line of the first one, since a failed try_emplace
    // returns the entry already there.
    const auto [first, isFirst] = firstBeginLine.try_emplace(block.Id, block.BeginLine);
    if (!isFirst) {
      findings.Add(fileOrder, block.BeginLine,
                   "id " + block.Id + " is used again (first at line " +
                       std::to_string(first->second) + "); " + twiceMeans);
    }
    // Line numbers start at 1, so an EndLine still at 0 means the scan never met the end marker.
    if (block.EndLine == 0) {
      findings.Add(fileOrder, block.BeginLine,
                   "block " + block.Id + " has no end marker; it runs to the end of the file");
    }
    if (block.Lines.empty())
      findings.Add(fileOrder, block.BeginLine, "block " + block.Id + " is empty");
    for (std::size_t i = 0; i < block.Lines.size(); ++i) {
      if (EndsInBlank(block.Lines[i])) {
        findings.Add(fileOrder, block.LineNumbers[i],
                     "line of block " + block.Id + " ends in blanks");
      }
    }
  }
  for (const int line : scan.StrayEndLines)
    findings.Add(fileOrder, line, "this end marker closes no block");
  // Usually the sign of a file saved as UTF-16, or of binary bytes pasted in by mistake.
  for (const int line : scan.NulLines)
    findings.Add(fileOrder, line, "line holds a NUL byte, which must match byte for byte too");
  for (const MarkerInBlock& marker : scan.MarkersInBlocks) {
    const ScannedBlock& block = scan.Blocks[marker.Block];
    findings.Add(fileOrder, marker.Line,
                 "marker line inside block " + block.Id + " (line " +
                     std::to_string(block.BeginLine) + ") is taken as one of its lines");
  }
}

}  // namespace

// Walks the lines with one piece of state, the open block. Outside a block, lines without a marker
// are dropped; inside one, everything up to its own end marker is content. A block left open at
// the end of the input keeps its lines and an EndLine of 0.
BlockFileScan ScanBlockFile(std::string_view bytes) {
  BlockFileScan scan;
  constexpr std::size_t kNoBlock = std::numeric_limits<std::size_t>::max();
  std::size_t open = kNoBlock;  // index of the open block
  std::string endMarker;
  const LineList lines = SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i + 1);
    // Tested before the block state is looked at, so NUL bytes in marker lines and between blocks
    // are noted too.
    if (line.find('\0') != std::string::npos) scan.NulLines.push_back(number);
    if (open == kNoBlock) {
      if (line.find(kBeginMarker) != std::string::npos) {
        open = scan.Blocks.size();
        scan.Blocks.push_back({ExtractWord(line, "_", kLastWord), number, 0, {}, {}});
        endMarker = std::string(kEndMarkerPrefix) + scan.Blocks.back().Id;
      } else if (line.find(kEndMarkerPrefix) != std::string::npos) {
        scan.StrayEndLines.push_back(number);
      }
    } else if (line.find(endMarker) != std::string::npos) {
      scan.Blocks[open].EndLine = number;
      open = kNoBlock;
    } else {
      if (IsMarkerLine(line)) scan.MarkersInBlocks.push_back({number, open});
      scan.Blocks[open].Lines.push_back(line);
      scan.Blocks[open].LineNumbers.push_back(number);
    }
  }
  return scan;
}

// Flattens the blocks into two parallel lists, one id per line. Block borders are lost: an empty
// block leaves no trace, and blocks sharing an id differ only by where their lines stand.
BlockList ToBlockList(const BlockFileScan& scan) {
  BlockList list;
  for (const ScannedBlock& block : scan.Blocks) {
    list.Lines.insert(list.Lines.end(), block.Lines.begin(), block.Lines.end());
    list.Ids.insert(list.Ids.end(), block.Lines.size(), block.Id);
  }
  return list;
}

LineList CheckBlockFiles(std::string_view items, std::string_view replacements) {
  const BlockFileScan itemScan = ScanBlockFile(items);
  const BlockFileScan replacementScan = ScanBlockFile(replacements);
  Findings findings;
  CheckFileOnItsOwn(itemScan, 0, "all lines with this id are looked for as one block", findings);
  CheckFileOnItsOwn(replacementScan, 1, "all lines with this id go in together", findings);

  const RunPlan plan = MakeRunPlan(ToBlockList(itemScan), ToBlockList(replacementScan));
  std::map<std::string, int> attempts;  // per id the walk lands on: how often it does
  // Attempts holds indexes into plan.Blocks, and several may lead to the same id, hence the count.
  for (const std::size_t b : plan.Attempts) ++attempts[plan.Blocks[b].Id];
  const std::map<std::string, IdUse> itemIds = IdUses(itemScan);
  const std::map<std::string, IdUse> replacementIds = IdUses(replacementScan);

  // Per id of ItemsToBeReplaced.txt, at its first block: how the walk treats it, and what finding
  // its lines leads to.
  for (const auto& [id, use] : itemIds) {
    // The lines are summed over all blocks of the id, so an id with one empty and one filled block
    // is still checked.
    if (use.lines == 0) continue;  // never looked for, already reported as empty
    const int line = itemScan.Blocks[use.firstBlock].BeginLine;
    const auto tried = attempts.find(id);
    const int tries = tried == attempts.end() ? 0 : tried->second;
    if (tries == 0) {
      findings.Add(0, line, "block " + id + " is never tried: the walk over the blocks skips it");
      continue;
    }
    if (tries > 1) {
      findings.Add(0, line,
                   "block " + id + " is tried " + std::to_string(tries) + " times on every file");
    }
    if (id == kUnmarked) {
      findings.Add(0, line,
                   "block " + id + " changes nothing: lines found for id 0 stay as they are");
      // Stops here because the check below would announce a deletion, which doesn't happen for
      // this id.
      continue;
    }
    const auto replacement = replacementIds.find(id);
    // An id that is absent and one whose blocks are all empty come to the same thing: there is no
    // line to put in.
    if (replacement == replacementIds.end() || replacement->second.lines == 0) {
      findings.Add(0, line,
                   "Replacement.txt has no lines for block " + id + "; its lines will be deleted");
    }
  }
  for (const auto& [id, use] : replacementIds) {
    // Compares with the attempts, not with the ids of the other file, so an id that is listed
    // there but empty or skipped by the walk is reported as well.
    if (attempts.count(id) == 0) {
      findings.Add(1, replacementScan.Blocks[use.firstBlock].BeginLine,
                   "block " + id + " is never used: no block with this id is looked for");
    }
  }

  // The second total counts the blocks of Replacement.txt per file, whatever the walk does.
  const std::size_t blockCount = replacementScan.Blocks.size();
  // Blocks are counted one by one, repeated ids and empty ones included: 3 blocks here against 2
  // attempts give the finding, with 3 and 2 in its text.
  if (blockCount != plan.Attempts.size()) {
    findings.Add(1, 0,
                 "the total of texts found counts the blocks of this file (" +
                     std::to_string(blockCount) + " per file), not the block attempts (" +
                     std::to_string(plan.Attempts.size()) + " per file)");
  }
  return findings.Sorted();
}

}  // namespace korvane

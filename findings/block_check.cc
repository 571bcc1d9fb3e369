#include "findings/block_check.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/block_list.h"
#include "engine/block_list_scanner.h"
#include "engine/platform.h"
#include "engine/run_plan.h"
#include "engine/workspace.h"
#include "findings/text_sniff.h"
#include "report/plural.h"

namespace korvane {
namespace {

bool EndsInBlank(std::string_view line) {
  return !line.empty() && (line.back() == ' ' || line.back() == '\t');
}

// One block as the scanner reads it. Line numbers count from 1.
struct ScannedBlock {
  std::string Id;
  std::int64_t BeginLine = 0;
  std::int64_t EndLine = 0;                   // 0 when the file ends while the block is open
  std::size_t LineCount = 0;                  // content lines
  std::vector<std::int64_t> BlankEndedLines;  // numbers of the content lines that end in blanks
};

// A marker line inside a block that does not end it, so the block takes it as one of its lines.
struct MarkerInBlock {
  std::int64_t Line = 0;
  std::size_t Block = 0;  // index into BlockFileScan::Blocks
};

struct BlockFileScan {
  std::vector<ScannedBlock> Blocks;
  std::vector<std::int64_t> StrayEndLines;  // end marker lines outside every block
  std::vector<MarkerInBlock> MarkersInBlocks;
  std::vector<std::int64_t> NulLines;  // lines holding a NUL byte, inside blocks or not
};

BlockFileScan ScanBlockFile(std::string_view bytes) {
  using Kind = BlockListScanner::LineKind;
  BlockFileScan scan;
  // In UTF-16 or UTF-32 text every line holds NUL bytes; the workspace check names the encoding
  // once instead.
  const bool wide = WideEncodingOf(bytes) != WideEncoding::None;
  BlockListScanner scanner(bytes);
  for (BlockListScanner::Line line; scanner.Next(line);) {
    if (!wide && line.Text.find('\0') != std::string_view::npos) {
      scan.NulLines.push_back(line.Number);
    }
    switch (line.Kind) {
      case Kind::Outside:
        break;
      case Kind::StrayEnd:
        scan.StrayEndLines.push_back(line.Number);
        break;
      case Kind::Begin:
        scan.Blocks.push_back({scanner.Id(), line.Number, 0, {}, {}});
        break;
      case Kind::Content:
        if (line.MarkerInBlock) {
          scan.MarkersInBlocks.push_back({line.Number, scan.Blocks.size() - 1});
        }
        ++scan.Blocks.back().LineCount;
        if (EndsInBlank(line.Text)) scan.Blocks.back().BlankEndedLines.push_back(line.Number);
        break;
      case Kind::End:
        scan.Blocks.back().EndLine = line.Number;
        break;
    }
  }
  return scan;
}

const std::string kFileNames[] = {
    std::string(kReplacementFolderName) + kPathSeparator + kItemsFileName,
    std::string(kReplacementFolderName) + kPathSeparator + kReplacementFileName};

// The findings in file and line order; a finding about a whole file (line 0) comes after that
// file's others.
class Findings {
 public:
  void Add(int fileOrder, std::int64_t line, const BilingualText& what, bool changesOutcome) {
    findings_.push_back({fileOrder, {kFileNames[fileOrder], line, what, changesOutcome}});
  }

  std::vector<Finding> Sorted() {
    std::stable_sort(findings_.begin(), findings_.end(), [](const Entry& a, const Entry& b) {
      return std::tuple(a.fileOrder, SortLine(a.finding)) <
             std::tuple(b.fileOrder, SortLine(b.finding));
    });
    std::vector<Finding> sorted;
    for (Entry& entry : findings_) sorted.push_back(std::move(entry.finding));
    return sorted;
  }

 private:
  struct Entry {
    int fileOrder;  // 0 for ItemsToBeReplaced.txt, 1 for Replacement.txt
    Finding finding;
  };

  static std::int64_t SortLine(const Finding& finding) {
    return finding.Line == 0 ? std::numeric_limits<std::int64_t>::max() : finding.Line;
  }

  std::vector<Entry> findings_;
};

// What one id stands for in a file: its first block, how many blocks use it, how many lines they
// hold together.
struct IdUse {
  std::size_t firstBlock = 0;
  int blocks = 0;
  std::size_t lines = 0;
};

// By id, viewing the ids of `scan`'s blocks. Unordered: the findings are sorted by line at the end,
// and each id's findings stand at its own first block.
using IdUses = std::unordered_map<std::string_view, IdUse>;

IdUses UsesOfIds(const BlockFileScan& scan) {
  IdUses uses;
  uses.reserve(scan.Blocks.size());
  for (std::size_t b = 0; b < scan.Blocks.size(); ++b) {
    const auto [use, added] = uses.try_emplace(scan.Blocks[b].Id, IdUse{b, 0, 0});
    ++use->second.blocks;
    use->second.lines += scan.Blocks[b].LineCount;
  }
  return uses;
}

// The findings that concern one file alone: its markers, empty blocks, blanks at line ends and
// ids used twice (`twiceMeans` says what that does in this file).
void CheckFileOnItsOwn(const BlockFileScan& scan, int fileOrder, const BilingualText& twiceMeans,
                       Findings& findings) {
  std::unordered_map<std::string_view, std::int64_t> firstBeginLine;
  firstBeginLine.reserve(scan.Blocks.size());
  for (const ScannedBlock& block : scan.Blocks) {
    const auto [first, isFirst] = firstBeginLine.try_emplace(block.Id, block.BeginLine);
    if (!isFirst) {
      const std::string firstLine = std::to_string(first->second);
      findings.Add(fileOrder, block.BeginLine,
                   {"id " + block.Id + " is used again (first at line " + firstLine + "); " +
                        twiceMeans.English,
                    "id " + block.Id + " использован снова (впервые в строке " + firstLine + "); " +
                        twiceMeans.Russian},
                   true);
    }
    if (block.EndLine == 0) {
      findings.Add(fileOrder, block.BeginLine,
                   {"block " + block.Id + " has no end marker; it runs to the end of the file",
                    "у блока " + block.Id + " нет маркера конца; он идет до конца файла"},
                   true);
    }
    if (block.LineCount == 0) {
      findings.Add(fileOrder, block.BeginLine,
                   {"block " + block.Id + " is empty", "блок " + block.Id + " пуст"}, false);
    }
    for (const std::int64_t line : block.BlankEndedLines) {
      findings.Add(fileOrder, line,
                   {"line of block " + block.Id + " ends in blanks",
                    "строка блока " + block.Id + " заканчивается пробелами или табуляциями"},
                   false);
    }
  }
  for (const std::int64_t line : scan.StrayEndLines) {
    findings.Add(
        fileOrder, line,
        {"this end marker closes no block", "этот маркер конца не закрывает ни одного блока"},
        false);
  }
  // Usually the sign of a file saved as UTF-16, or of binary bytes pasted in by mistake.
  for (const std::int64_t line : scan.NulLines) {
    findings.Add(fileOrder, line,
                 {"line holds a NUL byte, which must match byte for byte too",
                  "в строке есть байт NUL, который тоже должен совпасть байт в байт"},
                 false);
  }
  for (const MarkerInBlock& marker : scan.MarkersInBlocks) {
    const ScannedBlock& block = scan.Blocks[marker.Block];
    const std::string beginLine = std::to_string(block.BeginLine);
    findings.Add(fileOrder, marker.Line,
                 {"marker line inside block " + block.Id + " (line " + beginLine +
                      ") is taken as one of its lines",
                  "строка маркера внутри блока " + block.Id + " (строка " + beginLine +
                      ") считается одной из его строк"},
                 true);
  }
}

}  // namespace

std::vector<Finding> BlockFileFindings(std::string_view items, std::string_view replacements) {
  const BlockFileScan itemScan = ScanBlockFile(items);
  const BlockFileScan replacementScan = ScanBlockFile(replacements);
  Findings findings;
  CheckFileOnItsOwn(itemScan, 0,
                    {"all lines with this id are looked for as one block",
                     "все строки с этим id ищутся как один блок"},
                    findings);
  CheckFileOnItsOwn(
      replacementScan, 1,
      {"all lines with this id go in together", "все строки с этим id вставляются вместе"},
      findings);

  // Per id the walk lands on: how often it does.
  std::vector<IdRun> runs;
  runs.reserve(itemScan.Blocks.size());
  for (const ScannedBlock& block : itemScan.Blocks) runs.push_back({block.Id, block.LineCount});
  const std::vector<std::size_t> walk = WalkAttempts(runs);
  std::unordered_map<std::string_view, int> attempts;
  attempts.reserve(itemScan.Blocks.size());
  for (const std::size_t run : walk) ++attempts[runs[run].Id];
  const IdUses itemIds = UsesOfIds(itemScan);
  const IdUses replacementIds = UsesOfIds(replacementScan);

  // Per id of ItemsToBeReplaced.txt, at its first block: how the walk treats it, and what finding
  // its lines leads to.
  for (const auto& [key, use] : itemIds) {
    if (use.lines == 0) continue;  // never looked for, already reported as empty
    const std::string& id = itemScan.Blocks[use.firstBlock].Id;
    const std::int64_t line = itemScan.Blocks[use.firstBlock].BeginLine;
    const auto tried = attempts.find(id);
    const int tries = tried == attempts.end() ? 0 : tried->second;
    if (tries == 0) {
      findings.Add(0, line,
                   {"block " + id + " is never tried: the walk over the blocks skips it",
                    "блок " + id + " никогда не проверяется: обход блоков пропускает его"},
                   true);
      continue;
    }
    if (tries > 1) {
      const std::string times = std::to_string(tries);
      findings.Add(0, line,
                   {"block " + id + " is tried " + times + " times on every file",
                    "блок " + id + " проверяется " + times + " " +
                        RussianPlural(tries, "раз", "раза", "раз") + " в каждом файле"},
                   true);
    }
    if (id == kUnmarked) {
      findings.Add(
          0, line,
          {"block " + id + " changes nothing: lines found for id 0 stay as they are",
           "блок " + id + " ничего не меняет: строки, найденные для id 0, остаются как есть"},
          true);
      continue;
    }
    const auto replacement = replacementIds.find(id);
    if (replacement == replacementIds.end() || replacement->second.lines == 0) {
      findings.Add(0, line,
                   {"Replacement.txt has no lines for block " + id + "; its lines will be deleted",
                    "в Replacement.txt нет строк для блока " + id + "; его строки будут удалены"},
                   true);
    }
  }
  for (const auto& [key, use] : replacementIds) {
    if (attempts.count(key) == 0) {
      const std::string& id = replacementScan.Blocks[use.firstBlock].Id;
      findings.Add(1, replacementScan.Blocks[use.firstBlock].BeginLine,
                   {"block " + id + " is never used: no block with this id is looked for",
                    "блок " + id + " не используется: блок с этим id не ищется"},
                   false);
    }
  }

  // The second total counts the blocks of Replacement.txt per file, whatever the walk does.
  const std::size_t blockCount = replacementScan.Blocks.size();
  if (blockCount != walk.size()) {
    const std::string blocks = std::to_string(blockCount);
    const std::string tries = std::to_string(walk.size());
    findings.Add(1, 0,
                 {"the total of texts found counts the blocks of this file (" + blocks +
                      " per file), not the block attempts (" + tries + " per file)",
                  "итог найденных текстов считает блоки этого файла (" + blocks +
                      " на файл), а не попытки блоков (" + tries + " на файл)"},
                 false);
  }
  return findings.Sorted();
}

LineList CheckBlockFiles(std::string_view items, std::string_view replacements) {
  LineList lines;
  for (const Finding& finding : BlockFileFindings(items, replacements)) {
    lines.push_back(FormatFinding(finding, "EN"));
  }
  return lines;
}

}  // namespace korvane

#include "cli/explain.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/block_list.h"
#include "engine/file_io.h"
#include "engine/run_plan.h"
#include "engine/workspace.h"

namespace korvane {
namespace {

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

std::string WithoutTrailingBlanks(const std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && IsBlank(line[end - 1])) --end;
  return line.substr(0, end);
}

// Lower case for ASCII letters and for the Cyrillic capitals U+0400..U+042F in UTF-8; other
// bytes stay, since the files' encoding is not known.
std::string FoldedCase(const std::string& line) {
  std::string folded;
  folded.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(line[i]);
    const unsigned char next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
    if (byte >= 'A' && byte <= 'Z') {
      folded += static_cast<char>(byte + ('a' - 'A'));
    } else if (byte == 0xD0 && next >= 0x80 && next <= 0x8F) {  // U+0400..U+040F -> U+0450..
      folded += "\xD1";
      folded += static_cast<char>(next + 0x10);
      ++i;
    } else if (byte == 0xD0 && next >= 0x90 && next <= 0x9F) {  // U+0410..U+041F -> U+0430..
      folded += "\xD0";
      folded += static_cast<char>(next + 0x20);
      ++i;
    } else if (byte == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // U+0420..U+042F -> U+0440..
      folded += "\xD1";
      folded += static_cast<char>(next - 0x20);
      ++i;
    } else {
      folded += static_cast<char>(byte);
    }
  }
  return folded;
}

// Every run of tabs and spaces as one space.
std::string BlanksAlike(const std::string& line) {
  std::string result;
  result.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsBlank(line[i])) {
      result += line[i];
    } else if (i == 0 || !IsBlank(line[i - 1])) {
      result += ' ';
    }
  }
  return result;
}

LineList Mapped(const LineList& lines, std::string (*change)(const std::string&)) {
  LineList result;
  result.reserve(lines.size());
  for (const std::string& line : lines) result.push_back(change(line));
  return result;
}

struct Run {
  std::size_t at = 0;      // 0-based file line where it starts
  std::size_t length = 0;  // block lines matched
};

// The longest run of the block's first lines in the file, the earliest of equal ones, in time
// linear in both: lines become numbers (0 for a file line that is no block line), and the
// Z-function of block, separator, file gives at every file line the length of the block's
// prefix that starts there.
Run LongestLeadingRun(const LineList& file, const LineList& block) {
  std::unordered_map<std::string_view, int> numbers;
  std::vector<int> sequence;
  sequence.reserve(block.size() + 1 + file.size());
  for (const std::string& line : block) {
    sequence.push_back(
        numbers.try_emplace(line, static_cast<int>(numbers.size()) + 1).first->second);
  }
  sequence.push_back(-1);
  for (const std::string& line : file) {
    const auto number = numbers.find(line);
    sequence.push_back(number == numbers.end() ? 0 : number->second);
  }

  // prefix[i]: how many elements from i on equal the sequence's first ones.
  std::vector<std::size_t> prefix(sequence.size(), 0);
  Run best;
  for (std::size_t i = 1, left = 0, right = 0; i < sequence.size(); ++i) {
    if (i < right) prefix[i] = std::min(right - i, prefix[i - left]);
    while (i + prefix[i] < sequence.size() && sequence[prefix[i]] == sequence[i + prefix[i]]) {
      ++prefix[i];
    }
    if (i + prefix[i] > right) {
      left = i;
      right = i + prefix[i];
    }
    if (i > block.size() && prefix[i] > best.length) best = {i - block.size() - 1, prefix[i]};
  }
  return best;
}

std::string Number(std::size_t zeroBased) { return std::to_string(zeroBased + 1); }

}  // namespace

MissExplainer::MissExplainer(const LineList& fileLines) : fileLines_(fileLines) {}

BilingualText MissExplainer::Explain(const LineList& block) {
  struct NearMiss {
    std::string (*change)(const std::string&);
    const char* english;
    const char* russian;
  };
  static const NearMiss nearMisses[kNearMisses] = {
      {WithoutTrailingBlanks, " if trailing blanks were ignored",
       ", если не учитывать пробелы и табуляции в конце строк"},
      {FoldedCase, " if letter case were ignored", ", если не учитывать регистр букв"},
      {BlanksAlike, " if runs of tabs and spaces were treated alike",
       ", если не различать промежутки из табуляций и пробелов"},
  };
  for (std::size_t n = 0; n < kNearMisses; ++n) {
    if (!changedFiles_[n]) changedFiles_[n] = Mapped(fileLines_, nearMisses[n].change);
    const Run run = LongestLeadingRun(*changedFiles_[n], Mapped(block, nearMisses[n].change));
    if (run.length == block.size()) {
      return {"would match at line " + Number(run.at) + nearMisses[n].english,
              "нашелся бы в строке " + Number(run.at) + nearMisses[n].russian};
    }
  }

  const Run run = LongestLeadingRun(fileLines_, block);
  if (run.length == 0) {
    return {"the first line of the block occurs nowhere in the file",
            "первая строка блока не встречается в файле"};
  }
  const std::string matched = run.length == 1
                                  ? "line 1 of the block matches at line " + Number(run.at)
                                  : "lines 1-" + std::to_string(run.length) +
                                        " of the block match at line " + Number(run.at);
  const std::string russianMatched =
      run.length == 1 ? "строка 1 блока совпадает со строкой " + Number(run.at)
                      : "строки 1-" + std::to_string(run.length) +
                            " блока совпадают, начиная со строки " + Number(run.at);
  const std::string nextBlockLine = Number(run.length);
  if (run.at + run.length == fileLines_.size()) {
    return {matched + "; the file ends before block line " + nextBlockLine,
            russianMatched + "; файл заканчивается раньше строки " + nextBlockLine + " блока"};
  }
  const std::string fileLine = Number(run.at + run.length);
  return {matched + "; block line " + nextBlockLine + " differs from line " + fileLine,
          russianMatched + "; строка " + nextBlockLine + " блока отличается от строки " + fileLine};
}

BilingualText ExplainMiss(const LineList& fileLines, const LineList& block) {
  return MissExplainer(fileLines).Explain(block);
}

void ExplainingReport::HintingPane::AddLine(const std::string& line) {
  pane_.AddLine(line);
  if (NextLine < Hints.size() && Hints[NextLine]) {
    pane_.SetStyle(TextStyle::Plain);
    pane_.AddLine(*Hints[NextLine]);
  }
  ++NextLine;
}

ExplainingReport::ExplainingReport(ResultsPane& pane, LanguageCode language, bool details,
                                   const std::string& workspaceFolder)
    : hintingPane_(pane),
      report_(hintingPane_, language, details),
      language_(std::move(language)),
      paths_(MakeWorkspacePaths(workspaceFolder)),
      hasTexts_(PickBilingual({"", ""}, language_).has_value()) {}

void ExplainingReport::RunStarted() {
  // The run has read both files just now; the plan says which lines each id stands for.
  BlockList items;
  BlockList replacements;
  LoadBlockList(paths_.ItemsFile, items);
  LoadBlockList(paths_.ReplacementFile, replacements);
  for (PlannedBlock& block : MakeRunPlan(items, replacements).Blocks) {
    blockLines_[block.Id] = std::move(block.Lines);
  }
  report_.RunStarted();
}

void ExplainingReport::FileStarted(int number, const std::string& name) {
  fileName_ = name;
  attempts_.clear();
  report_.FileStarted(number, name);
}

void ExplainingReport::BlockChecked(const std::string& id, bool found) {
  attempts_.emplace_back(id, found);
  report_.BlockChecked(id, found);
}

void ExplainingReport::FileFinished() {
  // The file's lines go out as its numbered line, then one outcome line per attempt.
  hintingPane_.Hints.assign(attempts_.size() + 1, std::nullopt);
  LineList fileLines;
  std::optional<MissExplainer> explainer;  // made at the first miss: it needs the file again
  for (std::size_t i = 0; i < attempts_.size() && hasTexts_; ++i) {
    const auto& [id, found] = attempts_[i];
    if (found) continue;
    if (!explainer) {
      fileLines = SplitLines(ReadWholeFile(paths_.InputFolder + fileName_));
      explainer.emplace(fileLines);
    }
    hintingPane_.Hints[i + 1] =
        kHintIndent + *PickBilingual(explainer->Explain(blockLines_[id]), language_);
  }
  hintingPane_.NextLine = 0;
  report_.FileFinished();
  hintingPane_.Hints.clear();
}

void ExplainingReport::RunFinished(const RunTotals& totals) { report_.RunFinished(totals); }

}  // namespace korvane

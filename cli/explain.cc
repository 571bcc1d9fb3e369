#include "cli/explain.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cli/plural.h"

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

bool AnyHoldsNul(const LineList& lines) {
  for (const std::string& line : lines) {
    if (line.find('\0') != std::string::npos) return true;
  }
  return false;
}

// The hint for a block whose lines beyond ASCII are UTF-8 while the file's are not, or the other
// way round, so that those lines can never match; nothing when the two agree or either is mixed.
std::optional<BilingualText> EncodingMismatch(const LineList& block, const NonAsciiTally& file) {
  NonAsciiTally tally;
  for (std::size_t i = 0; i < block.size(); ++i) {
    tally.Add(block[i], static_cast<std::int64_t>(i + 1));
  }
  const NonAsciiForm blockForm = tally.Form();
  const NonAsciiForm fileForm = file.Form();
  const bool blockIsUtf8 = blockForm == NonAsciiForm::Utf8 && fileForm == NonAsciiForm::NotUtf8;
  const bool fileIsUtf8 = fileForm == NonAsciiForm::Utf8 && blockForm == NonAsciiForm::NotUtf8;
  if (!blockIsUtf8 && !fileIsUtf8) return std::nullopt;
  const bool cyrillic = blockIsUtf8 ? tally.MostlyCyrillic() : file.MostlyCyrillic();
  const std::string lines = cyrillic ? "Cyrillic lines" : "non-ASCII lines";
  const std::string russianLines =
      cyrillic ? "строки с кириллицей" : "строки с символами вне ASCII";
  const std::string perhaps = cyrillic ? " (perhaps Windows-1251)" : "";
  const std::string russianPerhaps = cyrillic ? " (возможно, Windows-1251)" : "";
  if (blockIsUtf8) {
    return BilingualText{"the block's " + lines + " are UTF-8 and the file's are not" + perhaps +
                             ": they cannot match",
                         "у блока " + russianLines + " в UTF-8, а у файла нет" + russianPerhaps +
                             ": они не могут совпасть"};
  }
  return BilingualText{"the file's " + lines + " are UTF-8 and the block's are not" + perhaps +
                           ": they cannot match",
                       "у файла " + russianLines + " в UTF-8, а у блока нет" + russianPerhaps +
                           ": они не могут совпасть"};
}

struct Run {
  std::size_t at = 0;      // 0-based file line where it starts
  std::size_t length = 0;  // block lines matched
};

std::string Number(std::size_t zeroBased) { return std::to_string(zeroBased + 1); }

}  // namespace

// The lines of a file as a suffix automaton over line numbers: every run of consecutive lines is a
// path from the root, so the longest run of a block's first lines that occurs anywhere is found by
// walking the block's lines, and each state keeps where its runs first end. Building it takes time
// linear in the file; a look-up, time linear in the block.
class MissExplainer::LineIndex {
 public:
  explicit LineIndex(LineList lines) : lines_(std::move(lines)) {
    symbols_.reserve(lines_.size());
    states_.reserve(2 * lines_.size() + 1);
    states_.push_back({0, kNone, 0, kNone});
    std::uint32_t last = kRoot;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const auto symbol = symbols_.try_emplace(lines_[i], symbols_.size()).first->second;
      last = Extend(last, symbol, i);
    }
  }

  // The longest run of `block`'s first lines in the file, the earliest of equal ones.
  Run LongestLeadingRun(const LineList& block) const {
    std::uint32_t state = kRoot;
    std::size_t length = 0;
    for (const std::string& line : block) {
      const auto symbol = symbols_.find(line);
      if (symbol == symbols_.end()) break;
      const std::uint32_t next = Target(state, symbol->second);
      if (next == kNone) break;
      state = next;
      ++length;
    }
    if (length == 0) return {};
    return {states_[state].firstEnd + 1 - length, length};
  }

 private:
  static constexpr std::uint32_t kRoot = 0;
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  struct State {
    std::size_t length;    // of the longest run the state stands for
    std::uint32_t link;    // the state of the longest shorter suffix that ends elsewhere too
    std::size_t firstEnd;  // the line where the state's runs first end
    std::uint32_t edges;   // its first outgoing edge, kNone for none
  };
  struct Edge {
    std::size_t symbol;
    std::uint32_t target;
    std::uint32_t next;  // the state's next edge
  };

  static std::uint64_t Key(std::uint32_t state, std::size_t symbol) {
    return (static_cast<std::uint64_t>(symbol) << 32) | state;
  }

  std::uint32_t Target(std::uint32_t state, std::size_t symbol) const {
    const auto edge = edgeOf_.find(Key(state, symbol));
    return edge == edgeOf_.end() ? kNone : edges_[edge->second].target;
  }

  void SetTarget(std::uint32_t state, std::size_t symbol, std::uint32_t target) {
    const auto [edge, added] =
        edgeOf_.try_emplace(Key(state, symbol), static_cast<std::uint32_t>(edges_.size()));
    if (!added) {
      edges_[edge->second].target = target;
      return;
    }
    edges_.push_back({symbol, target, states_[state].edges});
    states_[state].edges = edge->second;
  }

  std::uint32_t NewState(std::size_t length, std::uint32_t link, std::size_t firstEnd) {
    states_.push_back({length, link, firstEnd, kNone});
    return static_cast<std::uint32_t>(states_.size() - 1);
  }

  // The textbook step that adds line `end`, with `symbol`, after the state of the whole text so
  // far; returns the state of the longer text.
  std::uint32_t Extend(std::uint32_t last, std::size_t symbol, std::size_t end) {
    const std::uint32_t added = NewState(states_[last].length + 1, kRoot, end);
    std::uint32_t state = last;
    while (state != kNone && Target(state, symbol) == kNone) {
      SetTarget(state, symbol, added);
      state = states_[state].link;
    }
    if (state == kNone) return added;
    const std::uint32_t next = Target(state, symbol);
    if (states_[state].length + 1 == states_[next].length) {
      states_[added].link = next;
      return added;
    }
    // A clone ends where `next` ends first: the line added now lies after every earlier end.
    const std::uint32_t clone =
        NewState(states_[state].length + 1, states_[next].link, states_[next].firstEnd);
    for (std::uint32_t e = states_[next].edges; e != kNone; e = edges_[e].next) {
      SetTarget(clone, edges_[e].symbol, edges_[e].target);
    }
    while (state != kNone && Target(state, symbol) == next) {
      SetTarget(state, symbol, clone);
      state = states_[state].link;
    }
    states_[next].link = clone;
    states_[added].link = clone;
    return added;
  }

  const LineList lines_;  // the symbols' keys point into these strings
  std::unordered_map<std::string_view, std::size_t> symbols_;
  std::vector<State> states_;
  std::vector<Edge> edges_;
  std::unordered_map<std::uint64_t, std::uint32_t> edgeOf_;
};

MissExplainer::MissExplainer(const LineList& fileLines, const TextTraits& traits)
    : fileLines_(fileLines), traits_(traits) {}

MissExplainer::~MissExplainer() = default;

BilingualText MissExplainer::Explain(const LineList& block) {
  struct NearMiss {
    std::string (*change)(const std::string&);
    const char* english;
    const char* russian;
  };
  static const NearMiss nearMisses[kComparisons - 1] = {
      {WithoutTrailingBlanks, " if trailing blanks were ignored",
       ", если не учитывать пробелы и табуляции в конце строк"},
      {FoldedCase, " if letter case were ignored", ", если не учитывать регистр букв"},
      {BlanksAlike, " if runs of tabs and spaces were treated alike",
       ", если не различать промежутки из табуляций и пробелов"},
  };
  if (traits_.Wide != WideEncoding::None && !AnyHoldsNul(block)) {
    const std::string name = WideEncodingName(traits_.Wide);
    return {"the file is " + name + " text and the block is not: no block line can match a line "
            "of the file",
            "файл в кодировке " + name + ", а блок нет: ни одна строка блока не совпадет со "
            "строкой файла"};
  }
  const std::size_t runAfterMark = RunAfterMark(block);
  if (runAfterMark == block.size()) {
    return {"would match at line 1 if the UTF-8 byte-order mark that starts the file were ignored",
            "нашелся бы в строке 1, если не учитывать метку порядка байтов UTF-8 (BOM) в начале "
            "файла"};
  }
  for (std::size_t n = 0; n < kComparisons - 1; ++n) {
    if (!indexes_[n]) {
      indexes_[n] = std::make_unique<LineIndex>(Mapped(fileLines_, nearMisses[n].change));
    }
    const Run run = indexes_[n]->LongestLeadingRun(Mapped(block, nearMisses[n].change));
    if (run.length == block.size()) {
      return {"would match at line " + Number(run.at) + nearMisses[n].english,
              "нашелся бы в строке " + Number(run.at) + nearMisses[n].russian};
    }
  }

  if (const auto mismatch = EncodingMismatch(block, traits_.NonAscii)) return *mismatch;

  std::unique_ptr<LineIndex>& exact = indexes_[kComparisons - 1];
  if (!exact) exact = std::make_unique<LineIndex>(fileLines_);
  Run run = exact->LongestLeadingRun(block);
  // Without the mark only line 1 differs, so a longer run that way starts there.
  const bool afterMark = runAfterMark > run.length;
  if (afterMark) run = {0, runAfterMark};
  if (run.length == 0) {
    return {"the first line of the block occurs nowhere in the file",
            "первая строка блока не встречается в файле"};
  }
  const std::string matched =
      std::string(afterMark ? "without the UTF-8 byte-order mark that starts the file, " : "") +
      (run.length == 1 ? "line 1 of the block matches at line " + Number(run.at)
                       : "lines 1-" + std::to_string(run.length) + " of the block match at line " +
                             Number(run.at));
  const std::string russianMatched =
      std::string(afterMark ? "без метки порядка байтов UTF-8 (BOM) в начале файла " : "") +
      (run.length == 1 ? "строка 1 блока совпадает со строкой " + Number(run.at)
                       : "строки 1-" + std::to_string(run.length) +
                             " блока совпадают, начиная со строки " + Number(run.at));
  const std::string nextBlockLine = Number(run.length);
  if (run.at + run.length == fileLines_.size()) {
    return {matched + "; the file ends before block line " + nextBlockLine,
            russianMatched + "; файл заканчивается раньше строки " + nextBlockLine + " блока"};
  }
  const std::string fileLine = Number(run.at + run.length);
  return {matched + "; block line " + nextBlockLine + " differs from line " + fileLine,
          russianMatched + "; строка " + nextBlockLine + " блока отличается от строки " + fileLine};
}

std::size_t MissExplainer::RunAfterMark(const LineList& block) const {
  if (fileLines_.empty() || !fileLines_[0].starts_with(kUtf8Mark)) return 0;
  if (block[0] != std::string_view(fileLines_[0]).substr(kUtf8Mark.size())) return 0;
  std::size_t length = 1;
  while (length < block.size() && length < fileLines_.size() &&
         block[length] == fileLines_[length]) {
    ++length;
  }
  return length;
}

BilingualText ExplainMiss(const LineList& fileLines, const LineList& block,
                          const TextTraits& traits) {
  return MissExplainer(fileLines, traits).Explain(block);
}

ExplainingReport::ExplainingReport(ResultsPane& pane, LanguageCode language, bool details)
    : RunReport(pane, language, details),
      pane_(pane),
      language_(language),
      hasTexts_(PickBilingual({"", ""}, language).has_value()) {}

void ExplainingReport::FileStarted(int number, const std::string& name) {
  RunReport::FileStarted(number, name);
  fileNumber_ = number;
}

void ExplainingReport::BlockChecked(const std::string& id, bool found) {
  RunReport::BlockChecked(id, found);
  const auto [tally, added] = tallyOf_.try_emplace(id, tallies_.size());
  if (added) tallies_.push_back({id, 0, 0});
  BlockTally& block = tallies_[tally->second];
  if (found && block.LastFileFound != fileNumber_) {
    ++block.FilesFound;
    block.LastFileFound = fileNumber_;
  }
}

void ExplainingReport::BlockFound(std::int64_t /*line*/, std::int64_t againLine) {
  if (againLine == 0) return;
  const std::string at = std::to_string(againLine);
  AddHint({"occurs again at line " + at + "; only the first occurrence is replaced",
           "встречается снова в строке " + at + "; заменяется только первое вхождение"});
}

void ExplainingReport::BlockMissed(std::string_view input, const LineList& blockLines) {
  if (!hasTexts_) return;
  if (!explainer_) {
    fileLines_ = SplitLines(input);
    fileTraits_ = SniffText(input);
    explainer_.emplace(fileLines_, fileTraits_);
  }
  AddHint(explainer_->Explain(blockLines));
}

void ExplainingReport::FileFinished() {
  RunReport::FileFinished();
  explainer_.reset();
  fileLines_.clear();
}

void ExplainingReport::RunFinished(const RunTotals& totals) {
  RunReport::RunFinished(totals);
  if (!hasTexts_ || tallies_.empty()) return;
  for (const BlockTally& block : tallies_) {
    const std::string files = std::to_string(block.FilesFound);
    const BilingualText line =
        block.FilesFound == 0
            ? BilingualText{"block " + block.Id + ": found in no file",
                            "блок " + block.Id + ": не найден ни в одном файле"}
            : BilingualText{"block " + block.Id + ": found in " + files +
                                (block.FilesFound == 1 ? " file" : " files"),
                            "блок " + block.Id + ": найден в " + files + " " +
                                RussianPlural(block.FilesFound, "файле", "файлах", "файлах")};
    pane_.AddBilingual(line, language_);
  }
  for (const char* line : {"", "---", ""}) pane_.AddBilingual({line, line}, language_);
}

}  // namespace korvane

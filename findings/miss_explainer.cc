#include "findings/miss_explainer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/line_scanner.h"

namespace korvane {
namespace {

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

std::string_view WithoutTrailingBlanks(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && IsBlank(line[end - 1])) --end;
  return line.substr(0, end);
}

// Lower case for ASCII letters and for the Cyrillic capitals U+0400..U+042F in UTF-8; other
// bytes stay, since the files' encoding is not known. Each character keeps its length, and line
// breaks stay where they are, so a whole file folds as its lines do.
std::string FoldedCase(std::string_view line) {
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

// Every run of tabs and spaces as one space; a whole file changes as its lines do.
std::string BlanksAlike(std::string_view line) {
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

template <typename Change>
LineList Mapped(const LineList& lines, Change change) {
  LineList result;
  result.reserve(lines.size());
  for (const std::string& line : lines) result.emplace_back(change(line));
  return result;
}

// Where each line of `text` starts, as LineScanner splits it, and the end of `text` last.
std::vector<std::size_t> LineStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  LineScanner scanner(text);
  for (std::string_view line; scanner.Next(line);) starts.push_back(line.data() - text.data());
  starts.push_back(text.size());
  return starts;
}

// Line `i` of `text`, whose lines start at `starts`, without its break. A line holds neither CR
// nor LF, so what ends it is the break before the next start, if any.
std::string_view LineAt(std::string_view text, const std::vector<std::size_t>& starts,
                        std::size_t i) {
  std::size_t end = starts[i + 1];
  if (end > starts[i] && text[end - 1] == '\n') --end;
  if (end > starts[i] && text[end - 1] == '\r') --end;
  return text.substr(starts[i], end - starts[i]);
}

std::uint32_t HashOf(std::string_view line) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char byte : line) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  return hash;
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

// The lines of a file as one way of comparing them sees them, in place: the text (the file's
// bytes, or a copy changed as the comparison changes lines), where its lines start, and a hash of
// each line as compared. A look-up is a KMP search for the block's first lines over the hashes,
// the bytes compared only where the hashes agree: time linear in the file and the block, memory a
// few bytes a line.
class MissExplainer::LineIndex {
 public:
  // `text` and `starts` are not copied and must outlive the index; with `trimmed`, lines are
  // compared without trailing blanks.
  LineIndex(std::string_view text, const std::vector<std::size_t>& starts, bool trimmed)
      : text_(text), starts_(starts), trimmed_(trimmed) {
    hashes_.reserve(starts_.size() - 1);
    for (std::size_t i = 0; i + 1 < starts_.size(); ++i) hashes_.push_back(HashOf(Line(i)));
  }

  // The longest run of `block`'s first lines in the file, the earliest of equal ones.
  Run LongestLeadingRun(const LineList& block) const {
    std::vector<std::uint32_t> blockHashes;
    blockHashes.reserve(block.size());
    for (const std::string& line : block) blockHashes.push_back(HashOf(line));
    // fallback[k]: the longest proper prefix of block[0..k] that is also its suffix.
    std::vector<std::size_t> fallback(block.size(), 0);
    for (std::size_t k = 1, length = 0; k < block.size(); ++k) {
      while (length > 0 && block[k] != block[length]) length = fallback[length - 1];
      if (block[k] == block[length]) ++length;
      fallback[k] = length;
    }
    const auto matches = [&](std::size_t line, std::size_t k) {
      return hashes_[line] == blockHashes[k] && Line(line) == block[k];
    };
    Run best;
    std::size_t length = 0;  // block lines matched up to the current file line
    for (std::size_t line = 0; line < hashes_.size(); ++line) {
      if (length == 0) {
        // Nothing under way: on to the next line that may start the block.
        line = static_cast<std::size_t>(
            std::find(hashes_.begin() + static_cast<std::ptrdiff_t>(line), hashes_.end(),
                      blockHashes[0]) -
            hashes_.begin());
        if (line == hashes_.size()) break;
      }
      while (length > 0 && !matches(line, length)) length = fallback[length - 1];
      if (matches(line, length)) ++length;
      if (length > best.length) best = {line + 1 - length, length};
      if (length == block.size()) break;
    }
    return best;
  }

 private:
  std::string_view Line(std::size_t i) const {
    const std::string_view line = LineAt(text_, starts_, i);
    return trimmed_ ? WithoutTrailingBlanks(line) : line;
  }

  const std::string_view text_;
  const std::vector<std::size_t>& starts_;
  const bool trimmed_;
  std::vector<std::uint32_t> hashes_;  // by line
};

MissExplainer::MissExplainer(std::string_view text, const TextTraits& traits)
    : text_(text), traits_(traits), starts_(LineStarts(text)) {}

MissExplainer::~MissExplainer() = default;

const MissExplainer::LineIndex& MissExplainer::IndexFor(std::size_t comparison) {
  std::unique_ptr<LineIndex>& index = indexes_[comparison];
  if (index) return *index;
  switch (comparison) {
    case 0:
      index = std::make_unique<LineIndex>(text_, starts_, true);
      break;
    case 1:
      folded_ = FoldedCase(text_);
      index = std::make_unique<LineIndex>(folded_, starts_, false);
      break;
    case 2:
      blanksAlike_ = BlanksAlike(text_);
      blanksAlikeStarts_ = LineStarts(blanksAlike_);
      index = std::make_unique<LineIndex>(blanksAlike_, blanksAlikeStarts_, false);
      break;
    default:
      index = std::make_unique<LineIndex>(text_, starts_, false);
  }
  return *index;
}

std::string_view MissExplainer::FileLine(std::size_t i) const { return LineAt(text_, starts_, i); }

BilingualText MissExplainer::Explain(const LineList& block) {
  // In the order of IndexFor's comparisons.
  struct NearMiss {
    std::string (*change)(std::string_view);
    const char* english;
    const char* russian;
  };
  static const NearMiss nearMisses[kComparisons - 1] = {
      {[](std::string_view line) { return std::string(WithoutTrailingBlanks(line)); },
       " if trailing blanks were ignored",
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
    const Run run = IndexFor(n).LongestLeadingRun(Mapped(block, nearMisses[n].change));
    if (run.length == block.size()) {
      return {"would match at line " + Number(run.at) + nearMisses[n].english,
              "нашелся бы в строке " + Number(run.at) + nearMisses[n].russian};
    }
  }

  if (const auto mismatch = EncodingMismatch(block, traits_.NonAscii)) return *mismatch;

  Run run = IndexFor(kComparisons - 1).LongestLeadingRun(block);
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
  if (run.at + run.length == LineCount()) {
    return {matched + "; the file ends before block line " + nextBlockLine,
            russianMatched + "; файл заканчивается раньше строки " + nextBlockLine + " блока"};
  }
  const std::string fileLine = Number(run.at + run.length);
  return {matched + "; block line " + nextBlockLine + " differs from line " + fileLine,
          russianMatched + "; строка " + nextBlockLine + " блока отличается от строки " + fileLine};
}

std::size_t MissExplainer::RunAfterMark(const LineList& block) const {
  if (LineCount() == 0 || !FileLine(0).starts_with(kUtf8Mark)) return 0;
  if (block[0] != FileLine(0).substr(kUtf8Mark.size())) return 0;
  std::size_t length = 1;
  while (length < block.size() && length < LineCount() && block[length] == FileLine(length)) {
    ++length;
  }
  return length;
}

BilingualText ExplainMiss(std::string_view text, const LineList& block, const TextTraits& traits) {
  return MissExplainer(text, traits).Explain(block);
}

}  // namespace korvane

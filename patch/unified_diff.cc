#include "patch/unified_diff.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <span>

#include "engine/line_scanner.h"
#include "engine/workspace.h"
#include "report/utf8.h"

namespace korvane {
namespace {

using Index = std::int64_t;

// A part of the comparison still to be done: elements [aLow, aHigh) of A against [bLow, bHigh) of
// B.
struct Part {
  Index aLow, aHigh, bLow, bHigh;
};

// Finds shortest edit scripts by Myers' O(ND) algorithm in linear space: the forward search from
// the top-left corner and the backward search from the bottom-right corner each keep only the
// furthest point reached on every diagonal (diagonal k holds the points with x - y == k), and
// where they meet lies a point of a shortest path that splits the part in two. Instead of an edit
// script it marks, per element, whether it is removed from A or added from B.
class MyersDiff {
 public:
  MyersDiff(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
            std::size_t costLimit)
      : a_(a),
        b_(b),
        costLimit_(static_cast<Index>(std::max<std::size_t>(costLimit, 1))),
        offset_(static_cast<Index>(b.size()) + 1),
        forward_(a.size() + b.size() + 3),
        backward_(a.size() + b.size() + 3),
        removed_(a.size(), false),
        added_(b.size(), false) {}

  // Marks every element of A to remove and every element of B to add.
  void Run() {
    // Parts are split until each is trivial; their order does not matter, since only marks result.
    std::vector<Part> parts{{0, static_cast<Index>(a_.size()), 0, static_cast<Index>(b_.size())}};
    while (!parts.empty()) {
      Part part = parts.back();
      parts.pop_back();
      while (part.aLow < part.aHigh && part.bLow < part.bHigh && a_[part.aLow] == b_[part.bLow]) {
        ++part.aLow;
        ++part.bLow;
      }
      while (part.aLow < part.aHigh && part.bLow < part.bHigh &&
             a_[part.aHigh - 1] == b_[part.bHigh - 1]) {
        --part.aHigh;
        --part.bHigh;
      }
      if (part.aLow == part.aHigh || part.bLow == part.bHigh) {
        for (Index x = part.aLow; x < part.aHigh; ++x) removed_[x] = true;
        for (Index y = part.bLow; y < part.bHigh; ++y) added_[y] = true;
        continue;
      }
      const auto [x, y] = Split(part);
      parts.push_back({part.aLow, x, part.bLow, y});
      parts.push_back({x, part.aHigh, y, part.bHigh});
    }
  }

  const std::vector<bool>& Removed() const { return removed_; }
  const std::vector<bool>& Added() const { return added_; }

 private:
  Index& Forward(Index k) { return forward_[static_cast<std::size_t>(k + offset_)]; }
  Index& Backward(Index k) { return backward_[static_cast<std::size_t>(k + offset_)]; }

  // A point (x, y) strictly inside `part` that lies on a shortest path through it, or past the
  // cost limit, the point furthest from its corner that either search has reached. The part has
  // no common first or last element and neither side is empty.
  std::pair<Index, Index> Split(const Part& p) {
    const Index lowest = p.aLow - p.bHigh;  // the diagonals that meet the part
    const Index highest = p.aHigh - p.bLow;
    const Index forwardMid = p.aLow - p.bLow;  // the diagonal each search starts on
    const Index backwardMid = p.aHigh - p.bHigh;
    const bool odd = ((forwardMid - backwardMid) & 1) != 0;
    Index forwardMin = forwardMid, forwardMax = forwardMid;
    Index backwardMin = backwardMid, backwardMax = backwardMid;
    Forward(forwardMid) = p.aLow;
    Backward(backwardMid) = p.aHigh;
    constexpr Index kNone = std::numeric_limits<Index>::max();

    for (Index cost = 1;; ++cost) {
      // One more edit forward. A diagonal beyond the ones searched so far holds a value that is
      // never chosen, so the neighbours of the outermost diagonals need no special case.
      if (forwardMin > lowest) {
        Forward(--forwardMin - 1) = -1;
      } else {
        ++forwardMin;
      }
      if (forwardMax < highest) {
        Forward(++forwardMax + 1) = -1;
      } else {
        --forwardMax;
      }
      for (Index k = forwardMax; k >= forwardMin; k -= 2) {
        const Index left = Forward(k - 1), above = Forward(k + 1);
        Index x = left < above ? above : left + 1;
        x = std::min({x, p.aHigh, p.bHigh + k});
        Index y = x - k;
        while (x < p.aHigh && y < p.bHigh && a_[x] == b_[y]) {
          ++x;
          ++y;
        }
        Forward(k) = x;
        if (odd && backwardMin <= k && k <= backwardMax && Backward(k) <= x) return {x, y};
      }
      // One more edit backward.
      if (backwardMin > lowest) {
        Backward(--backwardMin - 1) = kNone;
      } else {
        ++backwardMin;
      }
      if (backwardMax < highest) {
        Backward(++backwardMax + 1) = kNone;
      } else {
        --backwardMax;
      }
      for (Index k = backwardMax; k >= backwardMin; k -= 2) {
        const Index left = Backward(k - 1), above = Backward(k + 1);
        Index x = left < above ? left : above - 1;
        x = std::max({x, p.aLow, p.bLow + k});
        Index y = x - k;
        while (x > p.aLow && y > p.bLow && a_[x - 1] == b_[y - 1]) {
          --x;
          --y;
        }
        Backward(k) = x;
        if (!odd && forwardMin <= k && k <= forwardMax && x <= Forward(k)) return {x, y};
      }
      if (cost >= costLimit_)
        return FurthestPoint(p, forwardMin, forwardMax, backwardMin, backwardMax);
    }
  }

  // The point that took the searches furthest from their own corners. Neither search has reached
  // the other's corner (they would have met), so the point lies strictly inside the part.
  std::pair<Index, Index> FurthestPoint(const Part& p, Index forwardMin, Index forwardMax,
                                        Index backwardMin, Index backwardMax) {
    Index bestGain = -1;
    std::pair<Index, Index> best;
    for (Index k = forwardMin; k <= forwardMax; k += 2) {
      const Index x = Forward(k), y = x - k;
      const Index gain = (x - p.aLow) + (y - p.bLow);
      if (gain > bestGain) {
        bestGain = gain;
        best = {x, y};
      }
    }
    for (Index k = backwardMin; k <= backwardMax; k += 2) {
      const Index x = Backward(k), y = x - k;
      const Index gain = (p.aHigh - x) + (p.bHigh - y);
      if (gain > bestGain) {
        bestGain = gain;
        best = {x, y};
      }
    }
    return best;
  }

  const std::vector<std::uint32_t>& a_;
  const std::vector<std::uint32_t>& b_;
  const Index costLimit_;
  const Index offset_;           // added to a diagonal to index forward_ and backward_
  std::vector<Index> forward_;   // per diagonal: the largest x the forward search reached
  std::vector<Index> backward_;  // per diagonal: the smallest x the backward search reached
  std::vector<bool> removed_;
  std::vector<bool> added_;
};

// The edit script of the marks: within each run of changes, the Removes come first.
std::vector<Edit> ScriptOf(const std::vector<bool>& removed, const std::vector<bool>& added) {
  std::vector<Edit> script;
  std::size_t x = 0, y = 0;
  while (x < removed.size() || y < added.size()) {
    if (x < removed.size() && removed[x]) {
      script.push_back(Edit::Remove);
      ++x;
    } else if (y < added.size() && added[y]) {
      script.push_back(Edit::Add);
      ++y;
    } else {
      script.push_back(Edit::Keep);
      ++x;
      ++y;
    }
  }
  return script;
}

// The elements of `sequence` that `other` holds too, and where each stands in `sequence`.
void KeepShared(const std::vector<std::uint32_t>& sequence, const std::vector<std::uint32_t>& other,
                std::vector<std::uint32_t>& shared, std::vector<std::size_t>& where) {
  std::vector<std::uint32_t> sorted = other;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (std::binary_search(sorted.begin(), sorted.end(), sequence[i])) {
      shared.push_back(sequence[i]);
      where.push_back(i);
    }
  }
}

constexpr std::size_t kContext = 3;

// The end of a line of SplitAfterLineFeeds: "\r\n", "\n", or empty for a last line without LF.
std::string_view BreakOf(std::string_view line) {
  if (line.empty() || line.back() != '\n') return {};
  return line.size() >= 2 && line[line.size() - 2] == '\r' ? line.substr(line.size() - 2)
                                                           : line.substr(line.size() - 1);
}

// Whether the run reads the same lines from both texts, whatever ends them. A missing last break
// makes no line of its own, so "a\nb" and "a\nb\n" hold the same lines.
bool SameRunLines(std::string_view a, std::string_view b) {
  LineScanner linesA(a), linesB(b);
  std::string_view lineA, lineB;
  for (;;) {
    const bool moreA = linesA.Next(lineA);
    if (moreA != linesB.Next(lineB)) return false;
    if (!moreA) return true;
    if (lineA != lineB) return false;
  }
}

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool HasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char byte) { return IsControl(static_cast<unsigned char>(byte)); });
}

// `text` in double quotes with C escapes; with `escapeHigh`, every byte from 0x80 as octal too.
std::string CQuoted(std::string_view text, bool escapeHigh) {
  static const std::string_view kLetters = "abtnvfr";  // for the bytes 7 to 13
  std::string quoted = "\"";
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += byte;
    } else if (code >= 7 && code <= 13) {
      quoted += '\\';
      quoted += kLetters[code - 7];
    } else if (IsControl(code) || (escapeHigh && code >= 0x80)) {
      quoted += '\\';
      quoted += static_cast<char>('0' + (code >> 6));
      quoted += static_cast<char>('0' + ((code >> 3) & 7));
      quoted += static_cast<char>('0' + (code & 7));
    } else {
      quoted += byte;
    }
  }
  return quoted + "\"";
}

// A file name as a note line shows it: quoted only when it could break the line or garble a
// terminal.
std::string NoteName(std::string_view name) {
  const bool utf8 = IsValidUtf8(name);
  if (utf8 && !HasControlBytes(name)) return std::string(name);
  return CQuoted(name, !utf8);
}

// `line` of SplitAfterLineFeeds as the readable view prints it, without its LF: a CR that is not
// part of the final CR LF shows as "<CR>", and with `showBreak` the break shows as "<CR><LF>" or
// "<LF>".
std::string ReadableText(std::string_view line, bool showBreak) {
  const std::string_view lineBreak = BreakOf(line);
  const std::string_view content = line.substr(0, line.size() - lineBreak.size());
  std::string text;
  text.reserve(content.size());
  for (const char byte : content) {
    if (byte == '\r') {
      text += "<CR>";
    } else {
      text += byte;
    }
  }
  if (showBreak) text += lineBreak == "\r\n" ? "<CR><LF>" : lineBreak == "\n" ? "<LF>" : "";
  return text;
}

// "-a,b" or "+c,d" of a hunk header: `start` counts from 0 and `count` lines follow it. As usual,
// ",1" is left out and an empty range names the line before it.
std::string Range(char sign, std::size_t start, std::size_t count) {
  std::string text(1, sign);
  text += std::to_string(count == 0 ? start : start + 1);
  if (count != 1) text += "," + std::to_string(count);
  return text;
}

// Numbers the lines of both files so that equal lines, breaks included, get equal numbers: the
// number of a line is the index of the first equal line among the old lines and then the new
// ones. An open-addressing table of those indexes keeps it to a few bytes per line.
class LineNumbering {
 public:
  LineNumbering(std::span<const std::string_view> oldLines,
                std::span<const std::string_view> newLines)
      : oldLines_(oldLines),
        newLines_(newLines),
        slots_(std::bit_ceil((oldLines.size() + newLines.size()) * 3 / 2 + 1), kEmpty) {}

  std::vector<std::uint32_t> OldSymbols() { return Symbols(oldLines_, 0); }
  std::vector<std::uint32_t> NewSymbols() { return Symbols(newLines_, oldLines_.size()); }

 private:
  static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

  std::string_view Line(std::uint32_t index) const {
    return index < oldLines_.size() ? oldLines_[index] : newLines_[index - oldLines_.size()];
  }

  std::vector<std::uint32_t> Symbols(std::span<const std::string_view> lines,
                                     std::size_t firstIndex) {
    std::vector<std::uint32_t> symbols;
    symbols.reserve(lines.size());
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::size_t slot = std::hash<std::string_view>{}(lines[i]) & mask;
      while (slots_[slot] != kEmpty && Line(slots_[slot]) != lines[i]) slot = (slot + 1) & mask;
      if (slots_[slot] == kEmpty) slots_[slot] = static_cast<std::uint32_t>(firstIndex + i);
      symbols.push_back(slots_[slot]);
    }
    return symbols;
  }

  const std::span<const std::string_view> oldLines_;
  const std::span<const std::string_view> newLines_;
  std::vector<std::uint32_t> slots_;
};

// The edit script from `oldLines` to `newLines`. The lines that both files start and end with
// are kept without numbering them, which in the usual diff of a few replaced blocks leaves little
// to number and search.
std::vector<Edit> EditScript(const std::vector<std::string_view>& oldLines,
                             const std::vector<std::string_view>& newLines) {
  std::size_t head = 0;
  while (head < oldLines.size() && head < newLines.size() && oldLines[head] == newLines[head]) {
    ++head;
  }
  std::size_t tail = 0;
  while (tail < oldLines.size() - head && tail < newLines.size() - head &&
         oldLines[oldLines.size() - 1 - tail] == newLines[newLines.size() - 1 - tail]) {
    ++tail;
  }
  std::vector<Edit> middle;
  {
    const std::span<const std::string_view> oldMiddle(oldLines.data() + head,
                                                      oldLines.size() - head - tail);
    const std::span<const std::string_view> newMiddle(newLines.data() + head,
                                                      newLines.size() - head - tail);
    LineNumbering numbering(oldMiddle, newMiddle);
    middle = DiffSequences(numbering.OldSymbols(), numbering.NewSymbols());
  }
  std::vector<Edit> script(head, Edit::Keep);
  script.reserve(head + middle.size() + tail);
  script.insert(script.end(), middle.begin(), middle.end());
  script.insert(script.end(), tail, Edit::Keep);
  return script;
}

// Takes text as std::string's += does, and only counts its bytes, so that a diff's text can be
// allocated once instead of growing by doubling to twice its size.
struct ByteCount {
  std::size_t size = 0;
  ByteCount& operator+=(std::string_view text) {
    size += text.size();
    return *this;
  }
  ByteCount& operator+=(char) {
    ++size;
    return *this;
  }
};

template <typename Text>
void AppendLine(Text& text, std::string_view line) {
  text += line;
  text += '\n';
}

// What the hunks of a diff are made from.
struct HunkSource {
  const std::vector<Edit>& script;
  const std::vector<std::string_view>& oldLines;
  const std::vector<std::string_view>& newLines;
  DiffView view;
  bool showBreaks;  // in the readable view, on the changed lines
};

template <typename Text>
void AddLine(Text& text, const HunkSource& source, char prefix, std::string_view line,
             bool changed) {
  const bool ended = !line.empty() && line.back() == '\n';
  text += prefix;
  if (source.view == DiffView::Patch) {
    text += line;
    if (!ended) text += '\n';
  } else {
    AppendLine(text, ReadableText(line, changed && source.showBreaks));
  }
  if (!ended) AppendLine(text, "\\ No newline at end of file");
}

// Hunks: runs of changes whose gaps of kept lines are short enough to share their context.
template <typename Text>
void AppendHunks(Text& text, const HunkSource& source) {
  const std::vector<Edit>& script = source.script;
  std::size_t at = 0, oldAt = 0, newAt = 0;  // a step of the script and the lines it starts at
  while (at < script.size()) {
    if (script[at] == Edit::Keep) {
      ++at;
      ++oldAt;
      ++newAt;
      continue;
    }
    // The context before the change is kept lines, and the previous hunk ended before it.
    const std::size_t before = std::min(at, kContext);
    std::size_t last = at;  // one past the last change of the hunk
    for (std::size_t scan = at; scan < script.size(); ++scan) {
      if (script[scan] != Edit::Keep) {
        last = scan + 1;
      } else if (scan - last >= 2 * kContext) {
        break;
      }
    }
    const std::size_t end = std::min(script.size(), last + kContext);
    std::size_t oldCount = 0, newCount = 0;
    for (std::size_t i = at - before; i < end; ++i) {
      if (script[i] != Edit::Add) ++oldCount;
      if (script[i] != Edit::Remove) ++newCount;
    }
    std::size_t x = oldAt - before, y = newAt - before;
    AppendLine(text, "@@ " + Range('-', x, oldCount) + " " + Range('+', y, newCount) + " @@");
    for (std::size_t i = at - before; i < end; ++i) {
      if (script[i] == Edit::Keep) AddLine(text, source, ' ', source.oldLines[x], false);
      if (script[i] == Edit::Remove) AddLine(text, source, '-', source.oldLines[x], true);
      if (script[i] == Edit::Add) AddLine(text, source, '+', source.newLines[y], true);
      if (script[i] != Edit::Add) ++x;
      if (script[i] != Edit::Remove) ++y;
    }
    at = end;
    oldAt = x;
    newAt = y;
  }
}

}  // namespace

std::vector<Edit> DiffSequences(const std::vector<std::uint32_t>& a,
                                const std::vector<std::uint32_t>& b, std::size_t costLimit) {
  // An element that the other sequence lacks is never kept, so leaving all such elements out of
  // the search changes no shortest script, and spares it the long runs of lines that all changed
  // (every line, when a file's line ends change).
  std::vector<std::uint32_t> sharedA, sharedB;
  std::vector<std::size_t> whereA, whereB;
  KeepShared(a, b, sharedA, whereA);
  KeepShared(b, a, sharedB, whereB);
  MyersDiff diff(sharedA, sharedB, costLimit);
  diff.Run();
  std::vector<bool> removed(a.size(), true), added(b.size(), true);
  for (std::size_t i = 0; i < whereA.size(); ++i) removed[whereA[i]] = diff.Removed()[i];
  for (std::size_t i = 0; i < whereB.size(); ++i) added[whereB[i]] = diff.Added()[i];
  return ScriptOf(removed, added);
}

std::vector<std::string_view> SplitAfterLineFeeds(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t feed = bytes.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? bytes.size() : feed + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string DiffHeaderPath(std::string_view path) {
  const bool utf8 = IsValidUtf8(path);
  const bool plain = utf8 && std::none_of(path.begin(), path.end(), [](char byte) {
                       return byte == ' ' || byte == '"' || byte == '\\' ||
                              IsControl(static_cast<unsigned char>(byte));
                     });
  return plain ? std::string(path) : CQuoted(path, !utf8);
}

namespace {

// A diff's text is made once: a string gets its whole size up front instead of growing by doubling
// to twice it.
void MakeRoom(std::string& text, const HunkSource& source) {
  ByteCount hunkBytes;
  AppendHunks(hunkBytes, source);
  text.reserve(text.size() + hunkBytes.size);
}

// A spool takes the text as it comes.
void MakeRoom(DiffSpool&, const HunkSource&) {}

template <typename Text>
void AppendFileDiff(Text& diff, const std::string& name, std::string_view input,
                    std::string_view output, DiffView view) {
  if (input == output) {
    AppendLine(diff, "No difference in " + NoteName(name));
    return;
  }
  const std::vector<std::string_view> oldLines = SplitAfterLineFeeds(input);
  const std::vector<std::string_view> newLines = SplitAfterLineFeeds(output);
  const std::vector<Edit> script = EditScript(oldLines, newLines);

  if (SameRunLines(input, output))
    AppendLine(diff, "Only line endings differ in " + NoteName(name));
  AppendLine(diff, "--- " + DiffHeaderPath(kInputFolderName + ("/" + name)));
  AppendLine(diff, "+++ " + DiffHeaderPath(kOutputFolderName + ("/" + name)));

  // The readable view shows endings only when the changed lines do not all end their lines of the
  // run the same way: by CR LF, by LF, or by lone CRs (shown anyway). A missing last LF has its own
  // marker line.
  bool endsByCrLf = false, endsByLf = false, endsByCr = false;
  for (std::size_t i = 0, x = 0, y = 0; view == DiffView::Readable && i < script.size(); ++i) {
    const Edit edit = script[i];
    if (edit != Edit::Keep) {
      const std::string_view line = edit == Edit::Remove ? oldLines[x] : newLines[y];
      const std::string_view lineBreak = BreakOf(line);
      endsByCrLf |= lineBreak == "\r\n";
      endsByLf |= lineBreak == "\n";
      endsByCr |=
          line.substr(0, line.size() - lineBreak.size()).find('\r') != std::string_view::npos;
    }
    if (edit != Edit::Add) ++x;
    if (edit != Edit::Remove) ++y;
  }
  const bool showBreaks = int{endsByCrLf} + int{endsByLf} + int{endsByCr} > 1;

  const HunkSource source{script, oldLines, newLines, view, showBreaks};
  MakeRoom(diff, source);
  AppendHunks(diff, source);
}

}  // namespace

std::string UnifiedFileDiff(const std::string& name, std::string_view input,
                            std::string_view output, DiffView view) {
  std::string diff;
  AppendFileDiff(diff, name, input, output, view);
  return diff;
}

void AppendUnifiedFileDiff(DiffSpool& spool, const std::string& name, std::string_view input,
                           std::string_view output, DiffView view) {
  AppendFileDiff(spool, name, input, output, view);
}

}  // namespace korvane

#include "patch/unified_diff.h"

#include <algorithm>

#include "engine/line_scanner.h"
#include "engine/workspace.h"
#include "patch/line_changes.h"
#include "patch/patch_lines.h"
#include "report/utf8.h"

namespace korvane {
namespace {

constexpr std::size_t kContext = 3;

// The end of a line of patch_lines.h: "\r\n", "\n", or empty for a last line without LF.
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

// `line` as the readable view prints it, without its LF: a CR that is not part of the final CR LF
// shows as "<CR>", and with `showBreak` the break shows as "<CR><LF>" or "<LF>".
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
  const LineChanges& changes;
  std::string_view oldText;
  std::string_view newText;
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
  EditWalk walk(source.changes);
  LineCursor oldLines(source.oldText), newLines(source.newText);
  std::size_t at = 0;  // the steps of the script walked
  while (!walk.Done()) {
    if (walk.Next() == Edit::Keep) {
      walk.Step(Edit::Keep);
      ++at;
      continue;
    }
    // The context before the change is kept lines, and the previous hunk ended before it.
    const std::size_t before = std::min(at, kContext);
    // The hunk goes on to a later change while at most 2 * kContext kept lines stand between.
    EditWalk scan = walk, last = walk;
    std::size_t keptSinceLast = 0;
    while (!scan.Done()) {
      const Edit edit = scan.Next();
      if (edit == Edit::Keep && keptSinceLast >= 2 * kContext) break;
      scan.Step(edit);
      if (edit == Edit::Keep) {
        ++keptSinceLast;
      } else {
        last = scan;
        keptSinceLast = 0;
      }
    }
    const std::size_t after = std::min(keptSinceLast, kContext);
    const std::size_t oldStart = walk.OldLine() - before, newStart = walk.NewLine() - before;
    const std::size_t oldEnd = last.OldLine() + after, newEnd = last.NewLine() + after;
    AppendLine(text, "@@ " + Range('-', oldStart, oldEnd - oldStart) + " " +
                         Range('+', newStart, newEnd - newStart) + " @@");
    oldLines.SkipTo(oldStart);
    newLines.SkipTo(newStart);
    for (std::size_t i = 0; i < before; ++i) {
      AddLine(text, source, ' ', oldLines.Take(), false);
      newLines.Take();
    }
    while (walk.OldLine() < oldEnd || walk.NewLine() < newEnd) {
      const Edit edit = walk.Next();
      if (edit == Edit::Keep) {
        AddLine(text, source, ' ', oldLines.Take(), false);
        newLines.Take();
      } else if (edit == Edit::Remove) {
        AddLine(text, source, '-', oldLines.Take(), true);
      } else {
        AddLine(text, source, '+', newLines.Take(), true);
      }
      walk.Step(edit);
      ++at;
    }
  }
}

}  // namespace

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

// Whether the changed lines do not all end their lines of the run the same way: by CR LF, by LF,
// or by lone CRs. A missing last LF has its own marker line.
bool ChangedLinesEndDifferently(const LineChanges& changes, std::string_view oldText,
                                std::string_view newText) {
  bool endsByCrLf = false, endsByLf = false, endsByCr = false;
  LineCursor oldLines(oldText), newLines(newText);
  for (EditWalk walk(changes); !walk.Done();) {
    const Edit edit = walk.Next();
    if (edit != Edit::Keep) {
      LineCursor& lines = edit == Edit::Remove ? oldLines : newLines;
      lines.SkipTo(edit == Edit::Remove ? walk.OldLine() : walk.NewLine());
      const std::string_view line = lines.Take();
      const std::string_view lineBreak = BreakOf(line);
      endsByCrLf |= lineBreak == "\r\n";
      endsByLf |= lineBreak == "\n";
      endsByCr |=
          line.substr(0, line.size() - lineBreak.size()).find('\r') != std::string_view::npos;
    }
    walk.Step(edit);
  }
  return int{endsByCrLf} + int{endsByLf} + int{endsByCr} > 1;
}

template <typename Text>
void AppendFileDiff(Text& diff, const std::string& name, std::string_view input,
                    std::string_view output, DiffView view) {
  if (input == output) {
    AppendLine(diff, "No difference in " + NoteName(name));
    return;
  }
  const LineChanges changes(input, output);

  if (SameRunLines(input, output))
    AppendLine(diff, "Only line endings differ in " + NoteName(name));
  AppendLine(diff, "--- " + DiffHeaderPath(kInputFolderName + ("/" + name)));
  AppendLine(diff, "+++ " + DiffHeaderPath(kOutputFolderName + ("/" + name)));

  // The readable view shows endings only where the changed lines end differently; lone CRs show
  // anyway.
  const bool showBreaks =
      view == DiffView::Readable && ChangedLinesEndDifferently(changes, input, output);
  const HunkSource source{changes, input, output, view, showBreaks};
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
  const DiffSpool::HeldBeside files(spool, input.size() + output.size());
  AppendFileDiff(spool, name, input, output, view);
}

}  // namespace korvane

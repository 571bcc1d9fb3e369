#include "runner/progress.h"

#include <algorithm>

#include "runner/terminal.h"
#include "runner/terminal_text.h"

namespace korvane {
namespace {

constexpr int kBarCells = 20;
constexpr int kNarrowest = 30;  // below this width the bar is left out
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawPause = std::chrono::milliseconds(100);

}  // namespace

std::string FormatProgressLine(std::int64_t done, std::int64_t total, std::string_view name,
                               int width) {
  std::string line;
  if (width >= kNarrowest) {
    // Input may gain files while the run lists and reads it, so done can pass total.
    const std::int64_t filled =
        total > 0 ? std::clamp<std::int64_t>(done * kBarCells / total, 0, kBarCells) : 0;
    line += '[';
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarCells - filled), '.');
    line += "] ";
  }
  line += std::to_string(done) + "/" + std::to_string(total) + " ";
  std::string shownName = VisibleText(name);
  const int room = width - 1 - TerminalColumns(line);
  if (TerminalColumns(shownName) > room) {
    shownName = room > 3 ? std::string(FirstTerminalColumns(shownName, room - 3)) + "..." : "";
  }
  line += shownName;
  return std::string(FirstTerminalColumns(line, std::max(width - 1, 0)));
}

ProgressListener::ProgressListener(RunListener& inner, std::FILE* terminal, bool sharesTerminal,
                                   bool takesEscapes)
    : ForwardingListener(inner),
      terminal_(terminal),
      sharesTerminal_(sharesTerminal),
      takesEscapes_(takesEscapes),
      start_(Clock::now()) {}

ProgressListener::~ProgressListener() { Wipe(); }

void ProgressListener::RunStarted(std::int64_t inputEntries) {
  total_ = inputEntries;
  ForwardingListener::RunStarted(inputEntries);
}

void ProgressListener::FileStarted(int number, const std::string& name) {
  ForwardingListener::FileStarted(number, name);
  done_ = number - 1;
  name_ = name;
  Draw(false);
}

void ProgressListener::FileNotDecoded(std::string_view bytes,
                                      const std::optional<Utf16Fault>& fault) {
  const bool wasShown = shownWidth_ > 0;
  Wipe();
  ForwardingListener::FileNotDecoded(bytes, fault);
  if (wasShown) Draw(true);
}

void ProgressListener::FileFinished() {
  // The report writes the file's lines now; on a shared terminal they must not land in the bar.
  const bool wasShown = shownWidth_ > 0;
  if (sharesTerminal_) Wipe();
  ForwardingListener::FileFinished();
  std::fflush(stdout);
  ++done_;
  if (wasShown) Draw(true);
}

void ProgressListener::RunFinished(const RunTotals& totals) {
  Wipe();
  ForwardingListener::RunFinished(totals);
}

void ProgressListener::RunStopped(std::int64_t filesDone, std::int64_t filesTotal) {
  Wipe();
  ForwardingListener::RunStopped(filesDone, filesTotal);
}

void ProgressListener::Draw(bool evenIfRecent) {
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart) return;
  if (!evenIfRecent && shownWidth_ > 0 && now - lastDrawn_ < kRedrawPause) return;
  // The size is asked for at every redraw, so the line follows a terminal made narrower or wider.
  const int width = TerminalWidth(terminal_);
  const std::string line = FormatProgressLine(done_, total_, name_, width);
  const int columns = TerminalColumns(line);
  if (takesEscapes_) {
    // The cursor waits at the start of the line: a terminal that rewraps the line when it is
    // made narrower keeps the cursor on its first row, from where erasing to the end of the
    // screen takes every row of it.
    WriteText(terminal_, "\r\x1b[J" + line + "\r");
  } else {
    // Blanks cover what is left of a longer line drawn before.
    const std::string cover(static_cast<std::size_t>(std::max(shownWidth_ - columns, 0)), ' ');
    WriteText(terminal_, "\r" + line + cover);
  }
  std::fflush(terminal_);
  shownWidth_ = std::max(columns, 1);
  lastDrawn_ = now;
}

void ProgressListener::Wipe() {
  if (shownWidth_ == 0) return;
  if (takesEscapes_) {
    WriteText(terminal_, "\r\x1b[J");
  } else {
    WriteText(terminal_, "\r" + std::string(static_cast<std::size_t>(shownWidth_), ' ') + "\r");
  }
  std::fflush(terminal_);
  shownWidth_ = 0;
}

}  // namespace korvane

/*
 * Passes the events of a run on to another listener and keeps one progress line up to date on a
 * terminal. Draw rewrites that line in place after a carriage return, and Wipe blanks it. Both
 * rely on shownWidth_, the columns now taken on screen, where 0 means that no line is shown.
 */
#include "cli/progress.h"

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace korvane {
namespace {

constexpr int kBarCells = 20;
constexpr int kNarrowest = 30;  // below this width the bar is left out
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawPause = std::chrono::milliseconds(100);

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

int Columns(std::string_view text) {
  int columns = 0;
  for (const char byte : text) columns += StartsCharacter(byte) ? 1 : 0;
  return columns;
}

// The first `columns` characters of `text`.
std::string_view FirstColumns(std::string_view text, int columns) {
  std::size_t end = 0;
  for (int seen = 0; end < text.size(); ++end) {
    // Stops at the first byte of the character after the last wanted one, so a multi-byte
    // character is not cut in half.
    if (StartsCharacter(text[end]) && seen++ == columns) break;
  }
  return text.substr(0, end);
}

int TerminalWidth(std::FILE* terminal) {
#ifdef _WIN32
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const HANDLE console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(terminal)));
  if (::GetConsoleScreenBufferInfo(console, &info) && info.srWindow.Right >= info.srWindow.Left) {
    // Both window edges are inclusive, hence the 1.
    return info.srWindow.Right - info.srWindow.Left + 1;
  }
#else
  winsize size{};
  if (::ioctl(::fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  return 80;
}

}  // namespace

// The result takes at most width - 1 columns, which keeps the cursor off the next row, where "\r"
// could no longer reach the line's start.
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
  std::string shownName(name);
  for (char& byte : shownName) {
    // A line break or escape byte in a file name would move the cursor and spoil the redraw.
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = '?';
  }
  // At width 80, 3 of 10 files give a 23-column bar part and "3/10 ", so room is 79 - 28 = 51. A
  // 60-character name is then cut to 48 characters and "...".
  const int room = width - 1 - Columns(line);
  if (Columns(shownName) > room) {
    shownName = room > 3 ? std::string(FirstColumns(shownName, room - 3)) + "..." : "";
  }
  line += shownName;
  return std::string(FirstColumns(line, std::max(width - 1, 0)));
}

ProgressListener::ProgressListener(RunListener& inner, std::FILE* terminal, bool sharesTerminal)
    : inner_(inner), terminal_(terminal), sharesTerminal_(sharesTerminal), start_(Clock::now()) {}

// Also clears the line when the run ends without RunFinished, as after an exception.
ProgressListener::~ProgressListener() { Wipe(); }

void ProgressListener::RunStarted(std::int64_t inputEntries) {
  total_ = inputEntries;
  inner_.RunStarted(inputEntries);
}

void ProgressListener::FileStarted(int number, const std::string& name) {
  inner_.FileStarted(number, name);
  // Numbers start at 1, so the first file begins with 0 done.
  done_ = number - 1;
  name_ = name;
  Draw(false);
}

void ProgressListener::BlockChecked(const std::string& id, bool found) {
  inner_.BlockChecked(id, found);
}

void ProgressListener::BlockMissed(std::string_view input, const LineList& blockLines) {
  inner_.BlockMissed(input, blockLines);
}

void ProgressListener::FileWritten() { inner_.FileWritten(); }

void ProgressListener::FileFinished() {
  // The report writes the file's lines now; on a shared terminal they must not land in the bar.
  const bool wasShown = shownWidth_ > 0;
  if (sharesTerminal_) Wipe();
  inner_.FileFinished();
  // Pushes the report's lines out before the progress line is drawn again below them.
  std::fflush(stdout);
  ++done_;
  // Passing true skips the redraw pause; otherwise a line just wiped could stay away until a later
  // file.
  if (wasShown) Draw(true);
}

void ProgressListener::RunFinished(const RunTotals& totals) {
  Wipe();
  inner_.RunFinished(totals);
}

void ProgressListener::Draw(bool evenIfRecent) {
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart) return;
  if (!evenIfRecent && shownWidth_ > 0 && now - lastDrawn_ < kRedrawPause) return;
  const int width = TerminalWidth(terminal_);
  const std::string line = FormatProgressLine(done_, total_, name_, width);
  // Blanks cover what is left of a longer line drawn before.
  const int columns = Columns(line);
  // If 40 columns were shown and the new line has 33, 7 blanks follow it.
  const std::string cover(static_cast<std::size_t>(std::max(shownWidth_ - columns, 0)), ' ');
  std::fprintf(terminal_, "\r%s%s", line.c_str(), cover.c_str());
  std::fflush(terminal_);
  // At least 1, since 0 would make Wipe take the line as not drawn.
  shownWidth_ = std::max(columns, 1);
  lastDrawn_ = now;
}

void ProgressListener::Wipe() {
  if (shownWidth_ == 0) return;
  std::fprintf(terminal_, "\r%s\r",
               std::string(static_cast<std::size_t>(shownWidth_), ' ').c_str());
  std::fflush(terminal_);
  shownWidth_ = 0;
}

}  // namespace korvane

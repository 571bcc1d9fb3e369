// The progress line of a long run on a terminal: files done of all, and the file at hand, kept on
// one line of standard error by redrawing it after "\r".
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/forwarding_listener.h"

namespace korvane {

// The progress line for `done` files of `total`, at file `name`, fitted into `width` columns:
// "[#####...............] 12/48 name". The name shows as VisibleText writes it; a name too long
// is cut (at a character boundary) and ends in "..."; below 30 columns the bar is left out.
// The line is never wider than width - 1 terminal columns (a wide character takes two), so the
// terminal does not wrap it.
std::string FormatProgressLine(std::int64_t done, std::int64_t total, std::string_view name,
                               int width);

// A listener that passes every call on to `inner` and keeps the progress line on `terminal`
// once the run has taken longer than half a second. The line is redrawn at most ten times a
// second, wiped before the report writes to a standard output that shares the terminal, and
// wiped for good at RunFinished, RunStopped or when the listener is destroyed (a failed run). Each
// redraw fits the terminal's width at that moment.
class ProgressListener : public ForwardingListener {
 public:
  // `inner` is not owned; `terminal` is standard error, a terminal; `sharesTerminal` says whether
  // standard output is a terminal too; `takesEscapes` whether the terminal acts on escape
  // sequences, with which the line is erased whole even after the terminal has rewrapped it
  // (without, blanks cover it). The number of files comes with RunStarted.
  ProgressListener(RunListener& inner, std::FILE* terminal, bool sharesTerminal, bool takesEscapes);
  ~ProgressListener() override;
  ProgressListener(const ProgressListener&) = delete;
  ProgressListener& operator=(const ProgressListener&) = delete;

  void RunStarted(std::int64_t inputEntries) override;
  void FileStarted(int number, const std::string& name) override;
  // Its warning goes to the terminal too, on a line of its own.
  void FileNotDecoded(std::string_view bytes, const std::optional<Utf16Fault>& fault) override;
  void FileFinished() override;
  void RunFinished(const RunTotals& totals) override;
  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override;

 private:
  using Clock = std::chrono::steady_clock;

  void Draw(bool evenIfRecent);
  void Wipe();

  std::FILE* terminal_;
  std::int64_t total_ = 0;
  const bool sharesTerminal_;
  const bool takesEscapes_;
  const Clock::time_point start_;
  Clock::time_point lastDrawn_;
  std::int64_t done_ = 0;
  std::string name_;
  int shownWidth_ = 0;  // columns the line on screen takes; 0 when none is shown
};

}  // namespace korvane

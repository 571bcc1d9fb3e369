#include "runner/stdout_pane.h"

#include <cerrno>

#include "engine/errors.h"
#include "engine/platform.h"
#include "runner/terminal.h"
#include "runner/terminal_text.h"

namespace korvane {
namespace {

constexpr const char* kBoldOn = "\x1b[1m";
constexpr const char* kBoldOff = "\x1b[0m";

}  // namespace

StdoutPane::StdoutPane(std::FILE* stream, bool useBold, bool showControls)
    : stream_(stream), useBold_(useBold), showControls_(showControls) {}

void StdoutPane::AddLine(const std::string& line) {
  // One write per line: a report can run to millions of them.
  const bool bold = useBold_ && style_ == TextStyle::Bold;
  line_.clear();
  if (bold) line_ += kBoldOn;
  // Not a conditional expression: its one type would copy `line` into a temporary first.
  if (showControls_) {
    line_ += VisibleText(line);
  } else {
    line_ += line;
  }
  if (bold) line_ += kBoldOff;
  line_ += '\n';
  Write(line_);
}

void StdoutPane::Finish() {
  errno = 0;
  if (std::fflush(stream_) != 0 && firstError_ == 0) firstError_ = errno != 0 ? errno : EIO;
  if (firstError_ != 0) {
    throw FileError("Cannot write to standard output. " + SystemErrorText(firstError_));
  }
}

void StdoutPane::Write(std::string_view bytes) {
  errno = 0;
  if (WriteUnlocked(bytes.data(), bytes.size(), stream_) != bytes.size() && firstError_ == 0) {
    firstError_ = errno != 0 ? errno : EIO;
  }
}

bool WantsBold(bool isTerminal, const char* noColor) {
  return isTerminal && (noColor == nullptr || *noColor == '\0');
}

}  // namespace korvane

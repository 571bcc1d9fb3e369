#include "cli/stdout_pane.h"

#include <cerrno>

#include "cli/terminal_text.h"

#include "engine/errors.h"
#include "engine/platform.h"

namespace korvane {
namespace {

constexpr const char* kBoldOn = "\x1b[1m";
constexpr const char* kBoldOff = "\x1b[0m";

// A report can run to millions of lines and only this thread writes the stream, so the lock that
// every plain fwrite takes is pure cost.
std::size_t WriteUnlocked(const char* bytes, std::size_t size, std::FILE* stream) {
#ifdef _WIN32
  return std::fwrite(bytes, 1, size, stream);  // not every Windows runtime has an unlocked one
#else
  return ::fwrite_unlocked(bytes, 1, size, stream);
#endif
}

}  // namespace

StdoutPane::StdoutPane(std::FILE* stream, bool useBold, bool showControls)
    : stream_(stream), useBold_(useBold), showControls_(showControls) {}

void StdoutPane::AddLine(const std::string& line) {
  const bool bold = useBold_ && style_ == TextStyle::Bold;
  if (bold) Write(kBoldOn);
  if (showControls_) {
    Write(VisibleText(line));
  } else {
    Write(line);
  }
  if (bold) Write(kBoldOff);
  Write("\n");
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

#include "runner/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace korvane {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

bool TakesEscapes(std::FILE* stream) { return IsTerminal(stream); }

void WriteBytesAsTheyAre(std::FILE*) {}

int TerminalWidth(std::FILE* terminal) {
  winsize size{};
  if (::ioctl(::fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

std::size_t WriteUnlocked(const char* bytes, std::size_t size, std::FILE* stream) {
  return ::fwrite_unlocked(bytes, 1, size, stream);
}

}  // namespace korvane

#include "runner/terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace korvane {
namespace {

HANDLE ConsoleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(ConsoleOf(stream), &mode) != 0;
}

bool TakesEscapes(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(ConsoleOf(stream), &mode) != 0 &&
         ::SetConsoleMode(ConsoleOf(stream), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void WriteBytesAsTheyAre(std::FILE* stream) {
  std::fflush(stream);
  ::_setmode(::_fileno(stream), _O_BINARY);
}

int TerminalWidth(std::FILE* terminal) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(ConsoleOf(terminal), &info) &&
      info.srWindow.Right >= info.srWindow.Left) {
    return info.srWindow.Right - info.srWindow.Left + 1;
  }
  return 80;
}

// Not every Windows runtime has an unlocked fwrite.
std::size_t WriteUnlocked(const char* bytes, std::size_t size, std::FILE* stream) {
  return std::fwrite(bytes, 1, size, stream);
}

}  // namespace korvane

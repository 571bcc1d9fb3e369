#include "runner/terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace korvane {
namespace {

HANDLE ConsoleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

std::atomic<bool> stopAsked{false};

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI AskStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  const bool askedBefore = stopAsked.exchange(true);
  if (event == CTRL_CLOSE_EVENT) {
    // The system ends the program as soon as this returns (or after its grace period): waiting
    // here lets the run finish its file and end on its own.
    ::Sleep(INFINITE);
  }
  // A second Ctrl+C goes on to the default handling, which ends the program.
  return askedBefore ? FALSE : TRUE;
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

const std::atomic<bool>& StopOnInterrupt() {
  ::SetConsoleCtrlHandler(AskStop, TRUE);
  return stopAsked;
}

}  // namespace korvane

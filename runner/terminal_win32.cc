#include "runner/terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "runner/console_text.h"

namespace korvane {
namespace {

HANDLE ConsoleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

std::atomic<bool> stopAsked{false};

// Whether `stream` writes to a console. Standard output and error stay where they were sent, so
// their answers are kept: a report into a pipe would otherwise ask once for each of its lines.
bool WritesToConsole(std::FILE* stream) {
  if (stream == stdout) {
    static const bool console = IsTerminal(stdout);
    return console;
  }
  if (stream == stderr) {
    static const bool console = IsTerminal(stderr);
    return console;
  }
  return IsTerminal(stream);
}

// The code page the system was set up with. Not CP_ACP: the manifest makes this process's own
// code page UTF-8, while legacy names on disk are in the system's. Where that is UTF-8 too, or
// cannot be told, such names are read as Windows-1251, as the window reads them.
UINT LegacyCodePage() {
  static const UINT codePage = [] {
    DWORD number = 0;
    const bool told =
        ::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                         reinterpret_cast<LPWSTR>(&number), sizeof number / sizeof(wchar_t)) > 0;
    return told && number != 0 && number != CP_UTF8 ? static_cast<UINT>(number) : 1251u;
  }();
  return codePage;
}

// ConsoleText's reading of bytes that are not UTF-8: the system's ANSI code page.
void AppendAnsiText(std::string_view bytes, std::u16string& text) {
  const int size = static_cast<int>(bytes.size());
  const UINT codePage = LegacyCodePage();
  const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return;
  const std::size_t end = text.size();
  text.resize(end + static_cast<std::size_t>(length));
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(&text[end]),
                        length);
}

// Whether this process's console acts on escape sequences once asked to. Some consoles (Wine's)
// take the mode and still print the sequences as text, so a sequence is tried on a screen buffer
// of its own that is never shown: acted on, it leaves the cursor where it was.
bool ConsoleActsOnEscapes() {
  const HANDLE probe =
      ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  DWORD written = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const wchar_t reset[] = L"\x1b[0m";
  const bool acts = ::GetConsoleMode(probe, &mode) &&
                    ::SetConsoleMode(probe, mode | ENABLE_PROCESSED_OUTPUT |
                                                ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
                    ::WriteConsoleW(probe, reset, 4, &written, nullptr) &&
                    ::GetConsoleScreenBufferInfo(probe, &info) && info.dwCursorPosition.X == 0 &&
                    info.dwCursorPosition.Y == 0;
  ::CloseHandle(probe);
  return acts;
}

// Older consoles fail a write of much more than 64 KiB at once.
constexpr DWORD kConsoleChunk = 8192;

// Writes `bytes` to the console behind `stream` as ConsoleText gives them; false when the console
// refused them.
bool WriteToConsole(std::string_view bytes, std::FILE* stream) {
  // Anything the C runtime still holds goes first, so the text stays in order.
  std::fflush(stream);
  const HANDLE console = ConsoleOf(stream);
  const std::u16string text = ConsoleText(bytes, AppendAnsiText);
  const auto* at = reinterpret_cast<const wchar_t*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, kConsoleChunk));
    // A surrogate pair is not split between two writes.
    if (chunk < left && at[chunk - 1] >= 0xD800 && at[chunk - 1] <= 0xDBFF) --chunk;
    DWORD written = 0;
    if (!::WriteConsoleW(console, at, chunk, &written, nullptr) || written == 0) return false;
    at += written;
    left -= written;
  }
  return true;
}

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
  const HANDLE console = ConsoleOf(stream);
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) return false;
  static const bool acts = ConsoleActsOnEscapes();
  return acts && ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
                  ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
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
  if (!WritesToConsole(stream)) return std::fwrite(bytes, 1, size, stream);
  if (WriteToConsole({bytes, size}, stream)) return size;
  errno = EIO;
  return 0;
}

void WriteText(std::FILE* stream, std::string_view text) {
  WriteUnlocked(text.data(), text.size(), stream);
}

const std::atomic<bool>& StopOnInterrupt() {
  ::SetConsoleCtrlHandler(AskStop, TRUE);
  return stopAsked;
}

}  // namespace korvane

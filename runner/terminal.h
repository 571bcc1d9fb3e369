// What the runner asks of the console it writes to. The answers come from the system, so this
// unit has one version for POSIX systems (terminal_posix.cc) and one for Windows
// (terminal_win32.cc), chosen when the runner is linked.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace korvane {

// `stream` is a terminal that a person watches; on Windows a console, and not the NUL device,
// which the C runtime takes for a terminal too.
bool IsTerminal(std::FILE* stream);

// Escape sequences written to `stream` take effect. A Windows console prints them as text until
// it is asked to act on them, which this asks; a console that cannot be asked (older Windows)
// takes none, and then nothing may write any.
bool TakesEscapes(std::FILE* stream);

// From here on `stream` writes its bytes as they are: a patch must keep each line's own ending,
// and a text stream on Windows would turn every LF into CR LF.
void WriteBytesAsTheyAre(std::FILE* stream);

// The width of the terminal behind `terminal` in columns, 80 when the system does not say.
int TerminalWidth(std::FILE* terminal);

// Every byte the runner shows goes out through these two. To a pipe or a file the bytes go as they
// are. A Windows console gets them as UTF-16 through its own call, so that text shows right
// whatever the console's code page: UTF-8 as UTF-8, any other bytes (a name in Windows-1251) as
// the system's ANSI code page reads them (ConsoleText). Each call must hold whole characters.

// fwrite without the stream's lock where the C runtime has such a call: a report can run to
// millions of lines and only one thread writes the stream, so that lock is pure cost. Returns the
// number of bytes written; on failure less, with errno set.
std::size_t WriteUnlocked(const char* bytes, std::size_t size, std::FILE* stream);

// Writes `text` to `stream` as WriteUnlocked does, but under the stream's lock: for messages.
void WriteText(std::FILE* stream, std::string_view text);

// From here on the first Ctrl+C, SIGINT or SIGTERM (on Windows: Ctrl+C, Ctrl+Break or the closing
// of the console) asks for a stop instead of ending the program: it sets the flag returned, for
// RunOptions::Stop. The next one ends the program at once, as a terminal user expects of a second
// Ctrl+C. On POSIX systems a signal that the program was started with ignored stays ignored.
const std::atomic<bool>& StopOnInterrupt();

}  // namespace korvane

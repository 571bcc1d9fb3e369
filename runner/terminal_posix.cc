#include "runner/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace korvane {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

std::atomic<bool> stopAsked{false};

// Only what is safe in a signal handler: a lock-free store and sigaction.
extern "C" void AskStop(int) {
  stopAsked.store(true);
  struct sigaction fallBack {};
  fallBack.sa_handler = SIG_DFL;
  sigemptyset(&fallBack.sa_mask);
  for (const int signal : kStopSignals) ::sigaction(signal, &fallBack, nullptr);
}

}  // namespace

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

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

const std::atomic<bool>& StopOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = AskStop;
  sigemptyset(&action.sa_mask);
  // Reads and writes under way go on after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (const int signal : kStopSignals) {
    struct sigaction before {};
    ::sigaction(signal, &action, &before);
    // Started in the background with the signal ignored, the program leaves it so.
    if (before.sa_handler == SIG_IGN) ::sigaction(signal, &before, nullptr);
  }
  return stopAsked;
}

}  // namespace korvane

/*
 * Holds the process-wide state of a fuzz target: one static path that SetUpProcess fills and
 * ScratchFolder hands out, and a presenter that turns a fatal stop into Fail. The path is empty
 * until SetUpProcess has run, so that call comes first. Fail ends in abort, which skips atexit
 * handlers, so the folder of a crashed process stays on disk.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/fatal_stop.h"

namespace korvane::fuzz {
namespace {

std::filesystem::path& Scratch() {
  static std::filesystem::path folder;
  return folder;
}

// Memory-backed when the machine has it: a file rewritten thousands of times a second on a disk
// file system can wait on the disk at every close, which would slow the fuzzer down.
std::filesystem::path ScratchParent() {
  if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(Scratch(), ignored);
}

}  // namespace

void SetUpProcess(std::string_view targetName) {
  Scratch() = ScratchParent() /
              ("korvane-fuzz-" + std::string(targetName) + "-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier aborted process can have this very
  // name.
  std::filesystem::remove_all(Scratch());
  std::filesystem::create_directories(Scratch());
  // Registered after Scratch() has built its static path, so the handler runs before that path is
  // destroyed.
  std::atexit(RemoveScratch);
  SetFatalPresenter([](const std::string& message) { Fail("FatalStop: " + message); });
}

const std::filesystem::path& ScratchFolder() { return Scratch(); }

std::string Escape(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value == '\\') {
      text += "\\\\";
    } else if (value == '\n') {
      text += "\\n\n";
    } else if (value >= 0x20 && value < 0x7f) {
      text += byte;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", value);
      text += escaped;
    }
  }
  return text;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "\n==== korvane fuzz finding ====\n%s\n==============================\n",
               what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::vector<std::string_view> SplitWords(std::string_view text, char delimiter) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Runs one step past the last byte to close the final word. "a==b" cut at '=' gives [0,1) and
  // [3,4); the views point into `text`, which must outlive them.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == delimiter) {
      if (i > start) words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return words;
}

}  // namespace korvane::fuzz

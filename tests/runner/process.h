// Runs a program as a child process and captures what it writes: the end-to-end tests of
// korvane-run see exactly what a shell would.
#pragma once

#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace korvane {

struct ProcessSetup {
  std::map<std::string, std::string> setEnv;  // added to (or replacing in) this process's environment
  std::vector<std::string> unsetEnv;          // removed from it
  std::string stdoutPath;                     // when set, standard output goes to this file
  bool stdoutIsTerminal = false;              // standard output is a pseudo-terminal
  // Standard error is a pseudo-terminal: the same one as standard output's when that is one too
  // (everything then arrives in ProcessResult::out, in the order written), else one of its own.
  bool stderrIsTerminal = false;
  unsigned short terminalColumns = 80;        // the width the pseudo-terminals report
  rlim_t fileSizeLimit = RLIM_INFINITY;       // RLIMIT_FSIZE of the child, in bytes
  rlim_t memoryLimit = RLIM_INFINITY;         // RLIMIT_AS of the child, in bytes
  rlim_t openFilesLimit = RLIM_INFINITY;      // RLIMIT_NOFILE of the child; as it is when infinite
};

struct ProcessResult {
  int status = -1;  // the exit status; 128 + the signal number when a signal ended the child
  std::string out;  // standard output, unless it went to ProcessSetup::stdoutPath
  std::string err;
};

// Runs `program` with `arguments` (not including the program name) and standard input from
// /dev/null, waits for it to end and returns what it wrote.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessSetup& setup = {});

// The built korvane-run, found through KORVANE_BIN_DIR; empty when that is not set.
std::string RunnerPath();

// `text` with every "{ws}" replaced by `workspace`, for expected output that names the workspace.
std::string Expand(std::string text, const std::string& workspace);

// A FIFO at `path` whose reader holds back for 0.7 s before it reads everything: a run that writes
// more than a pipe holds into it stalls for longer than the progress line waits.
class SlowFifoReader {
 public:
  explicit SlowFifoReader(const std::string& path);
  ~SlowFifoReader();
  SlowFifoReader(const SlowFifoReader&) = delete;
  SlowFifoReader& operator=(const SlowFifoReader&) = delete;

  // Waits until the writer has closed the FIFO; returns all it wrote.
  const std::string& Finish();

 private:
  std::string read_;
  std::thread reader_;
};

}  // namespace korvane

/*
 * Starts a program with fork and execve and gathers its output through pipes or pseudo-terminals
 * until it ends. RunProcess prepares arguments, environment and descriptors in the parent, lets
 * the child redirect its streams and lower its limits, then drains the output before it waits for
 * the exit status. Failures in the parent throw, while the child can only report its own through
 * exit status 126 or 127. SlowFifoReader works apart from this, with a thread of its own that
 * reads a FIFO late.
 */
#include "tests/runner/process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/special_entries.h"

extern char** environ;

namespace korvane {
namespace {

// Inherited entries named in setEnv are dropped before the new ones are appended, so no name
// appears with both values. A name in both setEnv and unsetEnv ends up set.
std::vector<std::string> ChildEnvironment(const ProcessSetup& setup) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool dropped = setup.setEnv.count(name) > 0;
    for (const std::string& unset : setup.unsetEnv) dropped = dropped || unset == name;
    if (!dropped) entries.push_back(text);
  }
  for (const auto& [name, value] : setup.setEnv) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged until execve.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads errno, so it must directly follow the call it judges.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// In the child: makes `fd` standard stream `target`; exits at once on failure.
void Redirect(int fd, int target) {
  // dup2 leaves close-on-exec off on the copy, so the stream survives execve while the original
  // descriptor does not.
  if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(126);
}

// Reads both descriptors until each reports its end (EOF, or EIO from a terminal whose other
// side has closed).
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
  // Both streams are polled together: a child blocked on a full pipe would never end the other
  // stream.
  struct Source {
    int fd;
    std::string* text;
  };
  std::vector<Source> open;
  if (outFd >= 0) open.push_back({outFd, &out});
  if (errFd >= 0) open.push_back({errFd, &err});
  char buffer[4096];
  while (!open.empty()) {
    std::vector<pollfd> polled;
    for (const Source& source : open) polled.push_back({source.fd, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      Check(errno == EINTR, "poll");
      continue;
    }
    // Going backwards, an erase shifts only entries already handled, so polled[i] and open[i] keep
    // matching.
    for (std::size_t i = polled.size(); i-- > 0;) {
      // poll also reports hang-ups and errors unasked, so a closed stream still reaches the read
      // that finds its end.
      if (polled[i].revents == 0) continue;
      const ssize_t length = ::read(open[i].fd, buffer, sizeof buffer);
      if (length < 0 && errno == EINTR) continue;
      if (length <= 0) {
        ::close(open[i].fd);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      open[i].text->append(buffer, static_cast<std::size_t>(length));
    }
  }
}

// A pseudo-terminal `columns` wide: `master` is read by this process, `terminal` becomes the
// child's stream.
void OpenTerminal(unsigned short columns, int& master, int& terminal) {
  master = ::posix_openpt(O_RDWR | O_NOCTTY);
  Check(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0, "posix_openpt");
  Check(::fcntl(master, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
  // The terminal side is opened here, so the master never sees it closed before the child
  // holds it; the master then reads EIO once the child is gone.
  terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(terminal >= 0, "open terminal");
  termios mode{};
  // Raw mode, so the terminal passes "\n" through instead of turning it into "\r\n".
  Check(::tcgetattr(terminal, &mode) == 0, "tcgetattr");
  ::cfmakeraw(&mode);
  Check(::tcsetattr(terminal, TCSANOW, &mode) == 0, "tcsetattr");
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  Check(::ioctl(terminal, TIOCSWINSZ, &size) == 0, "TIOCSWINSZ");
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessSetup& setup) {
  std::vector<std::string> argvTexts{program};
  argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
  // Built before the fork, so the child need not allocate: another thread may hold the allocator's
  // lock at that moment.
  std::vector<char*> argv = NullTerminated(argvTexts);
  std::vector<std::string> envTexts = ChildEnvironment(setup);
  std::vector<char*> envp = NullTerminated(envTexts);

  // Standard output: a pseudo-terminal, a named file, or a pipe.
  int outRead = -1;
  int outWrite = -1;
  if (setup.stdoutIsTerminal) {
    OpenTerminal(setup.terminalColumns, outRead, outWrite);
  } else if (setup.stdoutPath.empty()) {
    int fds[2];
    Check(::pipe2(fds, O_CLOEXEC) == 0, "pipe");
    outRead = fds[0];
    outWrite = fds[1];
  }
  // Standard error: the terminal of standard output, a terminal of its own, or a pipe.
  int errFds[2] = {-1, -1};
  if (setup.stderrIsTerminal && setup.stdoutIsTerminal) {
    // errFds[0] stays -1, so Drain reads the shared terminal once, through outRead.
    errFds[1] = outWrite;
  } else if (setup.stderrIsTerminal) {
    OpenTerminal(setup.terminalColumns, errFds[0], errFds[1]);
  } else {
    Check(::pipe2(errFds, O_CLOEXEC) == 0, "pipe");
  }

  const pid_t child = ::fork();
  Check(child >= 0, "fork");
  if (child == 0) {
    Redirect(::open("/dev/null", O_RDONLY), STDIN_FILENO);
    if (!setup.stdoutPath.empty()) {
      Redirect(::open(setup.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    } else {
      Redirect(outWrite, STDOUT_FILENO);
    }
    Redirect(errFds[1], STDERR_FILENO);
    const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    const rlimit memory{setup.memoryLimit, setup.memoryLimit};
    if (::setrlimit(RLIMIT_AS, &memory) != 0) ::_exit(126);
    const rlimit openFiles{setup.openFilesLimit, setup.openFilesLimit};
    // An infinite value keeps the inherited limit, since Linux refuses to raise this one past a
    // system-wide ceiling.
    if (setup.openFilesLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_NOFILE, &openFiles) != 0) {
      ::_exit(126);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }

  // While this process holds a write end, the stream never reports its end and Drain would not
  // return.
  if (outWrite >= 0) ::close(outWrite);
  // With a shared terminal both names hold one descriptor, already closed above.
  if (errFds[1] != outWrite) ::close(errFds[1]);
  ProcessResult result;
  // Must come before waitpid: a child with more output than a pipe holds cannot exit until someone
  // reads it.
  Drain(outRead, errFds[0], result.out, result.err);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) Check(errno == EINTR, "waitpid");
  // An exit with 1 gives 1; an end by SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string RunnerPath() {
  const char* folder = std::getenv("KORVANE_BIN_DIR");
  return folder == nullptr ? "" : std::string(folder) + "/korvane-run";
}

std::string Expand(std::string text, const std::string& workspace) {
  for (std::size_t at = text.find("{ws}"); at != std::string::npos; at = text.find("{ws}", at)) {
    text.replace(at, 4, workspace);
    // Resumes after the inserted text, so a workspace path that itself contains "{ws}" is not
    // expanded again.
    at += workspace.size();
  }
  return text;
}

SlowFifoReader::SlowFifoReader(const std::string& path) {
  test::MakeFifo(path);
  // The open waits for a writer, so it happens in the thread; the FIFO exists before the
  // constructor returns.
  reader_ = std::thread([this, path] {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    char buffer[4096];
    for (ssize_t length; (length = ::read(fd, buffer, sizeof buffer)) > 0;) {
      read_.append(buffer, static_cast<std::size_t>(length));
    }
    ::close(fd);
  });
}

// Some writer must have opened the FIFO, or the join waits on the thread's open.
SlowFifoReader::~SlowFifoReader() {
  if (reader_.joinable()) reader_.join();
}

// The join makes read_ complete and free of concurrent writes; a second call returns the same
// text.
const std::string& SlowFifoReader::Finish() {
  if (reader_.joinable()) reader_.join();
  return read_;
}

}  // namespace korvane

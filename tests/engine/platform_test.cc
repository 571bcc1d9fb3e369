// What the platform layer promises the whole process: a write the system refuses fails as a
// write, with an error the program can report, instead of ending the process by a signal.
#include "engine/platform.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace korvane {
namespace {

// A write to a file past the file-size limit, as on a full quota.
int WritePastTheFileSizeLimit() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return -1;
  const rlimit none{0, RLIM_INFINITY};
  if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return -1;
  return ::write(::fileno(file), "x", 1) < 0 ? errno : 0;
}

// A write to a pipe nobody reads any more, as to a pager the user closed.
int WriteToAClosedPipe() {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  ::close(ends[0]);
  return ::write(ends[1], "x", 1) < 0 ? errno : 0;
}

TEST(IgnoreWriteSignals, AFailedWriteReturnsItsErrorInsteadOfEndingTheProcess) {
  const struct {
    const char* Name;
    int (*Write)();
    int Error;
  } cases[] = {{"file-size limit", &WritePastTheFileSizeLimit, EFBIG},
               {"closed pipe", &WriteToAClosedPipe, EPIPE}};
  for (const auto& c : cases) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      IgnoreWriteSignals();
      ::_exit(c.Write() == c.Error ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << c.Name << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << c.Name;
  }
}

}  // namespace
}  // namespace korvane

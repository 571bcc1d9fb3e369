#include "runner/progress.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/recording_listener.h"

namespace korvane {
namespace {

TEST(FormatProgressLine, FitsTheTerminal) {
  struct Case {
    std::int64_t done;
    std::int64_t total;
    std::string name;
    int width;
    std::string line;
  };
  const Case cases[] = {
      {3, 10, "a.txt", 80, "[######..............] 3/10 a.txt"},
      {0, 0, "", 80, "[....................] 0/0 "},
      {7, 7, "z", 80, "[####################] 7/7 z"},
      // 40 columns leave 39 for the line, 12 of them for the name.
      {1, 2, "a-very-long-file-name.txt", 40, "[##########..........] 1/2 a-very-lo..."},
      {1, 2, "exactly-12ch", 40, "[##########..........] 1/2 exactly-12ch"},
      // Too narrow for the bar.
      {1, 2, "a-very-long-file-name.txt", 20, "1/2 a-very-long-..."},
      // Cut between characters, never inside one.
      {1, 2, "файл-с-длинным-именем.txt", 20, "1/2 файл-с-длинн..."},
      // Controls and bidi controls are written out, and a wide character takes two columns.
      {1, 2, "a\nb\tc\x7f", 80, "[##########..........] 1/2 a\\x0ab\\x09c\\x7f"},
      {1, 2, "\x1b]0;title\x07\xe2\x80\xae.txt", 80,
       "[##########..........] 1/2 \\x1b]0;title\\x07\\u202e.txt"},
      {1, 2, "文件文件文件文件文件文件.txt", 40, "[##########..........] 1/2 文件文件..."},
      {1, 2, "文件文件文件文件文件文件.txt", 20, "1/2 文件文件文件..."},
      {1, 2, "name", 3, "1/"},
      // Files added to Input during the run: more done than listed fills the bar, no more.
      {12, 10, "late.txt", 80, "[####################] 12/10 late.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " in " + std::to_string(c.width));
    EXPECT_EQ(FormatProgressLine(c.done, c.total, c.name, c.width), c.line);
  }
}

// Every event reaches the report behind the progress line, the extensions' ones too: --explain
// hears of missed blocks through it whenever standard error is a terminal.
TEST(ProgressListener, PassesEveryCallOn) {
  test::RecordingListener inner;
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  {
    ProgressListener progress(inner, terminal, false, false);
    progress.RunStarted(2);
    progress.FileStarted(1, "f.txt");
    progress.BlockChecked("1", false);
    progress.BlockMissed("a\n", {"b"});
    progress.FileWritten();
    progress.FileFinished();
    progress.RunFinished(RunTotals{1, 2, 0, 1});
  }
  std::fclose(terminal);
  EXPECT_EQ(inner.Transcript(),
            "RunStarted\nFileStarted 1 f.txt\nBlockChecked 1 not found\nFileFinished\n"
            "RunFinished updated=1 files=2 found=0 total=1\n");
  EXPECT_EQ(inner.Deliveries(), "InputEntries 2\nBlockMissed in 2 bytes [a\n]: [b]\nFileWritten\n");
}

// A pseudo-terminal whose size the test changes, with standard error's end as a FILE.
class Terminal {
 public:
  Terminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) std::abort();
    const int side = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    termios mode{};
    ::tcgetattr(side, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(side, TCSANOW, &mode);
    stream_ = ::fdopen(side, "w");
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~Terminal() {
    std::fclose(stream_);
    ::close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::FILE* Stream() const { return stream_; }
  void Resize(unsigned short columns) const {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    ::ioctl(::fileno(stream_), TIOCSWINSZ, &size);
  }
  // What was written since the last call.
  std::string Written() const {
    std::string text;
    char buffer[4096];
    for (ssize_t length; (length = ::read(master_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(length));
    }
    return text;
  }

 private:
  int master_ = -1;
  std::FILE* stream_ = nullptr;
};

// Each redraw erases every row the line took before, even when a terminal made narrower has
// rewrapped it onto several, and fits the terminal's width at that moment.
TEST(ProgressListener, RedrawsForTheTerminalSizeOfTheMoment) {
  Terminal terminal;
  terminal.Resize(80);
  test::RecordingListener inner;
  ProgressListener progress(inner, terminal.Stream(), false, true);
  progress.RunStarted(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // past the quiet start
  progress.FileStarted(1, "文件文件文件文件文件文件.txt");
  EXPECT_EQ(terminal.Written(),
            "\r\x1b[J[....................] 0/2 文件文件文件文件文件文件.txt\r");
  terminal.Resize(20);
  progress.FileFinished();
  EXPECT_EQ(terminal.Written(), "\r\x1b[J1/2 文件文件文件...\r");
  progress.RunFinished({});
  EXPECT_EQ(terminal.Written(), "\r\x1b[J");
  EXPECT_EQ(inner.Transcript(),
            "RunStarted\nFileStarted 1 文件文件文件文件文件文件.txt\nFileFinished\n"
            "RunFinished updated=0 files=0 found=0 total=0\n");
}

// A stopped run takes the line away before the stopped line is written below the report.
TEST(ProgressListener, WipesTheLineWhenTheRunStops) {
  Terminal terminal;
  terminal.Resize(80);
  test::RecordingListener inner;
  ProgressListener progress(inner, terminal.Stream(), false, true);
  progress.RunStarted(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // past the quiet start
  progress.FileStarted(1, "f.txt");
  progress.FileFinished();
  EXPECT_NE(terminal.Written(), "");
  progress.RunStopped(1, 2);
  EXPECT_EQ(terminal.Written(), "\r\x1b[J");
  EXPECT_EQ(inner.Transcript(),
            "RunStarted\nFileStarted 1 f.txt\nFileFinished\nRunStopped done=1 of 2\n");
}

}  // namespace
}  // namespace korvane

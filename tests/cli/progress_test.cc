#include "cli/progress.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/recording_listener.h"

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
      {1, 2, "a\nb\tc\x7f", 80, "[##########..........] 1/2 a?b?c?"},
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
    ProgressListener progress(inner, terminal, false);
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

}  // namespace
}  // namespace korvane

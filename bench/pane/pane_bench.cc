// pane_bench: how fast the results pane takes a report of a million lines and how smoothly it
// scrolls through it afterwards, measured on the offscreen platform with the window's pane size.
//
//   pane_bench [--lines N] [--steps N] [--long N]
//
// Phases: the report's lines are appended as a run appends them (one AddLine per line, the style
// set before each bold line); Flush and the first paint follow, as when the run's handler returns
// to the event loop. Then N Page Down key presses and N jumps of the vertical bar, each painted at
// once, give the frame times. Last, a report whose one block id is N characters long (5,000,000
// unless --long says otherwise): the time to show it, to go to its line's end, and N jumps of the
// horizontal bar, each painted. Prints the figures; exits with 1 when the pane never paints.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include "report/results_pane.h"
#include "ui/results_memo.h"

namespace {

using korvane::ResultsMemo;
using korvane::TextStyle;

struct Line {
  bool Bold;
  std::string Text;
};

// A report shaped like a run's: a numbered file line, the outcome of each of its blocks, and a
// bold summary every so often; names and ids of varied length.
std::vector<Line> MakeReport(std::size_t count) {
  std::vector<Line> lines;
  lines.reserve(count);
  std::uint32_t random = 12345;
  const auto next = [&random] {
    random = random * 1103515245u + 12345u;
    return random >> 8;
  };
  for (std::size_t file = 1; lines.size() < count; ++file) {
    lines.push_back({false, std::to_string(file) + ". folder_" + std::to_string(next() % 50) +
                                "/report_" + std::to_string(file) + std::string(next() % 20, 'x') +
                                ".txt"});
    const std::uint32_t blocks = 4 + next() % 8;
    for (std::uint32_t block = 1; block <= blocks && lines.size() < count; ++block) {
      lines.push_back({false, "    " + std::to_string(next() % 5000) +
                                  (next() % 4 == 0 ? " - not" : " - found & replaced")});
    }
    if (file % 10 == 0 && lines.size() < count) {
      lines.push_back(
          {true, std::to_string(file) + " of " + std::to_string(file) + " files were updated"});
    }
  }
  return lines;
}

// Counts the paints the viewport has received.
class PaintCounter : public QObject {
 public:
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

double Milliseconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Processes events until the viewport has been painted once more; false after 30 s without.
bool WaitForPaint(const PaintCounter& counter) {
  const int before = counter.Paints;
  QElapsedTimer waited;
  waited.start();
  while (counter.Paints == before) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (waited.elapsed() > 30000) return false;
  }
  // The paint event is counted as it arrives; the pass that delivered it has drawn it.
  return true;
}

long ResidentKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == field) {
      long value = 0;
      status >> value;
      return value;
    }
  }
  return -1;
}

struct FrameTimes {
  double Median;
  double Worst;
};

FrameTimes Summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::size_t lineCount = 1'000'000;
  int steps = 200;
  std::size_t longId = 5'000'000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--lines") {
      lineCount = std::strtoul(argv[i + 1], nullptr, 10);
    } else if (option == "--steps") {
      steps = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--long") {
      longId = std::strtoul(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "pane_bench: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  QApplication application(argc, argv);

  const std::vector<Line> report = MakeReport(lineCount);
  ResultsMemo pane;
  pane.resize(491, 335);  // the pane's size in the window
  PaintCounter counter;
  pane.viewport()->installEventFilter(&counter);
  pane.AddLine("the help text the window opens with");
  pane.show();
  if (!WaitForPaint(counter)) {
    std::fprintf(stderr, "pane_bench: the pane was never painted\n");
    return 1;
  }
  const long rssBefore = ResidentKilobytes("VmRSS:");

  QElapsedTimer total;
  total.start();
  pane.Clear();
  for (const Line& line : report) {
    if (line.Bold) pane.SetStyle(TextStyle::Bold);
    pane.AddLine(line.Text);
    if (line.Bold) pane.SetStyle(TextStyle::Plain);
  }
  const double appended = Milliseconds(total);
  QElapsedTimer sinceEngineEnd;
  sinceEngineEnd.start();
  pane.Flush();
  if (!WaitForPaint(counter)) {
    std::fprintf(stderr, "pane_bench: the pane was never painted after the report\n");
    return 1;
  }
  const double shown = Milliseconds(total);
  const double afterEnd = Milliseconds(sinceEngineEnd);
  const long rssAfter = ResidentKilobytes("VmRSS:");

  // Page Down from the top, a paint after every key.
  pane.MoveToTop();
  pane.setFocus();
  QApplication::processEvents();
  std::vector<double> pageTimes;
  for (int step = 0; step < steps; ++step) {
    QElapsedTimer frame;
    frame.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&pane, &press);
    pane.viewport()->repaint();
    pageTimes.push_back(Milliseconds(frame));
  }
  // The vertical bar dragged to places all over the report, as a user hunting for a line does.
  QScrollBar* bar = pane.verticalScrollBar();
  std::uint32_t random = 777;
  std::vector<double> jumpTimes;
  for (int step = 0; step < steps; ++step) {
    random = random * 1103515245u + 12345u;
    QElapsedTimer frame;
    frame.start();
    bar->setValue(static_cast<int>((random >> 8) % static_cast<std::uint32_t>(bar->maximum() + 1)));
    pane.viewport()->repaint();
    jumpTimes.push_back(Milliseconds(frame));
  }
  const FrameTimes pages = Summarise(pageTimes);
  const FrameTimes jumps = Summarise(jumpTimes);

  // One very long block id among short lines: shown, its line's end reached, and the horizontal
  // bar dragged all over it.
  QElapsedTimer longShown;
  longShown.start();
  pane.Clear();
  pane.AddLine("1. a.txt");
  pane.AddLine("    " + std::string(longId, 'W') + " - not");
  for (int i = 2; i < 40; ++i) pane.AddLine("    " + std::to_string(i) + " - found & replaced");
  pane.MoveToTop();
  pane.viewport()->repaint();
  const double longFirstPaint = Milliseconds(longShown);
  QElapsedTimer toEnd;
  toEnd.start();
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&pane, &press);
  }
  pane.viewport()->repaint();
  const double longToEnd = Milliseconds(toEnd);
  QScrollBar* across = pane.horizontalScrollBar();
  std::vector<double> acrossTimes;
  for (int step = 0; step < steps; ++step) {
    random = random * 1103515245u + 12345u;
    QElapsedTimer frame;
    frame.start();
    across->setValue(
        static_cast<int>((random >> 8) % static_cast<std::uint32_t>(across->maximum() + 1)));
    pane.viewport()->repaint();
    acrossTimes.push_back(Milliseconds(frame));
  }
  const FrameTimes acrossFrames = Summarise(acrossTimes);

  std::printf("report lines                        %zu\n", report.size());
  std::printf("append (during the run)             %8.1f ms\n", appended);
  std::printf("Flush to first paint (after the run)%8.1f ms\n", afterEnd);
  std::printf("first AddLine to first paint        %8.1f ms   (target <= 2000)\n", shown);
  std::printf("memory held for the report          %8.1f MB\n",
              static_cast<double>(rssAfter - rssBefore) / 1024);
  std::printf(
      "Page Down frame, median / worst     %8.2f / %.2f ms   (%d frames, target well under 16)\n",
      pages.Median, pages.Worst, steps);
  std::printf("scroll bar jump, median / worst     %8.2f / %.2f ms   (%d frames)\n", jumps.Median,
              jumps.Worst, steps);
  std::printf("block id of %zu characters: shown   %8.1f ms, its end reached and painted %.1f ms\n",
              longId, longFirstPaint, longToEnd);
  std::printf("horizontal bar jump, median / worst %8.2f / %.2f ms   (%d frames)\n",
              acrossFrames.Median, acrossFrames.Worst, steps);
  std::printf("peak resident set                   %8.1f MB\n",
              static_cast<double>(ResidentKilobytes("VmHWM:")) / 1024);
  return 0;
}

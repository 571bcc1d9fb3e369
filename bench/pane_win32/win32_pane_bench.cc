// win32_pane_bench: how fast the Win32 results pane takes a report of a million lines and how
// smoothly it pages through it, in a window of the designed pane size.
//
//   win32_pane_bench [LINES] [STEPS]
//
// Phases as in bench/pane: the lines are appended one AddLine each (the style set before each bold
// line); Flush and the first paint follow, as when the run's handler returns to the message loop.
// Then STEPS Page Down presses, each painted at once, give the frame times.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "win32/pane_control.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Line {
  bool Bold;
  std::string Text;
};

// A report shaped like a run's: a numbered file line, the outcome of each of its blocks, and a
// bold summary every tenth file.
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

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 100;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  korvane::PaneControl::Register(instance);
  WNDCLASSW type{};
  type.lpfnWndProc = DefWindowProcW;
  type.hInstance = instance;
  type.lpszClassName = L"PaneBenchHost";
  RegisterClassW(&type);
  const HWND host = CreateWindowW(L"PaneBenchHost", L"pane bench", WS_OVERLAPPEDWINDOW, 0, 0, 600,
                                  450, nullptr, nullptr, instance, nullptr);
  korvane::PaneControl pane(host, 1, 96);
  SetWindowPos(pane.Handle(), nullptr, 8, 27, 491, 335, SWP_NOZORDER);
  ShowWindow(host, SW_SHOW);
  Pump();

  const std::vector<Line> report = MakeReport(count);
  const Clock::time_point start = Clock::now();
  for (const Line& line : report) {
    if (line.Bold) pane.SetStyle(korvane::TextStyle::Bold);
    pane.AddLine(line.Text);
    pane.SetStyle(korvane::TextStyle::Plain);
  }
  const double appended = MillisecondsSince(start);
  pane.Flush();
  RedrawWindow(pane.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const double shown = MillisecondsSince(start);
  Pump();

  pane.MoveToTop();
  SetFocus(pane.Handle());
  std::vector<double> frames;
  for (int step = 0; step < steps; ++step) {
    const Clock::time_point frame = Clock::now();
    SendMessageW(pane.Handle(), WM_KEYDOWN, VK_NEXT, 0);
    RedrawWindow(pane.Handle(), nullptr, nullptr, RDW_UPDATENOW);
    frames.push_back(MillisecondsSince(frame));
  }
  std::sort(frames.begin(), frames.end());
  std::printf("lines %zu: appended in %.0f ms, shown in %.0f ms\n", count, appended, shown);
  if (!frames.empty()) {
    std::printf("page down: median %.2f ms, worst %.2f ms over %d frames\n",
                frames[frames.size() / 2], frames.back(), steps);
  }
  std::printf("caret at line %td\n", pane.Model().Caret().Line);
  DestroyWindow(host);
  return 0;
}

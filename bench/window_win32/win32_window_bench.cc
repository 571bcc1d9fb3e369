// win32_window_bench: how long the window's thread goes without answering while a run goes on.
// It opens the real main window over the workspace it stands in (as korvane.exe does), clicks Run
// through the message loop, and probes the loop two ways until the run has ended:
// - a probe thread posts a time-stamped message to the window's thread every 5 ms, and the loop
//   notes how late each arrives: how long the thread was busy before it got to it;
// - a timer of the thread's own, every 10 ms, notes the gaps between its turns. Timers come last
//   in a Windows message queue, after posted messages, input and painting, so a long gap means
//   that keys, the pane's painting and the progress title all waited that long.
// The messages whose handling took longest show where such waits come from; the run's calls are
// shown inside NextMessage, between messages, and count towards the wait of the message after
// them.
//
//   win32_window_bench            (from the workspace's folder; prints the figures on stdout)
//
// The language box is disabled while a run goes on: its being enabled again after the click marks
// the run's end.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "win32/main_window.h"
#include "win32/message_boxes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kProbeMessage = WM_APP + 50;
constexpr auto kProbeInterval = std::chrono::milliseconds(5);
constexpr UINT kTimerMilliseconds = 10;
constexpr auto kLongestRun = std::chrono::minutes(10);

std::int64_t Now() { return Clock::now().time_since_epoch().count(); }

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// "median M ms, 99th percentile P ms, longest L ms" of figures in milliseconds.
void PrintSpread(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  const double p99 = figures[std::min(figures.size() - 1, figures.size() * 99 / 100)];
  std::printf("median %.1f ms, 99th percentile %.1f ms, longest %.1f ms",
              figures[figures.size() / 2], p99, figures.back());
}

// The window's language box: the one combo box on its panel.
HWND LanguageBoxOf(HWND window) {
  const HWND panel = FindWindowExW(window, nullptr, L"KorvanePanel", nullptr);
  return panel != nullptr ? FindWindowExW(panel, nullptr, L"ComboBox", nullptr) : nullptr;
}

// The messages the window handles during a run, by name; the window's own from WM_APP on.
void PrintMessageName(UINT message) {
  switch (message) {
    case WM_PAINT:
      std::printf("WM_PAINT");
      return;
    case WM_TIMER:
      std::printf("WM_TIMER");
      return;
    case WM_COMMAND:
      std::printf("WM_COMMAND");
      return;
    default:
      if (message >= WM_APP) {
        std::printf("WM_APP+%u", message - WM_APP);
      } else {
        std::printf("0x%04x", message);
      }
  }
}

}  // namespace

int main() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  korvane::Win32MessageBoxes boxes;
  korvane::MainWindow window(instance, boxes);
  boxes.SetOwner(window.Handle());
  window.Show(SW_SHOWNORMAL);
  const HWND languageBox = LanguageBoxOf(window.Handle());
  if (languageBox == nullptr) {
    std::puts("no language box in the window");
    return 1;
  }

  const DWORD windowThread = GetCurrentThreadId();
  std::atomic<bool> probing{true};
  std::thread probe([&] {
    while (probing.load()) {
      PostThreadMessageW(windowThread, kProbeMessage, 0, static_cast<LPARAM>(Now()));
      std::this_thread::sleep_for(kProbeInterval);
    }
  });

  const UINT_PTR timer = SetTimer(nullptr, 0, kTimerMilliseconds, nullptr);
  std::vector<double> timerGaps;
  Clock::time_point lastTimer = Clock::now();

  // Enter that no button takes comes as IDOK, which runs.
  PostMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  std::vector<double> delays;
  std::map<UINT, double> longestHandling;  // by message: where the waits come from
  bool started = false;
  bool ended = false;
  const Clock::time_point start = Clock::now();
  Clock::time_point end = start;
  MSG message;
  while (!ended && Clock::now() - start < kLongestRun && window.NextMessage(message)) {
    if (message.message == kProbeMessage && message.hwnd == nullptr) {
      if (started) delays.push_back(Milliseconds(Clock::duration(Now() - message.lParam)));
    } else if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == timer) {
      const Clock::time_point now = Clock::now();
      if (started) timerGaps.push_back(Milliseconds(now - lastTimer));
      lastTimer = now;
    } else {
      const Clock::time_point handling = Clock::now();
      if (!window.Translate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      double& longest = longestHandling[message.message];
      longest = std::max(longest, Milliseconds(Clock::now() - handling));
    }
    const bool running = IsWindowEnabled(languageBox) == FALSE;
    if (running) started = true;
    if (started && !running) {
      ended = true;
      end = Clock::now();
    }
  }
  probing.store(false);
  probe.join();
  KillTimer(nullptr, timer);
  timerGaps.push_back(Milliseconds(end - lastTimer));  // a timer that stopped coming counts too

  if (!ended || delays.empty()) {
    std::printf("the run did not %s\n", started ? "end" : "start");
    return 1;
  }
  std::printf("run of %.2f s: %zu probes every %lld ms, delay ", Milliseconds(end - start) / 1000,
              delays.size(), static_cast<long long>(kProbeInterval.count()));
  PrintSpread(delays);
  std::printf("\ntimer every %u ms: %zu turns, gap ", kTimerMilliseconds, timerGaps.size() - 1);
  PrintSpread(timerGaps);
  std::printf("\n");
  std::vector<std::pair<double, UINT>> slowest;
  for (const auto& [id, longest] : longestHandling) slowest.emplace_back(longest, id);
  std::sort(slowest.rbegin(), slowest.rend());
  slowest.resize(std::min<std::size_t>(slowest.size(), 4));
  std::printf("longest handling by message:");
  for (const auto& [longest, id] : slowest) {
    std::printf(" ");
    PrintMessageName(id);
    std::printf(" %.1f ms", longest);
  }
  std::printf("\n");
  return 0;
}

// window_bench: how long the Qt window's thread goes without handling an event while a long run
// goes on, which is what a user feels as a window that stops answering.
//
//   window_bench [--files N] [--blocks N] [--runs N]
//
// Makes a workspace of N small files (20,000 unless said otherwise) and a block list of B blocks
// (10) in a temporary folder, opens the main window on it and presses Run R times (3). While a run
// goes on, a probe thread posts a timestamped call to the window's thread every 5 ms; the delay
// until the call is made is how long the thread was busy before it got to it. Prints, for each
// run, its time, the probes, the longest and the 99th-percentile delay and how often the title
// changed. Exits with 1 when a run fails.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "ui/main_window.h"
#include "window/error_box.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Errors are counted and printed rather than shown: nobody is there to close a box.
class PrintingBoxes : public korvane::MessageBoxes {
 public:
  void ShowError(const std::string& text) override {
    std::fprintf(stderr, "error: %s\n", text.c_str());
    ++Errors;
  }
  void ShowMessage(const std::string& text) override { ShowError(text); }
  bool AskYesNo(const std::string&, std::string_view, std::string_view) override { return false; }

  int Errors = 0;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file holds a few lines, one of them the old text of one block in three files out of four.
void MakeWorkspace(const fs::path& folder, int files, int blocks) {
  for (const char* sub : {"Input", "Output", "Replacement"}) fs::create_directories(folder / sub);
  std::string items;
  std::string replacements;
  for (int block = 1; block <= blocks; ++block) {
    const std::string id = std::to_string(block);
    items += "UPDATE_BEGIN_" + id + "\nold " + id + "\nUPDATE_END_" + id + "\n";
    replacements += "UPDATE_BEGIN_" + id + "\nnew " + id + "\nUPDATE_END_" + id + "\n";
  }
  WriteFile(folder / "Replacement" / "ItemsToBeReplaced.txt", items);
  WriteFile(folder / "Replacement" / "Replacement.txt", replacements);
  for (int file = 0; file < files; ++file) {
    std::string text = "[section " + std::to_string(file) + "]\r\nkey=value\r\n";
    if (file % 4 != 0) text += "old " + std::to_string(1 + file % blocks) + "\r\n";
    text += "last=line\r\n";
    WriteFile(folder / "Input" / ("file" + std::to_string(file) + ".ini"), text);
  }
}

int Option(int argc, char** argv, const std::string& name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (argv[i] == name) return std::atoi(argv[i + 1]);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = Option(argc, argv, "--files", 20'000);
  const int blocks = Option(argc, argv, "--blocks", 10);
  const int runs = Option(argc, argv, "--runs", 3);
  int qtArguments = 1;
  QApplication application(qtArguments, argv);

  const fs::path workspace = fs::temp_directory_path() / ("korvane-window-bench-" +
                                                          std::to_string(QCoreApplication::applicationPid()));
  MakeWorkspace(workspace, files, blocks);
  PrintingBoxes boxes;
  korvane::TfKorvane window(boxes, korvane::WindowFiles{workspace.string(), {}});
  window.show();
  auto* run = window.findChild<QPushButton*>(QStringLiteral("bRunKorvane"));
  int titleChanges = 0;
  QObject::connect(&window, &QWidget::windowTitleChanged, [&titleChanges] { ++titleChanges; });

  std::printf("window_bench: %d files, %d blocks, platform %s\n", files, blocks,
              qPrintable(QGuiApplication::platformName()));
  std::printf("%-5s %10s %8s %12s %12s %8s\n", "run", "time ms", "probes", "longest ms",
              "p99 ms", "titles");
  for (int round = 1; round <= runs; ++round) {
    std::vector<double> delays;
    std::atomic<bool> probing{true};
    std::thread probe([&] {
      while (probing.load()) {
        const Clock::time_point posted = Clock::now();
        QMetaObject::invokeMethod(
            &window, [&delays, posted] { delays.push_back(Milliseconds(Clock::now() - posted)); },
            Qt::QueuedConnection);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    titleChanges = 0;
    const Clock::time_point start = Clock::now();
    run->click();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (!window.Behaviour().Running()) loop.quit();
    });
    check.start(10);
    loop.exec();
    const double elapsed = Milliseconds(Clock::now() - start);
    probing.store(false);
    probe.join();
    QCoreApplication::processEvents();  // the probes still queued

    std::sort(delays.begin(), delays.end());
    const double longest = delays.empty() ? 0 : delays.back();
    const double p99 = delays.empty() ? 0 : delays[delays.size() * 99 / 100];
    std::printf("%-5d %10.0f %8zu %12.1f %12.1f %8d\n", round, elapsed, delays.size(), longest,
                p99, titleChanges);
  }
  fs::remove_all(workspace);
  return boxes.Errors == 0 ? 0 : 1;
}

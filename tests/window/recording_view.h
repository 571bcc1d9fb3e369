// RecordingView: a WindowView without any toolkit that keeps what the behaviour did to it, in one
// log of events ("caption Run=&Run", "focus Pane", "flush", "error <text>" ...) so that tests see
// the order too, beside the current state of each control. The test's thread plays the window's
// thread; a run's wakes arrive from the run's thread and are answered by PumpRun.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/results_pane.h"
#include "tests/support/recording_pane.h"
#include "window/error_box.h"
#include "window/window_behaviour.h"
#include "window/window_view.h"

namespace korvane {

class RecordingView : public WindowView, public MessageBoxes {
 public:
  void SetCaption(Control control, std::string_view caption) override {
    Captions[control] = std::string(caption);
    Log.push_back("caption " + std::to_string(static_cast<int>(control)) + "=" +
                  std::string(caption));
  }
  void MoveLabel(Control label, int left) override { Lefts[label] = left; }
  void SetToolTip(Control control, std::string_view tip) override {
    ToolTips[control] = std::string(tip);
  }
  void SetPaneMenu(std::string_view copy, std::string_view selectAll) override {
    PaneMenu = {std::string(copy), std::string(selectAll)};
  }
  int LanguageItem() const override { return Item; }
  void SelectLanguageItem(int item) override {
    Item = item;
    Log.push_back("select " + std::to_string(item));
  }
  bool DetailsChecked() const override { return Checked; }
  void SetDetailsChecked(bool checked) override {
    Checked = checked;
    Log.push_back(checked ? "tick" : "untick");
  }
  void Focus(Control control) override {
    Focused = control;
    Log.push_back(FocusOf(control));
  }
  Control FocusedControl() const override { return Focused; }
  void SetEnabled(Control control, bool enabled) override {
    if (enabled) {
      Disabled.erase(control);
    } else {
      Disabled.insert(control);
    }
  }
  ResultsPane& Pane() override { return PaneLines; }
  void FlushPane() override { Log.push_back("flush"); }

  void PostRunWake() override {
    {
      const std::lock_guard lock(wakeMutex_);
      ++wakes_;
    }
    wakeArrived_.notify_one();
  }
  void SetTicking(bool ticking) override { Log.push_back(ticking ? "ticking" : "still"); }
  void SetBusy(bool busy) override {
    Busy = busy;
    Log.push_back(busy ? "busy" : "idle");
  }
  void ShowRunProgress(std::int64_t filesDone, std::int64_t filesTotal) override {
    Progress = {filesDone, filesTotal};
  }
  void CloseWindow() override { Log.push_back("close"); }

  void ShowError(const std::string& text) override {
    Errors.push_back(text);
    Log.push_back("error " + text);
  }
  void ShowMessage(const std::string& text) override { Log.push_back("message " + text); }
  bool AskYesNo(const std::string& question, std::string_view yes, std::string_view no) override {
    Log.push_back("ask " + question + " [" + std::string(yes) + "|" + std::string(no) + "]");
    if (WhileAsking) WhileAsking();
    return Answer;
  }

  // Answers each wake the run makes as a message loop would, until `behaviour` has no run left.
  // Fails the test when no wake comes for a long time.
  void PumpRun(WindowBehaviour& behaviour) {
    while (behaviour.Running()) {
      std::unique_lock lock(wakeMutex_);
      if (!wakeArrived_.wait_for(lock, std::chrono::seconds(30), [this] { return wakes_ > 0; })) {
        ADD_FAILURE() << "the run made no wake for 30 s";
        return;
      }
      --wakes_;
      lock.unlock();
      behaviour.RunCallsArrived();
    }
  }

  // The log entry of a focus move to `control`.
  static std::string FocusOf(Control control) {
    return "focus " + std::to_string(static_cast<int>(control));
  }

  std::map<Control, std::string> Captions;
  std::map<Control, int> Lefts;
  std::map<Control, std::string> ToolTips;
  std::pair<std::string, std::string> PaneMenu;  // copy, select all
  int Item = 0;  // the English item, as the box starts
  bool Checked = true;
  Control Focused = Control::Window;
  std::set<Control> Disabled;
  bool Busy = false;
  std::pair<std::int64_t, std::int64_t> Progress{-1, -1};  // done, total
  bool Answer = false;                                     // what AskYesNo answers
  std::function<void()> WhileAsking;                       // runs while the question is open
  test::RecordingPane PaneLines;
  std::vector<std::string> Errors;
  std::vector<std::string> Log;

 private:
  std::mutex wakeMutex_;
  std::condition_variable wakeArrived_;
  int wakes_ = 0;
};

}  // namespace korvane

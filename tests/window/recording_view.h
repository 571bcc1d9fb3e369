// RecordingView: a WindowView without any toolkit that keeps what the behaviour did to it, in one
// log of events ("caption Run=&Run", "focus Pane", "flush", "error <text>" ...) so that tests see
// the order too, beside the current state of each control.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "report/results_pane.h"
#include "tests/support/recording_pane.h"
#include "window/error_box.h"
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
    Log.push_back("focus " + std::to_string(static_cast<int>(control)));
  }
  ResultsPane& Pane() override { return PaneLines; }
  void FlushPane() override { Log.push_back("flush"); }

  void ShowError(const std::string& text) override {
    Errors.push_back(text);
    Log.push_back("error " + text);
  }
  void ShowMessage(const std::string& text) override { Log.push_back("message " + text); }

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
  test::RecordingPane PaneLines;
  std::vector<std::string> Errors;
  std::vector<std::string> Log;
};

}  // namespace korvane

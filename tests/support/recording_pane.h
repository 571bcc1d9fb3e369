// RecordingPane: a ResultsPane that keeps every appended line as text, "B|line" for a bold line
// and "P|line" for a plain one, so report tests compare whole transcripts.
#pragma once

#include <string>
#include <vector>

#include "report/results_pane.h"

namespace korvane::test {

class RecordingPane : public ResultsPane {
 public:
  void Clear() override { lines_.clear(); }
  void SetStyle(TextStyle style) override { style_ = style; }
  void AddLine(const std::string& line) override {
    lines_.push_back((style_ == TextStyle::Bold ? "B|" : "P|") + line);
  }
  void MoveToTop() override {}

  const std::vector<std::string>& Lines() const { return lines_; }
  TextStyle Style() const { return style_; }

 private:
  std::vector<std::string> lines_;
  TextStyle style_ = TextStyle::Plain;
};

}  // namespace korvane::test

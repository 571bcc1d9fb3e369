// PatchSafePane: the way of the report's lines to standard output while --diff prints a patch
// after them. Patch tools read a patch line by line and take whatever reads like a file header and
// hunks for one, so a report line that an LF in a file name broke in two could carry a diff of its
// own choosing; this pane writes each LF within a line as the two characters "\n" instead.
#pragma once

#include <string>

#include "report/results_pane.h"

namespace korvane {

class PatchSafePane : public ResultsPane {
 public:
  // Passes every call on to `pane`, which is not owned.
  explicit PatchSafePane(ResultsPane& pane) : pane_(pane) {}

  void Clear() override { pane_.Clear(); }
  void SetStyle(TextStyle style) override { pane_.SetStyle(style); }
  void AddLine(const std::string& line) override;
  void MoveToTop() override { pane_.MoveToTop(); }

 private:
  ResultsPane& pane_;
};

}  // namespace korvane

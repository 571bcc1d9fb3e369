// StdoutPane: the results pane of the headless runner. Standard output receives every line
// followed by "\n"; a text stream has no caret and nothing to clear, so Clear and MoveToTop do
// nothing.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "report/results_pane.h"

namespace korvane {

class StdoutPane : public ResultsPane {
 public:
  // `stream` is standard output (tests pass another stream) and is not owned. With `useBold`,
  // bold lines are wrapped in the ANSI bold codes. With `showControls` (standard output is a
  // terminal), every line is written as VisibleText shows it, so that no name or id in it can
  // act on the terminal; without, lines are written byte for byte.
  StdoutPane(std::FILE* stream, bool useBold, bool showControls = false);

  void Clear() override {}
  void SetStyle(TextStyle style) override { style_ = style; }
  void AddLine(const std::string& line) override;
  void MoveToTop() override {}

  // Writes `bytes` as they are, in no style and with no line break added: for a document that
  // goes out in pieces.
  void Write(std::string_view bytes);

  // Flushes the stream. Throws FileError "Cannot write to standard output. <reason>" when any
  // line could not be written, so a lost report does not pass for a complete one.
  void Finish();

 private:
  std::FILE* stream_;
  const bool useBold_;
  const bool showControls_;
  TextStyle style_ = TextStyle::Plain;
  std::string line_;  // the line being written, kept for its memory
  int firstError_ = 0;  // errno of the first failed write
};

// Whether bold lines get escape codes: only on a terminal, and not when NO_COLOR is set to a
// non-empty value (the common convention for turning colour off).
bool WantsBold(bool isTerminal, const char* noColor);

}  // namespace korvane

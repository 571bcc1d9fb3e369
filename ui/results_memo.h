// ResultsMemo: the results pane on screen. A read-only plain-text control holding one line per
// appended line, each wholly bold or plain, never wrapped, in a pane of any length. The window owns
// it as reMemo and hands it to the help text and the run report as their ResultsPane.
#pragma once

#include <string>
#include <vector>

#include <QPlainTextEdit>
#include <QString>

#include "report/results_pane.h"

namespace korvane {

class ResultsMemo : public QPlainTextEdit, public ResultsPane {
  Q_OBJECT

 public:
  explicit ResultsMemo(QWidget* parent = nullptr);

  void Clear() override;
  void SetStyle(TextStyle style) override;
  // The bytes are shown as BytesToText reads them. A character that would start a new line in the
  // control (a line or paragraph separator) is shown as U+FFFD, so one call is one pane line.
  void AddLine(const std::string& line) override;
  void MoveToTop() override;

  // Appended lines are gathered and laid into the document in a few large inserts: this does it,
  // leaving the caret after the last line and in view. The window calls it when a handler ends;
  // should nobody, it happens by itself once control returns to the event loop.
  void Flush();

 protected:
  // Enter belongs to the pane, as in any multi-line text control: it never reaches the window's
  // default button. It changes nothing, the pane being read-only.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct PendingRun {
    TextStyle Style;
    QString Text;  // whole lines, each ended by "\n"
  };

  TextStyle style_ = TextStyle::Plain;
  std::vector<PendingRun> pending_;
  bool flushPosted_ = false;
};

}  // namespace korvane

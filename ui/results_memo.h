// ResultsMemo: the results pane on screen. A read-only text control of our own that holds one line
// per appended line, each wholly bold or plain, never wrapped, and draws only the lines in view, so
// a report of a million lines is shown at once and scrolls as lightly as a short one. The window
// owns it as reMemo and hands it to the help text and the run report as their ResultsPane.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QTextLine>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pane/pane_model.h"
#include "pane/pane_scroll.h"
#include "report/results_pane.h"

namespace korvane {

class ShownLine;

class ResultsMemo : public QAbstractScrollArea, public ResultsPane, private PaneLayout {
  Q_OBJECT

 public:
  explicit ResultsMemo(QWidget* parent = nullptr);
  ~ResultsMemo() override;

  void Clear() override;
  void SetStyle(TextStyle style) override;
  // The bytes are shown as BytesToText reads them. A character that would start a new line in a
  // text control (a line break, a line or paragraph separator) is shown as U+FFFD. The line is
  // stored at once; the scroll bars and the view follow at the next Flush.
  void AddLine(const std::string& line) override;
  void MoveToTop() override;

  // Brings the scroll bars up to the lines appended since the last call and, when the caret
  // followed them from the end in view, scrolls it into view (see PaneModel::AddLine and
  // PaneScroll::Shows). The window calls it when a handler ends; should nobody, it happens by
  // itself once control returns to the event loop.
  void Flush();
  // The working-in-the-background pointer over the text while a run goes on, else the I-beam.
  void SetBusy(bool busy);

  // The lines appended since the last Clear, not counting the empty line after the last break.
  qsizetype LineCount() const { return model_.LineCount(); }
  // Line `line` (0 <= line <= LineCount()) as shown; the empty line after the last break for
  // LineCount().
  QString LineText(qsizetype line) const;
  bool IsBold(qsizetype line) const;
  const PaneModel& Model() const { return model_; }

  // The caret is one end of the selection; nothing is selected when the other end is the same.
  TextPosition Caret() const { return model_.Caret(); }
  TextPosition Anchor() const { return model_.Anchor(); }
  bool HasSelection() const { return model_.HasSelection(); }
  // Selects from `anchor` to `caret` (both clamped into the text) and brings the caret into view.
  void SetSelection(TextPosition anchor, TextPosition caret);
  // The selected text with "\n" between lines; a selection that runs past the end of a line takes
  // its line break too.
  QString SelectedText() const;
  void SelectAll();
  // Puts the selected text on the clipboard; with nothing selected the clipboard is left alone.
  void Copy() const;
  // The entries of the context menu, "&" before an accelerator letter; English at first.
  void SetMenuTexts(const QString& copy, const QString& selectAll);
  // The position a click at `point` (in viewport coordinates) puts the caret at.
  TextPosition PositionAt(QPointF point) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // Enter belongs to the pane, as in any multi-line text control: it never reaches the window's
  // default button. It changes nothing, the pane being read-only. Keys the pane has no use for
  // go on to the parent.
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  class WidthEstimate;

  qsizetype LineLength(qsizetype line) const { return model_.LineLength(line); }
  QStringView LineView(qsizetype line) const;
  // The line laid out in its font, kept for the lines lately shown; for a line too long to lay
  // out whole, the stretch of it around `column`, or at `x` pixels from its start. The reference
  // holds until the next call.
  const ShownLine& ShownAt(qsizetype line, qsizetype column) const;
  const ShownLine& ShownAtX(qsizetype line, qreal x) const;
  qsizetype ColumnAtX(qsizetype line, qreal x, QTextLine::CursorPosition position) const;
  // For a long line: pixels from its start to every kStretch-th column, as estimated.
  const std::vector<qreal>& StretchStarts(qsizetype line) const;
  // The horizontal scroll position in pixels; the bar counts in units of horizontalUnit_.
  qreal HorizontalOffset() const;
  void SetHorizontalOffset(qreal pixels);
  int FullyVisibleLines() const;
  qreal CaretX() const;  // from the left edge of the text, in pixels

  void ReadFontMetrics();
  // Sets both scroll bars' ranges from the lines held and the widest line known.
  void UpdateScrollBars();
  // Widens the horizontal range if `line`, laid out, turns out wider than estimated; `shown` is
  // the line, or a stretch of it, laid out (only its last stretch tells its width).
  void NoteExactWidth(qsizetype line, const ShownLine& shown);
  void EnsureCaretVisible();
  void MoveCaret(CaretMotion motion, bool extend);
  // Brings the caret into view and shows the selection as the model now holds it.
  void AfterSelectionChange();
  void SelectWordAt(QPointF point);
  void DragTo(QPointF point);
  void RestartCaretBlink();
  struct KeyMotion {
    CaretMotion Does;
    bool Extend;  // the selection is extended, rather than started afresh at the caret
  };
  // The caret motion a key stands for, if any.
  static std::optional<KeyMotion> MotionOf(const QKeyEvent& event);
  // Whether the pane acts on the key itself.
  static bool TakesKey(const QKeyEvent& event);

  // PaneLayout, from the lines as laid out.
  double XOf(TextPosition position) const override;
  std::ptrdiff_t ColumnAt(std::ptrdiff_t line, double x) const override;
  std::ptrdiff_t NextColumn(std::ptrdiff_t line, std::ptrdiff_t column, bool word) const override;
  std::ptrdiff_t PreviousColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                bool word) const override;
  std::ptrdiff_t PageLines() const override { return FullyVisibleLines(); }

  PaneModel model_;

  QFont boldFont_;
  int lineHeight_ = 1;
  int ascent_ = 0;
  std::unique_ptr<WidthEstimate> widths_;
  // The widest line's width as far as known (never less than any line shown) and the rules of
  // the scroll ranges and the caret's visibility.
  PaneScroll scroll_;

  qreal horizontalUnit_ = 1;  // pixels per unit of the horizontal bar, more only for huge lines

  mutable std::unordered_map<qsizetype, std::unique_ptr<ShownLine>> layouts_;
  mutable std::unordered_map<qsizetype, std::vector<qreal>> stretchStarts_;

  bool linesAdded_ = false;
  bool followEnd_ = false;  // the lines added since the last Flush scroll the view along
  bool flushPosted_ = false;
  bool caretShown_ = true;
  bool selectingByMouse_ = false;
  QPointF dragPoint_;
  QBasicTimer caretBlink_;
  QBasicTimer autoScroll_;
  QElapsedTimer sinceDoubleClick_;
  QPointF doubleClickPoint_;
  QString copyText_ = QStringLiteral("&Copy");
  QString selectAllText_ = QStringLiteral("Select All");
};

}  // namespace korvane

#include "ui/results_memo_accessible.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <QAccessibleWidget>

#include "ui/results_memo.h"

namespace korvane {
namespace {

// The pane's text as one run of characters: its lines joined by "\n", as Copy joins them.
// Offsets count UTF-16 code units from the start of the first line.
class AccessibleResultsMemo : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleResultsMemo(ResultsMemo* pane)
      : QAccessibleWidget(pane, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return text(0, characterCount());
    return QAccessibleWidget::text(kind);
  }

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Pane().HasSelection()) return;
    const int caret = OffsetOf(Pane().Caret());
    const int anchor = OffsetOf(Pane().Anchor());
    *startOffset = std::min(caret, anchor);
    *endOffset = std::max(caret, anchor);
  }
  int selectionCount() const override { return Pane().HasSelection() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int) override { Pane().SetSelection(Pane().Caret(), Pane().Caret()); }
  void setSelection(int, int startOffset, int endOffset) override {
    Pane().SetSelection(PositionOf(startOffset), PositionOf(endOffset));
  }
  int cursorPosition() const override { return OffsetOf(Pane().Caret()); }
  void setCursorPosition(int position) override {
    Pane().SetSelection(PositionOf(position), PositionOf(position));
  }
  QString text(int startOffset, int endOffset) const override {
    const TextPosition start = PositionOf(startOffset);
    const TextPosition end = PositionOf(endOffset);
    QString text;
    for (qsizetype line = start.Line; line <= end.Line; ++line) {
      const QString whole = Pane().LineText(line);
      const qsizetype from = line == start.Line ? start.Column : 0;
      const qsizetype to = line == end.Line ? end.Column : whole.size();
      text += whole.mid(from, to - from);
      if (line != end.Line) text += QLatin1Char('\n');
    }
    return text;
  }
  int characterCount() const override { return LineStart(Pane().LineCount()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inPane = Pane().viewport()->mapFromGlobal(point);
    return OffsetOf(Pane().PositionAt(inPane));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    setSelection(0, startIndex, endIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

 private:
  ResultsMemo& Pane() const { return *static_cast<ResultsMemo*>(widget()); }

  // Where line `line` starts; lines are only ever appended or all cleared, so the starts known
  // stay right until the pane holds fewer lines than they cover.
  int LineStart(qsizetype line) const {
    if (static_cast<qsizetype>(starts_.size()) > Pane().LineCount() + 1) starts_.clear();
    if (starts_.empty()) starts_.push_back(0);
    while (static_cast<qsizetype>(starts_.size()) <= line) {
      const qsizetype known = static_cast<qsizetype>(starts_.size()) - 1;
      starts_.push_back(starts_.back() + static_cast<int>(Pane().LineText(known).size()) + 1);
    }
    return starts_[static_cast<std::size_t>(line)];
  }
  int OffsetOf(TextPosition position) const {
    return LineStart(position.Line) + static_cast<int>(position.Column);
  }
  TextPosition PositionOf(int offset) const {
    const qsizetype lines = Pane().LineCount();
    offset = std::clamp(offset, 0, characterCount());
    LineStart(lines);
    const auto after = std::upper_bound(starts_.begin(), starts_.begin() + lines + 1, offset);
    const qsizetype line = (after - starts_.begin()) - 1;
    return {line, offset - starts_[static_cast<std::size_t>(line)]};
  }

  mutable std::vector<int> starts_;
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("korvane::ResultsMemo")) {
    if (auto* pane = qobject_cast<ResultsMemo*>(object)) return new AccessibleResultsMemo(pane);
  }
  return nullptr;
}

}  // namespace

void InstallResultsMemoAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(MakeAccessible); });
}

}  // namespace korvane

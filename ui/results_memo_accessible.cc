/*
 * Lets assistive technology read and select the results pane's text through Qt's accessibility
 * framework. Qt asks the installed factory for an adapter, which translates between integer
 * offsets into one run of text and the pane's line-and-column positions. The adapter keeps no text
 * or selection itself: queries build PaneTextOffsets over the pane's current model, and selection
 * changes go through ResultsMemo::SetSelection, which also brings the caret into view.
 */
#include "ui/results_memo_accessible.h"

#include <algorithm>
#include <mutex>

#include <QAccessibleWidget>

#include "pane/pane_text_offsets.h"
#include "ui/results_memo.h"

namespace korvane {
namespace {

// The pane's text as one run of characters, every line followed by "\n", as PaneTextOffsets
// reads it for every view.
class AccessibleResultsMemo : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleResultsMemo(ResultsMemo* pane)
      : QAccessibleWidget(pane, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Convert before returning as void*: the text interface is a second base class, with its own
    // address inside the object.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // The EditableText role alone would suggest that the text can be changed.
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
    // Only index 0 exists; otherwise both offsets stay 0.
    if (selectionIndex != 0 || !Pane().HasSelection()) return;
    // The caret may precede the anchor: caret 3 and anchor 8 are reported as 3 to 8.
    const int caret = OffsetOf(Pane().Caret());
    const int anchor = OffsetOf(Pane().Anchor());
    *startOffset = std::min(caret, anchor);
    *endOffset = std::max(caret, anchor);
  }
  int selectionCount() const override { return Pane().HasSelection() ? 1 : 0; }
  // The pane holds a single selection, so adding one replaces it.
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int) override { Pane().SetSelection(Pane().Caret(), Pane().Caret()); }
  void setSelection(int, int startOffset, int endOffset) override {
    // The start becomes the anchor and the end the caret.
    Pane().SetSelection(Offsets().PositionOf(startOffset), Offsets().PositionOf(endOffset));
  }
  int cursorPosition() const override { return OffsetOf(Pane().Caret()); }
  void setCursorPosition(int position) override {
    const TextPosition at = Offsets().PositionOf(position);
    Pane().SetSelection(at, at);
  }
  QString text(int startOffset, int endOffset) const override {
    return QString::fromStdU16String(Offsets().Text({startOffset, endOffset}));
  }
  int characterCount() const override { return static_cast<int>(Offsets().Length()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint& point) const override {
    // Qt passes screen coordinates, while PositionAt expects viewport ones.
    const QPoint inPane = Pane().viewport()->mapFromGlobal(point);
    return OffsetOf(Pane().PositionAt(inPane));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    setSelection(0, startIndex, endIndex);
  }
  // Each line is wholly bold or plain: the attributes hold over the run of lines of its weight.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const OffsetSpan run = Offsets().Enclosing(offset, TextUnit::Format);
    *startOffset = static_cast<int>(run.Begin);
    *endOffset = static_cast<int>(run.End);
    return Offsets().BoldOf(run).value_or(false) ? QStringLiteral("font-weight:bold;") : QString();
  }

 private:
  // The cast holds because the constructor accepts nothing but a ResultsMemo.
  ResultsMemo& Pane() const { return *static_cast<ResultsMemo*>(widget()); }
  PaneTextOffsets Offsets() const { return PaneTextOffsets(Pane().Model()); }
  int OffsetOf(TextPosition position) const {
    return static_cast<int>(Offsets().OffsetOf(position));
  }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
  // The name includes the namespace, as in the class's meta-object, and must follow any renaming.
  if (className == QLatin1String("korvane::ResultsMemo")) {
    if (auto* pane = qobject_cast<ResultsMemo*>(object)) return new AccessibleResultsMemo(pane);
  }
  // Null lets Qt try other factories.
  return nullptr;
}

}  // namespace

void InstallResultsMemoAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(MakeAccessible); });
}

}  // namespace korvane

#include "ui/results_memo.h"

#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>

#include "ui/appearance.h"
#include "ui/byte_text.h"

namespace korvane {
namespace {

// Characters on which QTextCursor::insertText starts a new block or the layout a new line.
bool BreaksLine(QChar c) {
  switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    case 0xFDD0:  // Qt's frame markers
    case 0xFDD1:
      return true;
    default:
      return false;
  }
}

QTextCharFormat FormatOf(TextStyle style) {
  QTextCharFormat format;
  format.setFontWeight(style == TextStyle::Bold ? QFont::Bold : QFont::Normal);
  return format;
}

}  // namespace

ResultsMemo::ResultsMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A bar with nothing to scroll stays in place but is shown disabled.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    bar->setEnabled(bar->maximum() > bar->minimum());
    connect(bar, &QScrollBar::rangeChanged, bar,
            [bar](int minimum, int maximum) { bar->setEnabled(maximum > minimum); });
  }
  setFont(DesignFont());

  QPalette colours = palette();
  colours.setColor(QPalette::Base, MenuColour());
  colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
  // The selection stays as visible when the pane loses the focus as while it has it.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  }
  setPalette(colours);
}

void ResultsMemo::Clear() {
  pending_.clear();
  clear();
}

void ResultsMemo::SetStyle(TextStyle style) { style_ = style; }

void ResultsMemo::AddLine(const std::string& line) {
  QString text = BytesToText(line);
  for (QChar& c : text) {
    if (BreaksLine(c)) c = QChar::ReplacementCharacter;
  }
  text += u'\n';
  if (pending_.empty() || pending_.back().Style != style_) {
    pending_.push_back({style_, std::move(text)});
  } else {
    pending_.back().Text += text;
  }
  if (!flushPosted_) {
    flushPosted_ = true;
    QMetaObject::invokeMethod(this, &ResultsMemo::Flush, Qt::QueuedConnection);
  }
}

void ResultsMemo::MoveToTop() {
  Flush();
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::Start);
  setTextCursor(cursor);
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void ResultsMemo::Flush() {
  flushPosted_ = false;
  if (pending_.empty()) return;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  for (const PendingRun& run : pending_) cursor.insertText(run.Text, FormatOf(run.Style));
  cursor.endEditBlock();
  pending_.clear();
  setTextCursor(cursor);
  ensureCursorVisible();
}

void ResultsMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace korvane

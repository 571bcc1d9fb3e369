// The results pane on screen: byte display, bold lines, length, scrolling, selection and copy, and
// the control's keys.
#include "ui/results_memo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "ui/appearance.h"
#include "ui/byte_text.h"
#include "ui/message_boxes.h"
#include "ui_test_support.h"

namespace korvane {
namespace {

// Where the pane's text starts inside the viewport, from its left and top edges.
constexpr int kTextInset = 4;

// The middle of the line's height at the boundary before `column` of `line` (given as a point:
// x the column, y the line), measured with the font the line is drawn in.
QPoint PointOf(const ResultsMemo& pane, QPoint at) {
  QFont font = pane.font();
  font.setBold(pane.IsBold(at.y()));
  const QFontMetricsF metrics(font);
  const int lineHeight = QFontMetrics(pane.font()).lineSpacing();
  const qreal x = kTextInset + metrics.horizontalAdvance(pane.LineText(at.y()).left(at.x()));
  return QPoint(qRound(x), kTextInset + at.y() * lineHeight + lineHeight / 2);
}

// Shows the pane as a window of its own, at `size` unless that is empty, and waits until it is
// active; false if it never is.
bool Shown(ResultsMemo& pane, QSize size = {}) {
  if (!size.isEmpty()) pane.resize(size);
  pane.show();
  return QTest::qWaitForWindowActive(&pane);
}

// A parent that notes the key presses its child let through.
class KeyWitness : public QWidget {
 public:
  int Presses = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++Presses; }
};

}  // namespace

class ResultsMemoTest : public QObject {
  Q_OBJECT

 private slots:
  void boldLastsForOneBilingualLine() {
    ResultsMemo pane;
    pane.SetStyle(TextStyle::Bold);
    pane.AddBilingual({"Fully updated files:", ""}, "RU");
    pane.AddBilingual({"", "---"}, "EN");
    pane.SetStyle(TextStyle::Bold);
    pane.AddBilingual({"dropped", "dropped"}, "en");
    pane.AddLine("after an unknown language");
    pane.AddLine("");
    pane.Flush();
    QCOMPARE(PaneTranscript(pane),
             Lines({"<b>Fully updated files:</b>", "---", "after an unknown language", "", ""}));
  }

  void addLineKeepsTheStyleItWasGiven() {
    ResultsMemo pane;
    pane.SetStyle(TextStyle::Bold);
    pane.AddLine("one");
    pane.AddLine("two");
    pane.SetStyle(TextStyle::Plain);
    pane.AddLine("three");
    pane.Flush();
    QCOMPARE(PaneTranscript(pane), Lines({"<b>one</b>", "<b>two</b>", "three", ""}));
    QCOMPARE(pane.Caret(), (TextPosition{3, 0}));
    QVERIFY(!pane.HasSelection());
  }

  void lineIsShownAsItsCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("    12 - found & replaced")
                           << QStringLiteral("    12 - found & replaced");
    QTest::newRow("a bad byte as its Windows-1251 character beside UTF-8")
        << QByteArray("1. \xcf\xf0\xe8\xec\xe5\xf0 \xb9 Счет.txt")
        << QStringLiteral(u"1. Пример № Счет.txt");
    QTest::newRow("line breaks inside the bytes")
        << QByteArray("a\rb\nc\r\n") << QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFD\uFFFD");
  }

  void lineIsShownAsItsCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    ResultsMemo pane;
    pane.AddLine(bytes.toStdString());
    QCOMPARE(PaneTranscript(pane), QStringList({shown, QString()}));
  }

  // A name or block id holding a line or paragraph separator must not split its pane line, or
  // every later line of the report would be off by one.
  void separatorCharactersInALineStayInThatLine() {
    ResultsMemo pane;
    pane.AddLine(
        "a\xe2\x80\xa8"
        "b\xe2\x80\xa9"
        "c\xef\xb7\x90");
    pane.AddLine("next");
    pane.Flush();
    QCOMPARE(PaneTranscript(pane), QStringList({QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFD"),
                                                QStringLiteral("next"), QString()}));
  }

  void theViewFollowsAppendedLinesWithoutAnExplicitFlush() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(200, 100)));
    for (int i = 0; i < 100; ++i) pane.AddLine("late");
    QTRY_VERIFY(pane.verticalScrollBar()->maximum() > 0);
    QCOMPARE(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
  }

  void clearEmptiesThePane() {
    ResultsMemo pane;
    pane.resize(200, 100);
    for (int i = 0; i < 100; ++i) pane.AddLine(std::string(100, 'x'));
    pane.Flush();
    pane.AddLine("not yet in view");
    pane.Clear();
    QCOMPARE(PaneTranscript(pane), QStringList{QString()});
    QCOMPARE(pane.Caret(), TextPosition{});
    QCOMPARE(pane.verticalScrollBar()->maximum(), 0);
    QCOMPARE(pane.horizontalScrollBar()->maximum(), 0);
  }

  // The control this replaces held 64K characters by default, which cut long reports short.
  void aReportPastSixtyFourKilobytesIsShownWhole() {
    ResultsMemo pane;
    const std::string line(99, 'x');
    for (int i = 0; i < 2000; ++i) pane.AddLine(line);
    pane.Flush();
    QCOMPARE(pane.LineCount(), 2000);
    QCOMPARE(pane.LineText(1999), QString::fromStdString(line));
  }

  void moveToTopShowsTheFirstLineAndColumn() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(200, 100)));
    for (int i = 0; i < 300; ++i) pane.AddLine(std::to_string(i) + std::string(300, '-') + "end");
    pane.Flush();
    QVERIFY(pane.verticalScrollBar()->value() > 0);
    QVERIFY(pane.horizontalScrollBar()->value() == 0);  // the last, empty line is in view
    pane.horizontalScrollBar()->setValue(pane.horizontalScrollBar()->maximum());
    pane.SelectAll();
    pane.MoveToTop();
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    QCOMPARE(pane.horizontalScrollBar()->value(), 0);
    QCOMPARE(pane.Caret(), TextPosition{});
    QVERIFY(!pane.HasSelection());
    QCOMPARE(pane.PositionAt(QPointF(1, 1)), TextPosition{});
  }

  void scrollBarsAreAlwaysShownAndDisabledWhenIdle() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(200, 100)));
    QVERIFY(pane.horizontalScrollBar()->isVisible());
    QVERIFY(pane.verticalScrollBar()->isVisible());
    QVERIFY(!pane.horizontalScrollBar()->isEnabled());
    QVERIFY(!pane.verticalScrollBar()->isEnabled());

    pane.AddLine(std::string(500, 'w'));  // wider than the pane, and never wrapped
    pane.Flush();
    QCOMPARE(pane.LineCount(), 1);
    QVERIFY(pane.horizontalScrollBar()->isEnabled());
    QVERIFY(!pane.verticalScrollBar()->isEnabled());
  }

  // The range is estimated as lines arrive, before any is drawn: it must still reach the end of
  // the widest line, in its own font, and not run far past it.
  void horizontalRangeCoversTheWidestLine_data() {
    QTest::addColumn<int>("widest");  // of the 1,000 lines below, this one is the longest
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("plain, in view") << 0 << false << QByteArray(60, 'W');
    QTest::newRow("plain, far below the view") << 500 << false << QByteArray(60, 'W');
    QTest::newRow("bold is wider than the same text plain") << 500 << true << QByteArray(56, 'W');
    QTest::newRow("Windows-1251 bytes") << 700 << false << QByteArray(60, '\xc6');  // Ж
    QTest::newRow("a tab") << 900 << false << QByteArray(41, 'W').append("\tW");
  }

  void horizontalRangeCoversTheWidestLine() {
    QFETCH(int, widest);
    QFETCH(bool, bold);
    QFETCH(QByteArray, text);
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(200, 100)));
    for (int line = 0; line < 1000; ++line) {
      pane.SetStyle(line == widest && bold ? TextStyle::Bold : TextStyle::Plain);
      pane.AddLine(line == widest ? text.toStdString()
                                  : std::string(40, 'W') + std::to_string(line));
    }
    pane.MoveToTop();

    QFont font = pane.font();
    font.setBold(bold);
    QTextLayout layout(pane.LineText(widest), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const qreal width = layout.lineAt(0).naturalTextWidth();
    const int reach = pane.horizontalScrollBar()->maximum() + pane.viewport()->width();
    const QString figures = QStringLiteral("%1 for a line of %2").arg(reach).arg(width);
    QVERIFY2(reach >= kTextInset + width, qPrintable(figures));
    QVERIFY2(reach <= 2 * kTextInset + width + 2, qPrintable(figures));
  }

  void selectionIsCopiedAsPlainText_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QPoint>("from");  // (column, line)
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("copied");
    QTest::newRow("drag within a line") << "drag" << QPoint(6, 0) << QPoint(10, 0) << "beta";
    QTest::newRow("drag across lines")
        << "drag" << QPoint(6, 0) << QPoint(3, 2) << "beta\ngamma\ndel";
    QTest::newRow("drag upwards") << "drag" << QPoint(3, 2) << QPoint(6, 0) << "beta\ngamma\ndel";
    QTest::newRow("drag past the last line")
        << "drag" << QPoint(2, 1) << QPoint(0, 9) << "mma\ndelta\n";
    QTest::newRow("shift+click extends")
        << "shift-click" << QPoint(1, 1) << QPoint(2, 2) << "amma\nde";
    QTest::newRow("shift+End") << "Shift+End" << QPoint(6, 0) << QPoint() << "beta";
    QTest::newRow("shift+Down") << "Shift+Down" << QPoint(0, 0) << QPoint() << "alpha beta\n";
    QTest::newRow("shift+ctrl+End")
        << "Ctrl+Shift+End" << QPoint(2, 1) << QPoint() << "mma\ndelta\n";
    QTest::newRow("Ctrl+A") << "Ctrl+A" << QPoint(2, 1) << QPoint() << "alpha beta\ngamma\ndelta\n";
    QTest::newRow("double click takes a word")
        << "double-click" << QPoint(7, 0) << QPoint() << "beta";
    QTest::newRow("triple click takes a line")
        << "triple-click" << QPoint(7, 0) << QPoint() << "alpha beta\n";
  }

  void selectionIsCopiedAsPlainText() {
    QFETCH(QString, gesture);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, copied);
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(300, 200)));
    pane.AddLine("alpha beta");
    pane.SetStyle(TextStyle::Bold);
    pane.AddLine("gamma");
    pane.SetStyle(TextStyle::Plain);
    pane.AddLine("delta");
    pane.MoveToTop();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QWidget* view = pane.viewport();
    const QPoint start = PointOf(pane, from);
    if (gesture == "drag") {
      QTest::mousePress(view, Qt::LeftButton, {}, start);
      QTest::mouseMove(view, PointOf(pane, to));
      QTest::mouseRelease(view, Qt::LeftButton, {}, PointOf(pane, to));
    } else if (gesture == "shift-click") {
      QTest::mouseClick(view, Qt::LeftButton, {}, start);
      QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, PointOf(pane, to));
    } else if (gesture.endsWith("-click")) {
      QTest::mouseClick(view, Qt::LeftButton, {}, start);
      QTest::mouseDClick(view, Qt::LeftButton, {}, start);
      if (gesture == "triple-click") QTest::mouseClick(view, Qt::LeftButton, {}, start);
    } else {
      QTest::mouseClick(view, Qt::LeftButton, {}, start);
      QTest::keySequence(&pane, QKeySequence(gesture));
    }
    QCOMPARE(pane.SelectedText(), copied);
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(PaneTranscript(pane), Lines({"alpha beta", "<b>gamma</b>", "delta", ""}));
  }

  // Double click takes the word the pane's model takes (pane/word_rule.h), whatever Qt's own idea
  // of a word; the mouse counts on the character it falls on, here on the right half of it.
  void doubleClickFollowsThePaneWordRule_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");
    QTest::newRow("a name with underscore and digit") << "Пример_2.txt" << 3 << "Пример_2";
    QTest::newRow("the last letter of a word") << "alpha beta" << 4 << "alpha";
    QTest::newRow("a letter beyond the first plane") << "x𝐀y z" << 0 << "x𝐀y";
    QTest::newRow("a quote stands alone") << "«Input»" << 0 << "«";
    QTest::newRow("a run of blanks") << "a   b" << 2 << "   ";
  }

  void doubleClickFollowsThePaneWordRule() {
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, word);
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(300, 100)));
    pane.AddLine(line.toStdString());
    pane.MoveToTop();

    const QFontMetricsF metrics(pane.font());
    const qsizetype width = line.at(column).isHighSurrogate() ? 2 : 1;
    const qreal left = metrics.horizontalAdvance(line.left(column));
    const qreal right = metrics.horizontalAdvance(line.left(column + width));
    const qreal x = kTextInset + (left + 3 * right) / 4;
    const QPoint point(qRound(x), PointOf(pane, QPoint(column, 0)).y());
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(pane.SelectedText(), word);

    PaneModel model;
    model.AddLine(line.toStdString());
    model.SelectWordAt({0, column});
    QCOMPARE(pane.SelectedText(), QString::fromStdU16String(model.SelectedText()));
  }

  // Ctrl+Right and Ctrl+Left stop where the pane's word rule says, as in the other window.
  void wordStepsFollowThePaneWordRule() {
    const std::string line = "Шаг 1 – «x_y» 𝐀b";
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(300, 100)));
    pane.AddLine(line);
    pane.MoveToTop();
    PaneModel model;
    model.AddLine(line);
    const std::u16string_view text = model.Line(0);
    std::vector<std::ptrdiff_t> expected;
    for (std::ptrdiff_t column = 0; column < std::ssize(text);) {
      expected.push_back(column = ColumnAfter(text, column, true));
    }
    std::vector<std::ptrdiff_t> stops;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QTest::keyClick(&pane, Qt::Key_Right, Qt::ControlModifier);
      stops.push_back(pane.Caret().Column);
    }
    QCOMPARE(stops, expected);
    std::vector<std::ptrdiff_t> back;
    for (std::ptrdiff_t column = std::ssize(text); column > 0;) {
      back.push_back(column = ColumnBefore(text, column, true));
    }
    stops.clear();
    for (std::size_t i = 0; i < back.size(); ++i) {
      QTest::keyClick(&pane, Qt::Key_Left, Qt::ControlModifier);
      stops.push_back(pane.Caret().Column);
    }
    QCOMPARE(stops, back);
  }

  void copyWithNothingSelectedLeavesTheClipboard() {
    ResultsMemo pane;
    QVERIFY(Shown(pane));
    pane.AddLine("keep me");
    pane.MoveToTop();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClicks(&pane, "typed");
    QTest::keyClick(&pane, Qt::Key_Delete);
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(PaneTranscript(pane), Lines({"keep me", ""}));
  }

  void contextMenuCopiesAndSelectsAll() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(300, 200)));
    pane.AddLine("one");
    pane.AddLine("two");
    pane.MoveToTop();

    QStringList offered;
    const auto choose = [&](const QString& wanted) {
      QTimer::singleShot(0, &pane, [&offered, wanted] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        offered.clear();
        for (QAction* action : menu->actions()) {
          if (action->isSeparator()) continue;
          offered << action->text() + (action->isEnabled() ? "" : " (off)");
          if (action->text() == wanted) action->trigger();
        }
        menu->close();
      });
      const QPoint at(10, 10);
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane.viewport()->mapToGlobal(at));
      QApplication::sendEvent(pane.viewport(), &event);
    };
    choose(QStringLiteral("Select All"));
    QCOMPARE(offered, QStringList({"&Copy (off)", "Select All"}));
    QCOMPARE(pane.SelectedText(), QStringLiteral("one\ntwo\n"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    choose(QStringLiteral("&Copy"));
    QCOMPARE(offered, QStringList({"&Copy", "Select All"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo\n"));
  }

  void keysMoveTheCaretAndTheView_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("line");  // plus `pages` pages
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("column");
    QTest::newRow("Right") << "Right" << 0 << 0 << 1;
    QTest::newRow("Down twice") << "Down, Down" << 2 << 0 << 0;
    QTest::newRow("Left at a line start goes to the end of the line before")
        << "Down, Left" << 0 << 0 << 6;
    QTest::newRow("End") << "End" << 0 << 0 << 6;
    QTest::newRow("Down keeps the column") << "Down, End, Down" << 2 << 0 << 6;
    QTest::newRow("Page Down") << "PgDown" << 0 << 1 << 0;
    QTest::newRow("Page Down, Page Up") << "PgDown, PgUp" << 0 << 0 << 0;
    QTest::newRow("Ctrl+End") << "Ctrl+End" << 300 << 0 << 0;
    QTest::newRow("Ctrl+End, Ctrl+Home") << "Ctrl+End, Ctrl+Home" << 0 << 0 << 0;
    QTest::newRow("Home") << "End, Home" << 0 << 0 << 0;
  }

  void keysMoveTheCaretAndTheView() {
    QFETCH(QString, keys);
    QFETCH(int, line);
    QFETCH(int, pages);
    QFETCH(int, column);
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(200, 100)));
    for (int i = 0; i < 300; ++i) pane.AddLine(QStringLiteral("line %1").arg(i % 10).toStdString());
    pane.MoveToTop();
    pane.setFocus();
    QTest::keySequence(&pane, QKeySequence(keys));

    QScrollBar* bar = pane.verticalScrollBar();
    QCOMPARE(pane.Caret(), (TextPosition{line + pages * bar->pageStep(), column}));
    QVERIFY(!pane.HasSelection());
    const qsizetype caretLine = pane.Caret().Line;
    QVERIFY(bar->value() <= caretLine && caretLine < bar->value() + bar->pageStep());
    if (pages > 0) QCOMPARE(bar->value(), pages * bar->pageStep());  // the page turned too
  }

  // The empty line after the last break is laid out once drawn; the next line appended takes its
  // place and must not be taken for it.
  void aLineAppendedAfterADrawIsNotTheEmptyLineItReplaced() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(300, 100)));
    pane.AddLine("one");
    pane.Flush();
    pane.viewport()->repaint();
    pane.AddLine("second line");
    pane.Flush();
    QCOMPARE(pane.PositionAt(QPointF(290, PointOf(pane, {0, 1}).y())), (TextPosition{1, 11}));
  }

  void enterStaysInThePane() {
    KeyWitness parent;
    auto* pane = new ResultsMemo(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowActive(&parent));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Return);
    QTest::keyClick(pane, Qt::Key_Enter);
    QTest::keyClick(pane, Qt::Key_F2);  // a key the pane has no use for does reach the parent
    QCOMPARE(parent.Presses, 1);
    QCOMPARE(PaneTranscript(*pane), QStringList{QString()});
  }

  void linesAreDrawnOnTheMenuColourBoldOrPlain() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(300, 100)));
    pane.AddLine("MMMMMMMMMM");
    pane.SetStyle(TextStyle::Bold);
    pane.AddLine("MMMMMMMMMM");
    pane.MoveToTop();
    const QImage image = pane.viewport()->grab().toImage();
    const QColor background = MenuColour();
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), background);
    const int lineHeight = QFontMetrics(pane.font()).lineSpacing();
    const auto inked = [&](int line) {
      int count = 0;
      for (int y = kTextInset + line * lineHeight; y < kTextInset + (line + 1) * lineHeight; ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) != background;
      }
      return count;
    };
    QVERIFY2(inked(0) > 20, qPrintable(QString::number(inked(0))));
    QVERIFY2(inked(1) > inked(0), qPrintable(QStringLiteral("%1 %2").arg(inked(1)).arg(inked(0))));
  }

  // A name or id never moves the number, the dash or the outcome word, whatever right-to-left
  // text or bidi controls it holds: every column outside it is where a line laid out left to
  // right puts it. The copy is the line itself, without the marks that isolate the name.
  void namesCannotReorderTheirLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("nameBegin");
    QTest::addColumn<int>("nameEnd");
    QTest::newRow("Hebrew name") << QStringLiteral(u"1. שלום.txt") << 3 << 11;
    QTest::newRow("Arabic id") << QStringLiteral(u"    سلام 12 - found & replaced") << 4 << 11;
    QTest::newRow("id with a right-to-left override")
        << QStringLiteral(u"    \u202eabc - not") << 4 << 8;
    QTest::newRow("id closing an isolate it did not open")
        << QStringLiteral(u"    \u2069\u202eabc - not") << 4 << 9;
    QTest::newRow("id opening an isolate it does not close")
        << QStringLiteral(u"    ש\u2067x - not") << 4 << 7;
    QTest::newRow("name with an embedding")
        << QStringLiteral(u"12. \u202bשלום\u202c.txt") << 4 << 14;
  }

  void namesCannotReorderTheirLine() {
    QFETCH(QString, line);
    QFETCH(int, nameBegin);
    QFETCH(int, nameEnd);
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(400, 100)));
    pane.AddLine(line.toStdString());
    pane.MoveToTop();
    // At the name's edges one place on screen is two places in the text (beside the name, and
    // at the end of a right-to-left name's last run); those are left out.
    for (int column = 0; column <= line.size(); ++column) {
      if (column >= nameBegin && column <= nameEnd) continue;
      QCOMPARE(pane.PositionAt(PointOf(pane, {column, 0})), (TextPosition{0, column}));
    }
    pane.SelectAll();
    QCOMPARE(pane.SelectedText(), line + u'\n');
  }

  // The marks that set a name apart are not places of their own: Right and Left step over the
  // line one column at a time.
  void theCaretStepsThroughANameByColumns() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(400, 100)));
    const QString line = QStringLiteral(u"    \u202eab - not");
    pane.AddLine(line.toStdString());
    pane.MoveToTop();
    pane.setFocus();
    for (int column = 1; column <= line.size(); ++column) {
      QTest::keyClick(&pane, Qt::Key_Right);
      QCOMPARE(pane.Caret(), (TextPosition{0, column}));
    }
    for (int column = line.size() - 1; column >= 0; --column) {
      QTest::keyClick(&pane, Qt::Key_Left);
      QCOMPARE(pane.Caret(), (TextPosition{0, column}));
    }
  }

  // A block id of five million characters, wider than Qt's text layout can measure: the pane
  // reaches the end of the line, draws it and shows the caret there.
  void aVeryLongLineCanBeScrolledToItsEnd() {
    ResultsMemo pane;
    QVERIFY(Shown(pane, QSize(300, 100)));
    pane.AddLine("1. a.txt");
    pane.AddLine("    " + std::string(5000000, 'W') + " - not");
    pane.MoveToTop();
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Down);
    QTest::keyClick(&pane, Qt::Key_End);
    const qsizetype length = 4 + 5000000 + 6;
    QCOMPARE(pane.Caret(), (TextPosition{1, length}));
    const int lineHeight = QFontMetrics(pane.font()).lineSpacing();
    const qreal middle = kTextInset + 1.5 * lineHeight;
    const int right = pane.viewport()->width() - kTextInset;
    QCOMPARE(pane.PositionAt(QPointF(right, middle)), (TextPosition{1, length}));
    // " - not" ends the line in view: "n" and "o" are where the text says.
    const QFontMetricsF metrics(pane.font());
    const qreal end = right - 1;
    QCOMPARE(
        pane.PositionAt(QPointF(end - metrics.horizontalAdvance(QStringLiteral("ot")), middle)),
        (TextPosition{1, length - 2}));
    QCOMPARE(
        pane.PositionAt(QPointF(end - metrics.horizontalAdvance(QStringLiteral("- not")), middle)),
        (TextPosition{1, length - 5}));

    // Drawn, with the caret: the picture changes when the focus, and with it the caret, goes.
    const QColor background = MenuColour();
    const QImage withCaret = pane.viewport()->grab().toImage();
    int inked = 0;
    for (int y = kTextInset + lineHeight; y < kTextInset + 2 * lineHeight; ++y) {
      for (int x = 0; x < withCaret.width(); ++x) inked += withCaret.pixelColor(x, y) != background;
    }
    QVERIFY2(inked > 100, qPrintable(QString::number(inked)));
    pane.clearFocus();
    QVERIFY(!pane.hasFocus());
    QVERIFY(pane.viewport()->grab().toImage() != withCaret);

    // And back to its start.
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Home);
    QCOMPARE(pane.horizontalScrollBar()->value(), 0);
    QCOMPARE(pane.PositionAt(QPointF(kTextInset, middle)), (TextPosition{1, 0}));
  }

  // The selection is drawn in the highlight colour whether or not the pane has the focus.
  void selectionStaysVisibleWithoutFocus() {
    QWidget window;
    auto* pane = new ResultsMemo(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    pane->setGeometry(0, 0, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    pane->AddLine("MMMMMMMMMMMMMMMMMMMM");
    pane->Flush();
    pane->SelectAll();
    other->setFocus();
    QVERIFY(!pane->hasFocus());
    const QImage image = pane->viewport()->grab().toImage();
    const QColor highlight = pane->palette().color(QPalette::Inactive, QPalette::Highlight);
    int highlighted = 0;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) highlighted += image.pixelColor(x, y) == highlight;
    }
    QVERIFY2(highlighted > 100, qPrintable(QString::number(highlighted)));
    QVERIFY(highlight != pane->palette().color(QPalette::Base));
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::ResultsMemoTest)
#include "results_memo_test.moc"

// The results pane as assistive technology reads it: one read-only text, its lines, the caret and
// the selection, through Qt's accessibility interfaces.
#include <QAccessible>
#include <QTest>

#include "ui/results_memo.h"

namespace korvane {

class PaneAccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheReportLineByLine() {
    ResultsMemo pane;
    pane.AddLine("1. a.txt");
    pane.AddLine("    1 - found & replaced");
    pane.AddLine("Файл");
    pane.Flush();

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&pane);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().readOnly);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);

    const QString whole = QStringLiteral("1. a.txt\n    1 - found & replaced\nФайл\n");
    QCOMPARE(text->characterCount(), whole.size());
    QCOMPARE(text->text(0, text->characterCount()), whole);
    // After a report the caret stands on the empty line after the last break.
    QCOMPARE(text->cursorPosition(), whole.size());

    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(12, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("    1 - found & replaced\n"));
    QCOMPARE(start, 9);
    QCOMPARE(text->text(34, 38), QStringLiteral("Файл"));

    // A selection made by the reader is the pane's own, and the other way round.
    text->setSelection(0, 13, 14);
    QCOMPARE(pane.SelectedText(), QStringLiteral("1"));
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 13);
    QCOMPARE(end, 14);
    pane.SelectAll();
    text->selection(0, &start, &end);
    QCOMPARE(end - start, whole.size());

    pane.Clear();
    pane.AddLine("x");
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("x\n"));

    // Filled again with more lines than before: the offsets are the new lines' alone.
    pane.Clear();
    pane.SetStyle(TextStyle::Bold);
    pane.AddLine("Total");
    pane.SetStyle(TextStyle::Plain);
    for (const char* line : {"a longer line", "2", "3", "4"}) pane.AddLine(line);
    QCOMPARE(text->text(0, text->characterCount()),
             QStringLiteral("Total\na longer line\n2\n3\n4\n"));
    QCOMPARE(text->text(6, 19), QStringLiteral("a longer line"));
    // A bold line is bold text to the reader.
    QCOMPARE(text->attributes(2, &start, &end), QStringLiteral("font-weight:bold;"));
    QCOMPARE(start, 0);
    QCOMPARE(end, 6);
    QCOMPARE(text->attributes(8, &start, &end), QString());
    QCOMPARE(start, 6);
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::PaneAccessibilityTest)
#include "pane_accessibility_test.moc"

// The help text in the results pane under each language.
#include "window/help_text.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "ui/results_memo.h"
#include "ui_test_support.h"

namespace korvane {

// Checks what WriteHelpText leaves in a ResultsMemo, read back through PaneTranscript as one
// string per line with bold lines in b tags. The data-driven test compares the layout, the
// alphabet and chosen rows for each language. The others start from a pane with old text, a
// left-over style or moved scroll bars and check that none of it survives. Rows count from 1 in
// the expected data and from 0 in the transcript.
class HelpTextTest : public QObject {
  Q_OBJECT

 private slots:
  void helpText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expectedRows");  // row number, "=", the text; others unchecked
    QTest::newRow("EN") << "EN"
                        << QStringList{
                               "1=KORVANE:",
                               "3=Name: tool for mass change of text files",
                               "4=Operating system: Linux",
                               "5=Developer: Quenlow",
                               "6=Version: " KORVANE_VERSION,
                               "7=Webpage: https://korvane.example.org/",
                               "10=HOW TO USE:",
                               "12=Step 1 – place input text-based files into directory «Input»",
                               "17=UPDATE_BEGIN_1",
                               "18=<text 1 to be replaced>",
                               "38=UPDATE_END_3",
                               "45=Step 6 – check updated output files in directory «Output»",
                           };
    QTest::newRow("RU") << "RU"
                        << QStringList{
                               "1=KORVANE:",
                               "3=Название: программа для массового изменения текстовых файлов",
                               "4=Операционная система: Linux",
                               "5=Разработчик: Quenlow",
                               "6=Версия: " KORVANE_VERSION,
                               "7=Сайт: https://korvane.example.org/",
                               "10=КАК ИСПОЛЬЗОВАТЬ ПРОГРАММУ:",
                               "12=Шаг 1 – поместите текстовые файлы в папку «Input»",
                               "17=UPDATE_BEGIN_1",
                               "18=<текст 1 для замены>",
                               "38=UPDATE_END_3",
                               "45=Шаг 6 – проверьте обновленные файлы в папке «Output»",
                           };
  }

  void helpText() {
    QFETCH(QString, language);
    QFETCH(QStringList, expectedRows);
    ResultsMemo pane;
    WriteHelpText(pane, language.toStdString());
    // No Flush comes before this transcript, unlike after AddLine in the tests below, so the help
    // text has to be complete in the pane when WriteHelpText returns.
    const QStringList lines = PaneTranscript(pane);

    QCOMPARE(lines.size(), 46);
    QCOMPARE(lines.last(), QString());  // the last row ends with a line break
    const QRegularExpression marker(QStringLiteral("^UPDATE_(BEGIN|END)_[123]$"));
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-я]"));
    const QList<int> boldRows{1, 10, 12, 14, 27, 40, 43, 45};
    for (int row = 1; row <= 45; ++row) {
      const QString& line = lines[row - 1];
      const bool bold = line.startsWith(QStringLiteral("<b>"));
      // The comparison works both ways: a listed row that is plain fails, and so does an unlisted
      // row that is bold.
      QVERIFY2(bold == boldRows.contains(row), qPrintable(QStringLiteral("row %1").arg(row)));
      // Under RU every row with text is Russian except the heading and the markers.
      if (language == "RU" && !line.isEmpty() && row != 1 && !marker.match(line).hasMatch()) {
        QVERIFY2(line.contains(cyrillic), qPrintable(line));
      }
      if (language == "EN") QVERIFY2(!line.contains(cyrillic), qPrintable(line));
    }
    QCOMPARE(lines.filter(marker).size(), 12);
    for (const QString& expected : expectedRows) {
      const int row = expected.section('=', 0, 0).toInt();
      // The section runs to the end of the string, so a further equals sign in the text would be
      // kept. "10=HOW TO USE:" gives row 10, which is in boldRows, so the text gets b tags and is
      // compared with index 9.
      QString text = expected.section('=', 1);
      if (boldRows.contains(row)) text = QStringLiteral("<b>%1</b>").arg(text);
      QCOMPARE(lines[row - 1], text);
    }
  }

  void anotherLanguageLeavesThePaneEmptyAndPlain() {
    ResultsMemo pane;
    pane.AddLine("an earlier report");
    WriteHelpText(pane, "de");
    pane.AddLine("next");
    pane.Flush();
    // The earlier report is gone although no help was written, and "next" carries no b tags.
    QCOMPARE(PaneTranscript(pane), Lines({"next", ""}));
  }

  void helpReplacesWhatThePaneHeld() {
    ResultsMemo pane;
    WriteHelpText(pane, "EN");
    pane.SetStyle(TextStyle::Bold);  // left over by a caller; the help text resets it
    WriteHelpText(pane, "EN");
    QCOMPARE(PaneTranscript(pane).size(), 46);
    QCOMPARE(PaneTranscript(pane).first(), QStringLiteral("<b>KORVANE:</b>"));
    pane.AddLine("after");
    pane.Flush();
    // Index 45 is the empty entry after the last line break. Row 45 is bold, so a plain line here
    // shows that the style was set back at the end.
    QCOMPARE(PaneTranscript(pane).at(45), QStringLiteral("after"));
  }

  void helpStartsAtTheFirstLine() {
    ResultsMemo pane;
    pane.resize(250, 120);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    for (int i = 0; i < 200; ++i) pane.AddLine(std::string(400, '='));
    pane.Flush();
    pane.horizontalScrollBar()->setValue(100);
    // The check for zero further down proves something because the bar has left zero first.
    QVERIFY(pane.verticalScrollBar()->value() > 0);

    WriteHelpText(pane, "EN");
    QCOMPARE(pane.Caret(), TextPosition{});
    QVERIFY(!pane.HasSelection());
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    QCOMPARE(pane.horizontalScrollBar()->value(), 0);
    // Asks what is drawn near the top left corner, so content still shifted would fail even with
    // both bars at 0.
    QCOMPARE(pane.PositionAt(QPointF(2, 2)), TextPosition{});
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::HelpTextTest)
#include "help_text_test.moc"

// The results pane on screen: byte display, bold lines, length, and the control's behaviour.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "ui/byte_text.h"
#include "ui/message_boxes.h"
#include "ui/results_memo.h"
#include "ui_test_support.h"

namespace korvane {
namespace {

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
  void bytesToText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("1. notes.txt") << QStringLiteral("1. notes.txt");
    QTest::newRow("UTF-8 Cyrillic") << QByteArray("Пример") << QStringLiteral(u"Пример");
    QTest::newRow("Windows-1251 Cyrillic")
        << QByteArray("\xcf\xf0\xe8\xec\xe5\xf0") << QStringLiteral(u"Пример");
    QTest::newRow("both in one line")
        << QByteArray("\xd1\xf7\xe5\xf2 - найдено") << QStringLiteral(u"Счет - найдено");
    QTest::newRow("Windows-1251 punctuation and Ё")
        << QByteArray("\xab\xa8\xbb \x96 \xb9\x85") << QStringLiteral(u"«Ё» – №…");
    QTest::newRow("undefined 0x98") << QByteArray("a\x98z") << QStringLiteral(u"a\uFFFDz");
    QTest::newRow("four-byte sequence") << QByteArray("\xf0\x9f\x99\x82") << QStringLiteral(u"🙂");
    QTest::newRow("overlong form is two bytes")
        << QByteArray("\xc0\xaf") << QStringLiteral(u"А\u0407");
    QTest::newRow("encoded surrogate is three bytes")
        << QByteArray("\xed\xa0\x80") << QStringLiteral(u"н\u00a0\u0402");
    QTest::newRow("truncated sequence at the end")
        << QByteArray("x\xe2\x82") << QStringLiteral(u"xв\u201A");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                      << QStringLiteral(u"ф\u0452\u0402\u0402");
  }

  void bytesToText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(BytesToText(std::string_view(bytes.constData(), bytes.size())), text);
  }

  void errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letter") << "Stream write error" << "Stream write error.";
    QTest::newRow("full stop") << "Range check error." << "Range check error.";
    QTest::newRow("comma sorts before") << "a," << "a,";
    QTest::newRow("hyphen sorts before") << "a-" << "a-";
    QTest::newRow("blank sorts before") << "a " << "a ";
    QTest::newRow("slash sorts after") << "a/" << "a/.";
    QTest::newRow("quote sorts before") << "Cannot open \"x\"" << "Cannot open \"x\"";
    QTest::newRow("apostrophe sorts before") << "'x'" << "'x'";
    QTest::newRow("Cyrillic sorts after") << QStringLiteral(u"Ошибка") << QStringLiteral(u"Ошибка.");
  }

  void errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(ErrorBoxText(message.toStdString())), shown);
  }

  void errorsOfAnyTypeReachTheErrorBox() {
    RecordingBoxes boxes;
    QVERIFY(RunShowingErrors(boxes, [] {}));
    QVERIFY(!RunShowingErrors(boxes, [] { throw std::runtime_error("Stream write error"); }));
    QVERIFY(!RunShowingErrors(boxes, [] { throw 42; }));
    QCOMPARE(boxes.Errors, (std::vector<std::string>{"Stream write error.", ""}));
  }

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
    QCOMPARE(PaneTranscript(pane), Lines({"<b>Fully updated files:</b>", "---",
                                          "after an unknown language", "", ""}));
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
    QCOMPARE(pane.textCursor().position(), pane.document()->characterCount() - 1);
  }

  // A name or block id holding a line or paragraph separator must not split its pane line, or
  // every later line of the report would be off by one.
  void separatorCharactersInALineStayInThatLine() {
    ResultsMemo pane;
    pane.AddLine("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\xef\xb7\x90");
    pane.AddLine("next");
    pane.Flush();
    QCOMPARE(PaneTranscript(pane), QStringList({QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFD"),
                                                QStringLiteral("next"), QString()}));
  }

  void appendedLinesAppearWithoutAnExplicitFlush() {
    ResultsMemo pane;
    pane.AddLine("late");
    QTRY_COMPARE(PaneTranscript(pane), Lines({"late", ""}));
  }

  void clearEmptiesThePaneAndPendingLines() {
    ResultsMemo pane;
    pane.AddLine("flushed");
    pane.Flush();
    pane.AddLine("pending");
    pane.Clear();
    pane.MoveToTop();
    QCOMPARE(pane.toPlainText(), QString());
    QCOMPARE(pane.textCursor().position(), 0);
  }

  // The control this replaces held 64K characters by default, which cut long reports short.
  void aReportPastSixtyFourKilobytesIsShownWhole() {
    ResultsMemo pane;
    const std::string line(99, 'x');
    for (int i = 0; i < 2000; ++i) pane.AddLine(line);
    pane.Flush();
    QCOMPARE(pane.document()->blockCount(), 2001);
    QCOMPARE(pane.document()->characterCount(), 2000 * 100 + 1);
  }

  void moveToTopShowsTheFirstLineAndColumn() {
    ResultsMemo pane;
    pane.resize(200, 100);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    for (int i = 0; i < 300; ++i) pane.AddLine(std::to_string(i) + std::string(300, '-') + "end");
    pane.Flush();
    QVERIFY(pane.verticalScrollBar()->value() > 0);
    QVERIFY(pane.horizontalScrollBar()->value() == 0);  // the last, empty line is in view
    pane.horizontalScrollBar()->setValue(pane.horizontalScrollBar()->maximum());
    pane.MoveToTop();
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    QCOMPARE(pane.horizontalScrollBar()->value(), 0);
    QCOMPARE(pane.textCursor().position(), 0);
    QVERIFY(!pane.textCursor().hasSelection());
  }

  void scrollBarsAreAlwaysShownAndDisabledWhenIdle() {
    ResultsMemo pane;
    pane.resize(200, 100);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QVERIFY(pane.horizontalScrollBar()->isVisible());
    QVERIFY(pane.verticalScrollBar()->isVisible());
    QVERIFY(!pane.horizontalScrollBar()->isEnabled());
    QVERIFY(!pane.verticalScrollBar()->isEnabled());

    pane.AddLine(std::string(500, 'w'));  // wider than the pane, and never wrapped
    pane.Flush();
    QCOMPARE(pane.document()->lineCount(), 2);
    QVERIFY(pane.horizontalScrollBar()->isEnabled());
    QVERIFY(!pane.verticalScrollBar()->isEnabled());
  }

  void textCanBeSelectedAndCopiedButNotChanged() {
    ResultsMemo pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    pane.AddLine("keep me");
    pane.MoveToTop();
    QTest::keyClicks(&pane, "typed");
    QTest::keyClick(&pane, Qt::Key_Delete);
    QTest::keyClick(&pane, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("keep me"));
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
    QCOMPARE(PaneTranscript(pane), Lines({"keep me", ""}));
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
    QCOMPARE(pane->toPlainText(), QString());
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
    pane->selectAll();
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

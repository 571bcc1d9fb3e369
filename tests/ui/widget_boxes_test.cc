// What reaches Qt from outside the program: message texts that look like markup, and options on
// the command line.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "ui/message_boxes.h"

namespace korvane {

class WidgetBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // A folder named "<u>old<" once turned an error box into underlined, cut-off rich text.
  void messageLooksLikeMarkup_data() {
    QTest::addColumn<bool>("asError");
    QTest::newRow("error box") << true;
    QTest::newRow("message box") << false;
  }

  void messageLooksLikeMarkup() {
    QFETCH(bool, asError);
    const std::string message = "Cannot open file \"/ws/Input/<u>old<\". <b>Denied</b>";
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      format = box->textFormat();
      shown = box->text();
      box->accept();
    });
    WidgetMessageBoxes boxes;
    if (asError) {
      boxes.ShowError(message);
    } else {
      boxes.ShowMessage(message);
    }
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, QString::fromStdString(message));
  }

  // The program takes no options; Qt's own (-platform here, which would fail start-up at once)
  // must not reach Qt either. The window then simply runs until it is ended.
  void qtOptionsOnTheCommandLineAreIgnored() {
    const QString binDir = qEnvironmentVariable("KORVANE_BIN_DIR");
    if (binDir.isEmpty()) QSKIP("KORVANE_BIN_DIR is not set");
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(environment);
    window.start(binDir + QStringLiteral("/korvane"),
                 {QStringLiteral("-platform"), QStringLiteral("no-such-platform"),
                  QStringLiteral("-reverse")});
    QVERIFY(window.waitForStarted());
    QVERIFY2(!window.waitForFinished(2000), qPrintable(window.readAllStandardError()));
    window.kill();
    window.waitForFinished();
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::WidgetBoxesTest)
#include "widget_boxes_test.moc"

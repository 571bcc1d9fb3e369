// The message boxes on the offscreen screen: however long the message, the box holds a screenful
// and standard error the whole message.
#include <cstdio>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "tests/support/files.h"
#include "ui/byte_text.h"
#include "ui/message_boxes.h"

namespace korvane {
namespace {

// What the box showed, read while it is open; the box is then closed.
struct SeenBox {
  QString Text;
  QSize Size;
};

// Runs `show`, which opens a modal box, and closes the box as soon as it is open.
template <typename Show>
SeenBox CloseWhenShown(Show show) {
  SeenBox seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen = {box->text(), box->size()};
      poll.stop();
      box->accept();
    }
  });
  poll.start(10);
  show();
  return seen;
}

// Standard error goes to a file while `action` runs; returns what was written.
template <typename Action>
std::string StandardErrorOf(Action action) {
  std::fflush(stderr);
  const std::string path = QDir::tempPath().toStdString() + "/korvane-stderr-XXXXXX";
  std::string name = path;
  const int file = ::mkstemp(name.data());
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  action();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  const std::string written = test::ReadBytes(name).value_or("");
  std::remove(name.c_str());
  return written;
}

}  // namespace

class LongMessageTest : public QObject {
  Q_OBJECT

 private slots:
  // A settings value of 3 MB, as the error box gets it at start-up.
  void ErrorBoxShowsAScreenful() {
    const std::string message = "'" + std::string(3000000, 'x') + "' is not a valid boolean value.";
    WidgetMessageBoxes boxes;
    SeenBox seen;
    const std::string written =
        StandardErrorOf([&] { seen = CloseWhenShown([&] { boxes.ShowError(message); }); });
    QVERIFY(seen.Text.size() < 2200);
    QVERIFY(seen.Text.endsWith(QChar(0x2026)));
    QVERIFY(seen.Text.startsWith(QStringLiteral("'xxxx")));
    // One word of 2,000 characters makes Qt wrap it anywhere and let the box take the whole
    // width of a small screen (this one is 800 wide), its frame just past it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(seen.Size.width() <= screen.width() && seen.Size.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(seen.Size.width()).arg(seen.Size.height())));
    QCOMPARE(written, message + "\n");
  }

  // A message that fits is shown whole, its long line unbroken (copying the box gives the path
  // in one piece), and nothing goes to standard error.
  void FittingMessageIsShownWhole() {
    std::string folders;
    for (int i = 0; i < 30; ++i) folders += "folder\\";
    const std::string message = "Cannot open file \"C:\\" + folders +
                                "Replacement\\ItemsToBeReplaced.txt\". File not found.";
    WidgetMessageBoxes boxes;
    SeenBox seen;
    const std::string written =
        StandardErrorOf([&] { seen = CloseWhenShown([&] { boxes.ShowMessage(message); }); });
    QCOMPARE(seen.Text, BytesToText(message));
    QCOMPARE(written, std::string());
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::LongMessageTest)
#include "long_message_test.moc"

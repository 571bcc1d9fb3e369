// The window on a screen smaller than the window as designed: 1366 x 768 pixels at 200 %, which
// leaves 683 x 384 (tests/ui/small_screen.json gives the offscreen platform that screen).
#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "ui/main_window.h"
#include "ui/results_memo.h"
#include "ui_test_support.h"

namespace korvane {

class SmallScreenTest : public QObject {
  Q_OBJECT

 private:
  test::EmptyWorkspace workspace_;
  RecordingBoxes boxes_;

  // The rectangle of `widget` in the window's coordinates.
  static QRect InWindow(const QWidget& widget, const QWidget& window) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  }

  // Both scroll bars of the pane lie wholly inside the window and above the panel.
  static void VerifyScrollBarsInSight(const TfKorvane& window) {
    const WindowControls controls(window);
    for (const QScrollBar* bar :
         {controls.reMemo->horizontalScrollBar(), controls.reMemo->verticalScrollBar()}) {
      const QRect shown = InWindow(*bar, window);
      QVERIFY2(window.rect().contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(shown.x())
                                                             .arg(shown.y())
                                                             .arg(shown.width())
                                                             .arg(shown.height())));
      QVERIFY(shown.bottom() < controls.Panel1->y());
    }
  }

  // The disabled, empty list that lies under the pane never shows beside or below it.
  static void VerifyIdleListUnderThePane(const TfKorvane& window) {
    const WindowControls controls(window);
    const QRect list = InWindow(*controls.lbResults, window);
    const QRect pane = InWindow(*controls.reMemo, window);
    QVERIFY2(pane.contains(list) || list.isEmpty(),
             qPrintable(QStringLiteral("list %1x%2, pane %3x%4")
                            .arg(list.width())
                            .arg(list.height())
                            .arg(pane.width())
                            .arg(pane.height())));
  }

 private slots:
  void opensWithinTheScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(683, 384));
    TfKorvane window(boxes_, WindowFiles{workspace_.Folder(), {}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("frame at %1,%2 size %3x%4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));
    const WindowControls controls(window);
    QVERIFY(window.rect().contains(InWindow(*controls.bRunKorvane, window)));
    QVERIFY(window.rect().contains(InWindow(*controls.bClose, window)));
    VerifyScrollBarsInSight(window);
    VerifyIdleListUnderThePane(window);
  }

  // Shrunk by hand below what the screen allows, then made large again.
  void resizedKeepsTheIdleListUnderThePane() {
    TfKorvane window(boxes_, WindowFiles{workspace_.Folder(), {}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QSize size : {QSize(300, 200), QSize(450, 330), QSize(120, 90), QSize(683, 384)}) {
      window.resize(size);
      QTRY_COMPARE(window.size(), size);
      VerifyIdleListUnderThePane(window);
    }
  }

  void maximizedKeepsThePaneScrollBarsInSight() {
    TfKorvane window(boxes_, WindowFiles{workspace_.Folder(), {}});
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isMaximized());
    VerifyScrollBarsInSight(window);
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::SmallScreenTest)
#include "small_screen_test.moc"

// The Qt window during a long run, as a user meets it: over 20,000 files the title keeps showing
// how far the run is (so the window's event loop runs), the pane can be scrolled and selected
// while lines keep coming, and the end is what a run that blocked shows and writes. Escape and a
// close, answered Yes, stop the run with only whole files in Output. The end is also checked
// against what korvane-run prints and writes for the same workspace.
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/run.h"
#include "report/run_report.h"
#include "tests/support/recording_pane.h"
#include "ui/main_window.h"
#include "ui/results_memo.h"
#include "ui_test_support.h"

namespace korvane {
namespace {

constexpr int kFiles = 20'000;

// A recorded report as the pane's transcript shows it.
QStringList TranscriptOf(const std::vector<std::string>& recorded) {
  QStringList lines;
  for (const std::string& entry : recorded) {
    const QString text = QString::fromStdString(entry.substr(2));
    lines << (entry.starts_with("B|") && !text.isEmpty() ? QStringLiteral("<b>%1</b>").arg(text)
                                                         : text);
  }
  lines << QString();
  return lines;
}

}  // namespace

class WindowRunTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::EmptyWorkspace> workspace_;
  QStringList blockingTranscript_;
  std::map<std::string, std::string> blockingOutput_;
  QString runnerText_;  // korvane-run's report, when KORVANE_BIN_DIR names the built programs
  std::unique_ptr<RecordingBoxes> boxes_;
  std::unique_ptr<TfKorvane> window_;
  std::unique_ptr<WindowControls> controls_;

  TfKorvane& Open() {
    window_ = std::make_unique<TfKorvane>(*boxes_, WindowFiles{workspace_->Folder(), {}});
    window_->show();
    controls_ = std::make_unique<WindowControls>(*window_);
    return *window_;
  }

  void WaitForRun() { QTRY_VERIFY_WITH_TIMEOUT(!window_->Behaviour().Running(), 120'000); }

  // Once the run has gone on long enough to show its progress.
  void WaitForProgress() {
    QTRY_VERIFY_WITH_TIMEOUT(window_->windowTitle().contains(QStringLiteral(" of ")), 60'000);
  }

  // The stopped run's pane and Output: the stopped line after the files it finished, and in
  // Output exactly what the blocking run wrote for those files, whole.
  void CheckStopped() {
    const QStringList pane = PaneTranscript(*controls_->reMemo);
    QVERIFY(pane.size() >= 2);
    static const QRegularExpression kStopped(
        QStringLiteral("^<b>The run was stopped after ([0-9,]+) of 20,000 files.</b>$"));
    const QRegularExpressionMatch stopped = kStopped.match(pane.at(pane.size() - 2));
    QVERIFY2(stopped.hasMatch(), qPrintable(pane.at(pane.size() - 2)));
    const int done = stopped.captured(1).remove(QLatin1Char(',')).toInt();
    QVERIFY(done < kFiles);
    const std::vector<std::string> listing = workspace_->InputListing();
    std::map<std::string, std::string> expected;
    for (int file = 0; file < done; ++file) {
      if (const auto written = blockingOutput_.find(listing[file]);
          written != blockingOutput_.end()) {
        expected.insert(*written);
      }
    }
    QCOMPARE(workspace_->Output(), expected);
  }

 private slots:
  void initTestCase() {
    workspace_ = std::make_unique<test::EmptyWorkspace>();
    workspace_->Write("Replacement/ItemsToBeReplaced.txt",
                      "UPDATE_BEGIN_1\nold\nUPDATE_END_1\nUPDATE_BEGIN_2\nnone\nUPDATE_END_2\n");
    workspace_->Write("Replacement/Replacement.txt",
                      "UPDATE_BEGIN_1\nnew\nUPDATE_END_1\nUPDATE_BEGIN_2\nx\nUPDATE_END_2\n");
    for (int file = 0; file < kFiles; ++file) {
      workspace_->Write("Input/f" + std::to_string(file) + ".txt",
                        file % 3 == 0 ? "a\nold\nb\n" : "a\nb\n");
    }
    test::RecordingPane pane;
    RunReport report(pane, "EN", true);
    RunReplacement(workspace_->Folder(), report);
    blockingTranscript_ = TranscriptOf(pane.Lines());
    blockingOutput_ = workspace_->Output();

    // What the headless runner prints for the same workspace, language and details.
    const QString binDir = qEnvironmentVariable("KORVANE_BIN_DIR");
    if (binDir.isEmpty()) return;
    QProcess runner;
    runner.start(binDir + QStringLiteral("/korvane-run"),
                 {QStringLiteral("--lang"), QStringLiteral("EN"), QStringLiteral("--details"),
                  QStringLiteral("on"), QStringLiteral("--quiet"),
                  QString::fromStdString(workspace_->Folder())});
    QVERIFY(runner.waitForFinished(120'000));
    QCOMPARE(runner.exitCode(), 0);
    runnerText_ = QString::fromUtf8(runner.readAllStandardOutput());
  }

  void init() { boxes_ = std::make_unique<RecordingBoxes>(); }

  void cleanup() {
    controls_.reset();
    window_.reset();
  }

  void aLongRunKeepsTheWindowAnsweringAndEndsAsABlockingRunWould() {
    TfKorvane& window = Open();
    QSignalSpy titles(&window, &QWidget::windowTitleChanged);
    QTest::mouseClick(controls_->bRunKorvane, Qt::LeftButton);
    QVERIFY(!controls_->bRunKorvane->isEnabled());
    WaitForProgress();

    // The user reads the top of the report while the rest keeps coming.
    ResultsMemo& pane = *controls_->reMemo;
    QTRY_VERIFY(pane.LineCount() > 0);
    pane.SetSelection({0, 0}, {0, 2});
    pane.verticalScrollBar()->setValue(0);

    WaitForRun();
    QVERIFY2(titles.count() >= 3, qPrintable(QString::number(titles.count())));
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane by Quenlow"));
    QVERIFY(controls_->bRunKorvane->isEnabled());
    QCOMPARE(PaneTranscript(pane), blockingTranscript_);
    if (!runnerText_.isEmpty()) {
      QCOMPARE(PaneTranscript(pane).join(QLatin1Char('\n')).remove(QStringLiteral("<b>"))
                   .remove(QStringLiteral("</b>")),
               runnerText_);
    }
    QCOMPARE(workspace_->Output(), blockingOutput_);
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    QCOMPARE(pane.SelectedText(), QStringLiteral("1."));
    QVERIFY(boxes_->Errors.empty());
  }

  void escapeAndYesStopWithWholeFilesOnly() {
    TfKorvane& window = Open();
    boxes_->Answer = true;
    QTest::mouseClick(controls_->bRunKorvane, Qt::LeftButton);
    WaitForProgress();
    QTest::keyClick(controls_->reMemo, Qt::Key_Escape);  // the pane passes Escape on
    QCOMPARE(boxes_->Questions.size(), std::size_t{1});
    WaitForRun();
    CheckStopped();
    QVERIFY(window.isVisible());
    QVERIFY(controls_->bRunKorvane->isEnabled());
  }

  void aCloseAnsweredYesClosesOnceTheRunHasStopped() {
    TfKorvane& window = Open();
    boxes_->Answer = true;
    QTest::mouseClick(controls_->bRunKorvane, Qt::LeftButton);
    WaitForProgress();
    QVERIFY(!window.close());  // not yet: the run finishes its file first
    WaitForRun();
    QTRY_VERIFY(!window.isVisible());
    CheckStopped();
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::WindowRunTest)
#include "window_run_test.moc"

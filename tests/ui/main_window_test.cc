// The main window driven as a user drives it: start-up from each kind of settings file, runs by
// click, Enter and accelerator, the language and details boxes, focus, tab order and layout.
#include <memory>
#include <optional>

#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/main_window.h"
#include "ui/results_memo.h"
#include "ui_test_support.h"

Q_DECLARE_METATYPE(std::optional<std::string>)

namespace korvane {
namespace {

using Settings = std::optional<std::string>;  // a settings file's bytes, or no file

constexpr char kItems[] = "UPDATE_BEGIN_1\nold line\nUPDATE_END_1\nUPDATE_BEGIN_2\nnowhere\nUPDATE_END_2\n";
constexpr char kReplacements[] = "UPDATE_BEGIN_1\nnew line\nUPDATE_END_1\nUPDATE_BEGIN_2\nx\nUPDATE_END_2\n";
// A file name in Windows-1251, as legacy Russian workspaces have them ("Пример.txt").
const std::string kLegacyName = "\xcf\xf0\xe8\xec\xe5\xf0.txt";

QStringList ErrorsOf(const RecordingBoxes& boxes) {
  QStringList errors;
  for (const std::string& error : boxes.Errors) errors << QString::fromStdString(error);
  return errors;
}

QStringList StringsOf(std::initializer_list<std::string> texts) {
  QStringList result;
  for (const std::string& text : texts) result << QString::fromStdString(text);
  return result;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::EmptyWorkspace> workspace_;
  std::unique_ptr<RecordingBoxes> boxes_;
  std::unique_ptr<TfKorvane> window_;

  void WriteSettings(const Settings& settings) {
    if (settings) workspace_->Write("Settings.txt", *settings);
  }

  // Creates the window as the program does and shows it as the active window.
  TfKorvane& Open() {
    window_ = std::make_unique<TfKorvane>(*boxes_, WindowFiles{workspace_->Folder(), {}});
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the window did not become active");
    return *window_;
  }

  Settings SettingsNow() const { return workspace_->Read("Settings.txt"); }
  QWidget* Focused() const { return QApplication::focusWidget(); }

  void PrepareRun() {
    workspace_->Write("Input/" + kLegacyName, "alpha\nold line\nomega\n");
    workspace_->Write("Replacement/ItemsToBeReplaced.txt", kItems);
    workspace_->Write("Replacement/Replacement.txt", kReplacements);
    workspace_->Write("Output/stale.txt", "from an earlier run");
  }

  void CheckRunResult() {
    QCOMPARE(PaneTranscript(*window_->reMemo),
             Lines({"1. Пример.txt", "    1 - found & replaced", "    2 - not",
                    "", "---", "",
                    "<b>1 of 1 files were updated</b>",
                    "<b>1 of 2 texts were found and replaced</b>",
                    "", "---", "",
                    "<b>Partially updated files:</b>", "", "1. Пример.txt",
                    "", "---", "", ""}));
    QCOMPARE(workspace_->Read("Output/" + kLegacyName), Settings("alpha\r\nnew line\r\nomega\r\n"));
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings());
    QCOMPARE(Focused(), window_->bRunKorvane);
    QCOMPARE(ErrorsOf(*boxes_), QStringList());
  }

 private slots:
  void init() {
    CurrentLanguage = "EN";
    DetailsFlag = true;
    QApplication::setQuitOnLastWindowClosed(false);
    workspace_ = std::make_unique<test::EmptyWorkspace>();
    boxes_ = std::make_unique<RecordingBoxes>();
  }

  void cleanup() {
    window_.reset();
    boxes_.reset();
    workspace_.reset();
  }

  void startUp_data() {
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("results");  // lResults' caption
    QTest::addColumn<QString>("firstLine");  // of the pane
    QTest::addColumn<Settings>("settingsAfter");
    QTest::addColumn<QString>("language");  // CurrentLanguage afterwards
    QTest::addColumn<bool>("details");     // DetailsFlag afterwards

    const QString designed = QStringLiteral("Korvane");
    const QString english = QStringLiteral("Korvane by Quenlow");
    const QString helpHeading = QStringLiteral("<b>KORVANE:</b>");
    QTest::newRow("no settings file")
        << Settings() << QStringList() << "EN" << true << english << "Results list:"
        << helpHeading << Settings() << "EN" << true;
    QTest::newRow("Russian, details on")
        << Settings("lang=RU\ndetails=-1") << QStringList() << "RU" << true << english
        << "Результаты:" << helpHeading << Settings("lang=RU\ndetails=-1") << "RU" << true;
    QTest::newRow("details off rewrites the file from the controls")
        << Settings("details=0\nlang=RU\n") << QStringList() << "RU" << false << english
        << "Результаты:" << helpHeading << Settings("lang=RU\r\ndetails=0\r\n") << "RU" << false;
    QTest::newRow("details=maybe")
        << Settings("lang=RU\r\ndetails=maybe\r\n")
        << QStringList{"'maybe' is not a valid boolean value."} << "EN" << true << designed
        << "Results list:" << "" << Settings("lang=RU\r\ndetails=maybe\r\n") << "RU" << true;
    QTest::newRow("an empty line")
        << Settings("lang=RU\r\n\r\ndetails=0\r\n") << QStringList{"Range check error."} << "EN"
        << true << designed << "Results list:" << "" << Settings("lang=RU\r\n\r\ndetails=0\r\n")
        << "RU" << true;
    QTest::newRow("lang=de, details on")
        << Settings("lang=de\r\ndetails=-1\r\n") << QStringList() << "EN" << true << designed
        << "Results list:" << "" << Settings("lang=de\r\ndetails=-1\r\n") << "de" << true;
    QTest::newRow("lang=de, details off")
        << Settings("lang=de\r\ndetails=0\r\n") << QStringList() << "EN" << false << english
        << "Results list:" << helpHeading << Settings("lang=EN\r\ndetails=0\r\n") << "EN" << false;
  }

  void startUp() {
    QFETCH(Settings, settings);
    QFETCH(QStringList, errors);
    QFETCH(QString, box);
    QFETCH(bool, checked);
    QFETCH(QString, title);
    QFETCH(QString, results);
    QFETCH(QString, firstLine);
    QFETCH(Settings, settingsAfter);
    QFETCH(QString, language);
    QFETCH(bool, details);
    WriteSettings(settings);
    TfKorvane& window = Open();

    QCOMPARE(ErrorsOf(*boxes_), errors);
    QCOMPARE(window.cbLang->currentText(), box);
    QCOMPARE(window.chbDetails->isChecked(), checked);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.lResults->text(), results);
    QCOMPARE(PaneTranscript(*window.reMemo).first(), firstLine);
    QCOMPARE(SettingsNow(), settingsAfter);
    QCOMPARE(QString::fromStdString(CurrentLanguage), language);
    QCOMPARE(DetailsFlag, details);
    QCOMPARE(Focused(), window.bRunKorvane);
    QCOMPARE(window.cbLang->count(), 2);
    // The Help button's tooltip speaks the language of the captions, set with them.
    QCOMPARE(window.bHelp->toolTip(), results == QStringLiteral("Результаты:")
                                          ? QStringLiteral("Справка")
                                          : QStringLiteral("Help"));
  }

  void startUpThatCannotRewriteTheSettingsStopsThere() {
    WriteSettings("details=0\r\n");
    ::chmod(workspace_->Path("Settings.txt").c_str(), 0444);
    TfKorvane& window = Open();

    QCOMPARE(ErrorsOf(*boxes_),
             StringsOf({"Cannot create file \"" + workspace_->Path("Settings.txt") +
                        "\". Permission denied."}));
    QVERIFY(!window.chbDetails->isChecked());
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane"));
    QCOMPARE(PaneTranscript(*window.reMemo), QStringList{QString()});
    QCOMPARE(SettingsNow(), Settings("details=0\r\n"));
  }

  void captionsAsDesignedWhenNoLanguageApplies() {
    WriteSettings("lang=de");
    TfKorvane& window = Open();
    QCOMPARE(window.bRunKorvane->text(), QStringLiteral("&Run"));
    QCOMPARE(window.bClose->text(), QStringLiteral("&Close"));
    QCOMPARE(window.bHelp->text(), QStringLiteral(" "));
    QCOMPARE(window.lLang->text(), QStringLiteral("Language"));
    QCOMPARE(window.lDetails->text(), QStringLiteral("Details"));
    QCOMPARE(window.lLang->x(), 164);
    QCOMPARE(window.lDetails->x(), 270);

    // A run under "de" writes the per-file lines only: every bilingual line is skipped.
    PrepareRun();
    QTest::mouseClick(window.bRunKorvane, Qt::LeftButton);
    QCOMPARE(PaneTranscript(*window.reMemo),
             Lines({"1. Пример.txt", ""}));
  }

  void run_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("Enter on the details box") << "details";
    QTest::newRow("Enter on the language box") << "language";
    QTest::newRow("Alt+R") << "accelerator";
    QTest::newRow("Enter on the focused Run button") << "button";
  }

  void run() {
    QFETCH(QString, how);
    PrepareRun();
    TfKorvane& window = Open();
    if (how == "click") {
      QTest::mouseClick(window.bRunKorvane, Qt::LeftButton);
    } else if (how == "details") {
      window.chbDetails->setFocus();
      QTest::keyClick(window.chbDetails, Qt::Key_Return);
    } else if (how == "language") {
      window.cbLang->setFocus();
      QTest::keyClick(window.cbLang, Qt::Key_Enter);
    } else if (how == "accelerator") {
      window.reMemo->setFocus();
      QSignalSpy clicks(window.bRunKorvane, &QPushButton::clicked);
      QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
      QTRY_COMPARE(clicks.count(), 1);  // a button's accelerator clicks it with a short animation
    } else {
      QTest::keyClick(window.bRunKorvane, Qt::Key_Return);
    }
    CheckRunResult();
    QCOMPARE(window.chbDetails->isChecked(), true);
  }

  void runWithDetailsOffLeavesOutTheSummary() {
    PrepareRun();
    WriteSettings("details=0");
    TfKorvane& window = Open();
    QTest::mouseClick(window.bRunKorvane, Qt::LeftButton);
    QCOMPARE(PaneTranscript(*window.reMemo).mid(11), QStringList{QString()});
    QCOMPARE(PaneTranscript(*window.reMemo).at(6), QStringLiteral("<b>1 of 1 files were updated</b>"));
  }

  void runThatFailsShowsTheErrorAndLeavesTheFocus() {
    PrepareRun();
    TfKorvane& window = Open();
    ::remove(workspace_->Path("Replacement/Replacement.txt").c_str());
    window.chbDetails->setFocus();
    QTest::keyClick(window.chbDetails, Qt::Key_Return);

    QCOMPARE(ErrorsOf(*boxes_),
             StringsOf({"Cannot open file \"" + workspace_->Path("Replacement/Replacement.txt") +
                        "\". No such file or directory."}));
    QCOMPARE(PaneTranscript(*window.reMemo), QStringList{QString()});
    QCOMPARE(Focused(), window.chbDetails);
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings());  // emptied before the failure
  }

  void enterOnAFocusedButtonClicksThatButton() {
    PrepareRun();
    TfKorvane& window = Open();
    QTest::mouseClick(window.bRunKorvane, Qt::LeftButton);
    window.bHelp->setFocus();
    QTest::keyClick(window.bHelp, Qt::Key_Return);
    QCOMPARE(PaneTranscript(*window.reMemo).first(), QStringLiteral("<b>KORVANE:</b>"));
    QCOMPARE(PaneTranscript(*window.reMemo).size(), 46);

    window.bClose->setFocus();
    QTest::keyClick(window.bClose, Qt::Key_Enter);
    QVERIFY(!window.isVisible());
    QCOMPARE(workspace_->Read("Output/" + kLegacyName).has_value(), true);  // no second run
  }

  void enterInThePaneDoesNotRun() {
    PrepareRun();
    TfKorvane& window = Open();
    window.reMemo->setFocus();
    QTest::keyClick(window.reMemo, Qt::Key_Return);
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings("from an earlier run"));
    QCOMPARE(PaneTranscript(*window.reMemo).first(), QStringLiteral("<b>KORVANE:</b>"));
  }

  void closeButtonClosesTheWindow() {
    TfKorvane& window = Open();
    QTest::mouseClick(window.bClose, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(SettingsNow(), Settings());  // nothing is written on the way out
  }

  void languageChange_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("arrow key") << "arrow";
    QTest::newRow("first keystroke of an edit") << "R";
    QTest::newRow("first keystroke in lower case") << "r";
    QTest::newRow("choice from the list") << "list";
  }

  void languageChange() {
    QFETCH(QString, how);
    TfKorvane& window = Open();
    const QStringList help = PaneTranscript(*window.reMemo);
    window.cbLang->setFocus();
    if (how == "arrow") {
      QTest::keyClick(window.cbLang, Qt::Key_Down);
    } else if (how == "list") {
      window.cbLang->showPopup();
      QAbstractItemView* list = window.cbLang->view();
      QTRY_VERIFY(list->isVisible());
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Return);
    } else {
      window.cbLang->lineEdit()->selectAll();
      QTest::keyClicks(window.cbLang, how);
    }

    QCOMPARE(SettingsNow(), Settings("lang=RU\r\ndetails=-1\r\n"));
    QCOMPARE(QString::fromStdString(CurrentLanguage), QStringLiteral("RU"));
    QCOMPARE(window.cbLang->currentText(), QStringLiteral("RU"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane by Quenlow"));
    QCOMPARE(window.lResults->text(), QStringLiteral("Результаты:"));
    QCOMPARE(window.bRunKorvane->text(), QStringLiteral("&Выполнить"));
    QCOMPARE(window.bClose->text(), QStringLiteral("&Закрыть"));
    QCOMPARE(window.bHelp->text(), QString());
    QCOMPARE(window.lLang->text(), QStringLiteral("Язык"));
    QCOMPARE(window.lDetails->text(), QStringLiteral("Детали"));
    QCOMPARE(window.lLang->pos(), QPoint(174, 16));
    QCOMPARE(window.lDetails->pos(), QPoint(268, 16));
    QCOMPARE(Focused(), window.bRunKorvane);
    QCOMPARE(PaneTranscript(*window.reMemo), help);  // the pane keeps its language until Help

    QTest::mouseClick(window.bHelp, Qt::LeftButton);
    QCOMPARE(PaneTranscript(*window.reMemo).at(9), QStringLiteral("<b>КАК ИСПОЛЬЗОВАТЬ ПРОГРАММУ:</b>"));
  }

  void backToEnglishRestoresTheEnglishCaptions() {
    WriteSettings("lang=RU");
    TfKorvane& window = Open();
    window.cbLang->setFocus();
    QTest::keyClick(window.cbLang, Qt::Key_Up);
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=-1\r\n"));
    QCOMPARE(window.bRunKorvane->text(), QStringLiteral("&Run"));
    QCOMPARE(window.lLang->pos(), QPoint(164, 16));
    QCOMPARE(window.lDetails->pos(), QPoint(270, 16));
    QCOMPARE(window.lResults->text(), QStringLiteral("Results list:"));
  }

  void anEditMatchingNoItemKeepsTheLanguage() {
    WriteSettings("lang=RU");
    TfKorvane& window = Open();
    window.cbLang->setFocus();
    window.cbLang->lineEdit()->end(false);
    QTest::keyClick(window.cbLang, Qt::Key_X);
    QCOMPARE(window.cbLang->currentText(), QStringLiteral("RUx"));
    QCOMPARE(SettingsNow(), Settings("lang=RU\r\ndetails=-1\r\n"));
    QCOMPARE(window.lLang->text(), QStringLiteral("Язык"));
    QCOMPARE(Focused(), window.bRunKorvane);

    // With no item shown, a change of the details box keeps the language too.
    window.chbDetails->setFocus();
    QTest::keyClick(window.chbDetails, Qt::Key_Space);
    QCOMPARE(SettingsNow(), Settings("lang=RU\r\ndetails=0\r\n"));
  }

  void deletingInTheLanguageBoxCompletesNothing() {
    TfKorvane& window = Open();
    window.cbLang->setFocus();
    window.cbLang->lineEdit()->end(false);
    QTest::keyClick(window.cbLang, Qt::Key_Backspace);
    QCOMPARE(window.cbLang->currentText(), QStringLiteral("E"));
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=-1\r\n"));
    QCOMPARE(Focused(), window.bRunKorvane);
  }

  void languageChangeThatCannotBeSavedKeepsCaptionsAndFocus() {
    WriteSettings("lang=EN\r\ndetails=-1\r\n");
    ::chmod(workspace_->Path("Settings.txt").c_str(), 0444);
    TfKorvane& window = Open();
    window.cbLang->setFocus();
    QTest::keyClick(window.cbLang, Qt::Key_Down);

    QCOMPARE(ErrorsOf(*boxes_),
             StringsOf({"Cannot create file \"" + workspace_->Path("Settings.txt") +
                        "\". Permission denied."}));
    QCOMPARE(QString::fromStdString(CurrentLanguage), QStringLiteral("RU"));
    QCOMPARE(window.lResults->text(), QStringLiteral("Results list:"));
    QCOMPARE(Focused(), window.cbLang);
  }

  void detailsChangeWritesTheFileOnly() {
    TfKorvane& window = Open();
    window.chbDetails->setFocus();
    QTest::keyClick(window.chbDetails, Qt::Key_Space);
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=0\r\n"));
    QCOMPARE(DetailsFlag, false);
    QCOMPARE(Focused(), window.chbDetails);
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane by Quenlow"));

    window.chbDetails->setChecked(true);  // a change from code is a click too
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=-1\r\n"));
  }

  void languageSelectedFromCodeRaisesNoChange() {
    TfKorvane& window = Open();
    window.ApplyToControls("RU", true);
    QCOMPARE(window.cbLang->currentText(), QStringLiteral("RU"));
    QCOMPARE(SettingsNow(), Settings());
    QCOMPARE(window.lLang->text(), QStringLiteral("Language"));
  }

  void tabVisitsTheControlsInOrder() {
    TfKorvane& window = Open();
    QCOMPARE(Focused(), window.bRunKorvane);
    const QList<QWidget*> expected{window.bClose, window.bHelp, window.cbLang,
                                   window.chbDetails, window.reMemo, window.bRunKorvane};
    for (QWidget* next : expected) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      QCOMPARE(Focused(), next);
    }
    for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
      QTest::keyClick(Focused(), Qt::Key_Backtab);
      QCOMPARE(Focused(), *it);
    }
  }

  // Ctrl+C and the arrow keys work on a selection made by mouse only if the click took the focus.
  void aClickInThePaneTakesTheFocus() {
    TfKorvane& window = Open();
    QTest::mouseClick(window.reMemo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(Focused(), window.reMemo);
  }

  void focusReturnsToRunAfterARun() {
    PrepareRun();
    TfKorvane& window = Open();
    window.cbLang->setFocus();
    QTest::keyClick(window.cbLang, Qt::Key_Return);
    QCOMPARE(Focused(), window.bRunKorvane);
  }

  void controlAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");  // an empty width or height: sized to the caption
    QTest::addColumn<bool>("enabled");
    QTest::newRow("lResults") << "lResults" << "fKorvane" << QRect(8, 8, 0, 0) << true;
    QTest::newRow("Panel1") << "Panel1" << "fKorvane" << QRect(0, 368, 507, 49) << true;
    QTest::newRow("bSettings") << "bSettings" << "Panel1" << QRect(153, 6, 184, 35) << true;
    QTest::newRow("lLang") << "lLang" << "Panel1" << QRect(164, 16, 0, 0) << true;
    QTest::newRow("lDetails") << "lDetails" << "Panel1" << QRect(270, 16, 0, 0) << true;
    QTest::newRow("bOk") << "bOk" << "Panel1" << QRect(232, -40, 75, 25) << false;
    QTest::newRow("bClose") << "bClose" << "Panel1" << QRect(393, 11, 80, 25) << true;
    QTest::newRow("bRunKorvane") << "bRunKorvane" << "Panel1" << QRect(31, 11, 98, 25) << true;
    QTest::newRow("bHelp") << "bHelp" << "Panel1" << QRect(360, 11, 27, 25) << true;
    QTest::newRow("cbLang") << "cbLang" << "Panel1" << QRect(219, 14, 41, 21) << true;
    QTest::newRow("chbDetails") << "chbDetails" << "Panel1" << QRect(313, 16, 17, 17) << true;
    QTest::newRow("lbResults") << "lbResults" << "fKorvane" << QRect(8, 27, 433, 290) << false;
    QTest::newRow("reMemo") << "reMemo" << "fKorvane" << QRect(8, 27, 491, 335) << true;
  }

  void controlAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, enabled);
    TfKorvane& window = Open();
    QCOMPARE(window.size(), QSize(507, 417));
    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->pos(), geometry.topLeft());
    if (!geometry.isEmpty()) QCOMPARE(control->size(), geometry.size());
    QCOMPARE(control->isEnabled(), enabled);
  }

  void glyphButtonsShowTheirIcons() {
    TfKorvane& window = Open();
    for (QPushButton* button : {window.bRunKorvane, window.bClose, window.bHelp}) {
      QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    }
    QVERIFY(window.bRunKorvane->isDefault());
  }

  void hiddenControlsCanNeverBeSeenFocusedOrUsed() {
    PrepareRun();
    TfKorvane& window = Open();
    QVERIFY(window.bOk->visibleRegion().isEmpty());
    QCOMPARE(window.bOk->focusPolicy(), Qt::NoFocus);
    QCOMPARE(window.lbResults->focusPolicy(), Qt::NoFocus);
    QCOMPARE(window.lbResults->count(), 0);
    // Every point of the list box belongs to the pane in front of it.
    const QRect list = window.lbResults->geometry();
    for (const QPoint& point : {list.topLeft(), list.topRight(), list.center(), list.bottomLeft(),
                                list.bottomRight()}) {
      QWidget* shown = window.childAt(point);
      QVERIFY(shown == window.reMemo || window.reMemo->isAncestorOf(shown));
    }
    QTest::mouseClick(window.bOk, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&window, Qt::LeftButton, {}, list.center());
    QCOMPARE(window.lbResults->count(), 0);
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings("from an earlier run"));
  }

  void resize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("pane");
    QTest::newRow("larger") << QSize(800, 600) << QRect(8, 27, 491, 335);
    // Smaller than designed: the pane ends above the panel and inside the window, scroll bars
    // and all.
    QTest::newRow("smaller") << QSize(400, 300) << QRect(8, 27, 384, 218);
    QTest::newRow("wider only") << QSize(900, 417) << QRect(8, 27, 491, 335);
    QTest::newRow("a little shorter") << QSize(507, 400) << QRect(8, 27, 491, 318);
  }

  void resize() {
    QFETCH(QSize, size);
    QFETCH(QRect, pane);
    TfKorvane& window = Open();
    window.resize(size);
    QTRY_COMPARE(window.size(), size);
    QCOMPARE(window.Panel1->geometry(), QRect(0, size.height() - 49, size.width(), 49));
    QCOMPARE(window.reMemo->geometry(), pane);
    QCOMPARE(window.lResults->pos(), QPoint(8, 8));
    QCOMPARE(window.bClose->geometry(), QRect(393, 11, 80, 25));
    QCOMPARE(window.cbLang->geometry(), QRect(219, 14, 41, 21));
    // The panel's controls stay in view in front of the pane.
    QVERIFY(window.Panel1->isAncestorOf(window.childAt(QPoint(60, size.height() - 25))));
  }
};

}  // namespace korvane

QTEST_MAIN(korvane::MainWindowTest)
#include "main_window_test.moc"

// The main window driven as a user drives it: start-up from each kind of settings file, runs by
// click, Enter and accelerator, the language and details boxes, focus, tab order and layout.
#include "ui/main_window.h"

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
#include <memory>
#include <optional>

#include "ui/results_memo.h"
#include "ui_test_support.h"
#include "window/design_geometry.h"

// Drives a real TfKorvane against a workspace folder of its own and reads the outcome from the
// controls, the pane's transcript, the files on disk and the errors that RecordingBoxes collected.
// A test first writes the settings and run files it needs, then calls Open, because start-up reads
// the settings, and then sends clicks and keys. Runs are asynchronous, so their results are read
// after WaitForRun. The metatype declared here lets an optional string be a column of test data;
// it has to stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace korvane {
namespace {

using Settings = std::optional<std::string>;  // a settings file's bytes, or no file

// Text 1 occurs in the input that PrepareRun writes and text 2 does not, so one run covers both
// outcomes: 1 of 2 texts found, and the file listed as partially updated.
constexpr char kItems[] =
    "UPDATE_BEGIN_1\nold line\nUPDATE_END_1\nUPDATE_BEGIN_2\nnowhere\nUPDATE_END_2\n";
constexpr char kReplacements[] =
    "UPDATE_BEGIN_1\nnew line\nUPDATE_END_1\nUPDATE_BEGIN_2\nx\nUPDATE_END_2\n";
// A file name in Windows-1251, as legacy Russian workspaces have them ("Пример.txt").
const std::string kLegacyName = "\xcf\xf0\xe8\xec\xe5\xf0.txt";

// Keeps the order in which the errors were raised. As a QStringList, the result lets QCOMPARE name
// the first entry that differs.
QStringList ErrorsOf(const RecordingBoxes& boxes) {
  QStringList errors;
  for (const std::string& error : boxes.Errors) errors << QString::fromStdString(error);
  return errors;
}

QRect AsQRect(const ScreenRect& rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }
QPoint AsQPoint(const design::LabelPlace& place) { return {place.Left, place.Top}; }

// Converts as ErrorsOf does, so expected messages built from workspace paths compare equal to the
// recorded ones.
QStringList StringsOf(std::initializer_list<std::string> texts) {
  QStringList result;
  for (const std::string& text : texts) result << QString::fromStdString(text);
  return result;
}

}  // namespace

// The members build on each other: window_ is given boxes_ and the workspace's folder, and
// controls_ belongs to window_. Open fills the last two, so a test must call it before it touches
// either.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::EmptyWorkspace> workspace_;
  std::unique_ptr<RecordingBoxes> boxes_;
  std::unique_ptr<TfKorvane> window_;
  std::unique_ptr<WindowControls> controls_;  // of window_

  // No value means no file at all, which start-up treats as a case of its own. Call this before
  // Open, since a later write would not be seen by start-up.
  void WriteSettings(const Settings& settings) {
    if (settings) workspace_->Write("Settings.txt", *settings);
  }

  // Creates the window as the program does and shows it as the active window.
  TfKorvane& Open() {
    window_ = std::make_unique<TfKorvane>(*boxes_, WindowFiles{workspace_->Folder(), {}});
    window_->show();
    window_->activateWindow();
    // Key presses and the focus checks need an active window, as focusWidget is null without one.
    // QVERIFY returns without a value and so cannot be used in a function that returns a
    // reference; qFatal ends the whole program instead.
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the window did not become active");
    controls_ = std::make_unique<WindowControls>(*window_);
    return *window_;
  }

  // Gives no value when the file does not exist, so comparing with Settings() checks that nothing
  // was written.
  Settings SettingsNow() const { return workspace_->Read("Settings.txt"); }
  QWidget* Focused() const { return QApplication::focusWidget(); }

  // The stale file serves as a witness. A run empties the output folder early, even one that fails
  // later, so a test can tell from this file whether a run has started.
  void PrepareRun() {
    workspace_->Write("Input/" + kLegacyName, "alpha\nold line\nomega\n");
    workspace_->Write("Replacement/ItemsToBeReplaced.txt", kItems);
    workspace_->Write("Replacement/Replacement.txt", kReplacements);
    workspace_->Write("Output/stale.txt", "from an earlier run");
  }

  // A run goes on its own thread: the window's events are processed until it has ended.
  void WaitForRun() { QTRY_VERIFY_WITH_TIMEOUT(!window_->Behaviour().Running(), 60'000); }

  // For a run with details on, however it was started. A check that fails here returns from this
  // helper and marks the test as failed, but the caller's next lines still run.
  void CheckRunResult() {
    WaitForRun();
    // The pane shows the name decoded from its Windows-1251 bytes, while the output file checked
    // below keeps those bytes as its name.
    QCOMPARE(PaneTranscript(*controls_->reMemo),
             Lines({"1. Пример.txt", "    1 - found & replaced", "    2 - not", "", "---", "",
                    "<b>1 of 1 files were updated</b>",
                    "<b>1 of 2 texts were found and replaced</b>", "", "---", "",
                    "<b>Partially updated files:</b>", "", "1. Пример.txt", "", "---", "", ""}));
    // The input had bare line feeds; the output has a carriage return before each of them, on the
    // untouched lines too.
    QCOMPARE(workspace_->Read("Output/" + kLegacyName), Settings("alpha\r\nnew line\r\nomega\r\n"));
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings());
    QCOMPARE(Focused(), controls_->bRunKorvane);
    QCOMPARE(ErrorsOf(*boxes_), QStringList());
  }

 private slots:
  void init() {
    // Some tests close their window. By default Qt would then ask the application to quit, with
    // more tests still to run.
    QApplication::setQuitOnLastWindowClosed(false);
    workspace_ = std::make_unique<test::EmptyWorkspace>();
    boxes_ = std::make_unique<RecordingBoxes>();
  }

  void cleanup() {
    // Takes things down in the reverse order of their making, so the window goes while the boxes
    // and the folder it was given still exist. It runs after a failed test as well.
    controls_.reset();
    window_.reset();
    boxes_.reset();
    workspace_.reset();
  }

  // The "box" column is what the language box shows and "language" is what the window's logic
  // holds. They differ in rows where start-up stops part-way or the language has no item in the
  // box.
  void startUp_data() {
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("results");    // lResults' caption
    QTest::addColumn<QString>("firstLine");  // of the pane
    QTest::addColumn<Settings>("settingsAfter");
    QTest::addColumn<QString>("language");  // CurrentLanguage afterwards
    QTest::addColumn<bool>("details");      // DetailsFlag afterwards

    // The designed title marks a start-up that applied no language, and the English one a start-up
    // that did. The title is the same under Russian.
    const QString designed = QStringLiteral("Korvane");
    const QString english = QStringLiteral("Korvane by Quenlow");
    const QString helpHeading = QStringLiteral("<b>KORVANE:</b>");
    QTest::newRow("no settings file")
        << Settings() << QStringList() << "EN" << true << english << "Results list:" << helpHeading
        << Settings() << "EN" << true;
    // The file has no final line break and must stay without one: with details on, start-up has
    // nothing to save.
    QTest::newRow("Russian, details on")
        << Settings("lang=RU\ndetails=-1") << QStringList() << "RU" << true << english
        << "Результаты:" << helpHeading << Settings("lang=RU\ndetails=-1") << "RU" << true;
    // Turning the check box off counts as a change and saves the file. The two lines, given with
    // details first and bare line feeds, come back with lang first and full line ends.
    QTest::newRow("details off rewrites the file from the controls")
        << Settings("details=0\nlang=RU\n") << QStringList() << "RU" << false << english
        << "Результаты:" << helpHeading << Settings("lang=RU\r\ndetails=0\r\n") << "RU" << false;
    // The language line comes first and is already held when the second line fails, so
    // CurrentLanguage is RU while the controls still stand as designed.
    QTest::newRow("details=maybe")
        << Settings("lang=RU\r\ndetails=maybe\r\n")
        << QStringList{"'maybe' is not a valid boolean value."} << "EN" << true << designed
        << "Results list:"
        << "" << Settings("lang=RU\r\ndetails=maybe\r\n") << "RU" << true;
    // The empty line stops the reading, so details=0 after it has no effect and the flag stays on.
    QTest::newRow("an empty line")
        << Settings("lang=RU\r\n\r\ndetails=0\r\n") << QStringList{"Range check error."} << "EN"
        << true << designed << "Results list:"
        << "" << Settings("lang=RU\r\n\r\ndetails=0\r\n") << "RU" << true;
    // An unknown language is no error. It is held as it stands, but the box keeps EN, the captions
    // stay as designed and the pane stays empty.
    QTest::newRow("lang=de, details on")
        << Settings("lang=de\r\ndetails=-1\r\n") << QStringList() << "EN" << true << designed
        << "Results list:"
        << "" << Settings("lang=de\r\ndetails=-1\r\n") << "de" << true;
    // Here the change of the check box saves what the controls show. The box shows EN, so "de" is
    // replaced by EN in the file and in CurrentLanguage, and the English captions and help then
    // follow.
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
    QCOMPARE(controls_->cbLang->currentText(), box);
    QCOMPARE(controls_->chbDetails->isChecked(), checked);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(controls_->lResults->text(), results);
    QCOMPARE(PaneTranscript(*controls_->reMemo).first(), firstLine);
    QCOMPARE(SettingsNow(), settingsAfter);
    QCOMPARE(QString::fromStdString(window_->Behaviour().CurrentLanguage()), language);
    QCOMPARE(window_->Behaviour().DetailsFlag(), details);
    QCOMPARE(Focused(), controls_->bRunKorvane);
    // Holds for each row, so an unknown language in the settings must not add an item to the box.
    QCOMPARE(controls_->cbLang->count(), 2);
    // The Help button's tooltip speaks the language of the captions, set with them.
    QCOMPARE(controls_->bHelp->toolTip(), results == QStringLiteral("Результаты:")
                                              ? QStringLiteral("Справка")
                                              : QStringLiteral("Help"));
  }

  void startUpThatCannotRewriteTheSettingsStopsThere() {
    WriteSettings("details=0\r\n");
    ::chmod(workspace_->Path("Settings.txt").c_str(), 0444);
    TfKorvane& window = Open();

    // The file was made read-only before Open, and details=0 makes start-up save it. This needs a
    // user whom permission bits bind; root could write the file all the same.
    QCOMPARE(ErrorsOf(*boxes_),
             StringsOf({"Cannot create file \"" + workspace_->Path("Settings.txt") +
                        "\". Permission denied."}));
    // The check box had already changed when the save failed. The designed title and the empty
    // pane below show that the steps after the save were not reached.
    QVERIFY(!controls_->chbDetails->isChecked());
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane"));
    QCOMPARE(PaneTranscript(*controls_->reMemo), QStringList{QString()});
    QCOMPARE(SettingsNow(), Settings("details=0\r\n"));
  }

  void captionsAsDesignedWhenNoLanguageApplies() {
    WriteSettings("lang=de");
    Open();
    QCOMPARE(controls_->bRunKorvane->text(), QStringLiteral("&Run"));
    QCOMPARE(controls_->bClose->text(), QStringLiteral("&Close"));
    // The designed caption is one space, while applying a language makes it empty, so this tells
    // the two states apart.
    QCOMPARE(controls_->bHelp->text(), QStringLiteral(" "));
    QCOMPARE(controls_->lLang->text(), QStringLiteral("Language"));
    QCOMPARE(controls_->lDetails->text(), QStringLiteral("Details"));
    QCOMPARE(controls_->lLang->pos(), AsQPoint(design::kDesignedLabels.Language));
    QCOMPARE(controls_->lDetails->pos(), AsQPoint(design::kDesignedLabels.Details));

    // A run under "de" writes the per-file lines only: every bilingual line is skipped.
    PrepareRun();
    QTest::mouseClick(controls_->bRunKorvane, Qt::LeftButton);
    WaitForRun();
    QCOMPARE(PaneTranscript(*controls_->reMemo), Lines({"1. Пример.txt", ""}));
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
      QTest::mouseClick(controls_->bRunKorvane, Qt::LeftButton);
    } else if (how == "details") {
      // Enter in a control that is not a button has to act as a click on Run. This case sends the
      // main Enter key and the next one the keypad's, so both are covered.
      controls_->chbDetails->setFocus();
      QTest::keyClick(controls_->chbDetails, Qt::Key_Return);
    } else if (how == "language") {
      controls_->cbLang->setFocus();
      QTest::keyClick(controls_->cbLang, Qt::Key_Enter);
    } else if (how == "accelerator") {
      // Starts from the pane, where plain Enter does not run anything, to show that the
      // accelerator works from there.
      controls_->reMemo->setFocus();
      QSignalSpy clicks(controls_->bRunKorvane, &QPushButton::clicked);
      QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
      // WaitForRun returns at once when no run is going. Without this wait it could do so before
      // the delayed click, and the checks would read the state from before the run.
      QTRY_COMPARE(clicks.count(), 1);  // a button's accelerator clicks it with a short animation
    } else {
      QTest::keyClick(controls_->bRunKorvane, Qt::Key_Return);
    }
    CheckRunResult();
    // Enter on the details box must start the run without also toggling the box.
    QCOMPARE(controls_->chbDetails->isChecked(), true);
  }

  void runWithDetailsOffLeavesOutTheSummary() {
    PrepareRun();
    WriteSettings("details=0");
    Open();
    QTest::mouseClick(controls_->bRunKorvane, Qt::LeftButton);
    WaitForRun();
    // In the full report checked by CheckRunResult, indexes 0 to 10 hold the file's lines, the two
    // totals and the rule after them, and index 11 starts the list of partially updated files.
    // With details off, just the empty last entry is left from index 11 on.
    QCOMPARE(PaneTranscript(*controls_->reMemo).mid(11), QStringList{QString()});
    QCOMPARE(PaneTranscript(*controls_->reMemo).at(6),
             QStringLiteral("<b>1 of 1 files were updated</b>"));
  }

  void runThatFailsShowsTheErrorAndLeavesTheFocus() {
    PrepareRun();
    Open();
    ::remove(workspace_->Path("Replacement/Replacement.txt").c_str());
    // Starting from the details box makes the focus check below meaningful: a run that succeeds
    // would have moved the focus to Run.
    controls_->chbDetails->setFocus();
    QTest::keyClick(controls_->chbDetails, Qt::Key_Return);
    WaitForRun();

    QCOMPARE(ErrorsOf(*boxes_),
             StringsOf({"Cannot open file \"" + workspace_->Path("Replacement/Replacement.txt") +
                        "\". No such file or directory."}));
    // The help text from start-up is gone, so the pane was cleared before the run failed, and no
    // part of a report was written.
    QCOMPARE(PaneTranscript(*controls_->reMemo), QStringList{QString()});
    QCOMPARE(Focused(), controls_->chbDetails);
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings());  // emptied before the failure
  }

  void enterOnAFocusedButtonClicksThatButton() {
    PrepareRun();
    TfKorvane& window = Open();
    QTest::mouseClick(controls_->bRunKorvane, Qt::LeftButton);
    WaitForRun();
    controls_->bHelp->setFocus();
    // Run is the default button, so if Enter went there instead of to Help, the pane would show a
    // report and not the help heading.
    QTest::keyClick(controls_->bHelp, Qt::Key_Return);
    QCOMPARE(PaneTranscript(*controls_->reMemo).first(), QStringLiteral("<b>KORVANE:</b>"));
    QCOMPARE(PaneTranscript(*controls_->reMemo).size(), 46);

    controls_->bClose->setFocus();
    QTest::keyClick(controls_->bClose, Qt::Key_Enter);
    QVERIFY(!window.isVisible());
    QCOMPARE(workspace_->Read("Output/" + kLegacyName).has_value(), true);  // no second run
  }

  void enterInThePaneDoesNotRun() {
    PrepareRun();
    Open();
    controls_->reMemo->setFocus();
    // Both checks below look for traces of a run: the stale file would be gone, and the help text
    // would have given way to a report.
    QTest::keyClick(controls_->reMemo, Qt::Key_Return);
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings("from an earlier run"));
    QCOMPARE(PaneTranscript(*controls_->reMemo).first(), QStringLiteral("<b>KORVANE:</b>"));
  }

  void closeButtonClosesTheWindow() {
    TfKorvane& window = Open();
    QTest::mouseClick(controls_->bClose, Qt::LeftButton);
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
    // Kept to show further down that a change of language leaves the pane's text alone.
    const QStringList help = PaneTranscript(*controls_->reMemo);
    controls_->cbLang->setFocus();
    if (how == "arrow") {
      QTest::keyClick(controls_->cbLang, Qt::Key_Down);
    } else if (how == "list") {
      controls_->cbLang->showPopup();
      QAbstractItemView* list = controls_->cbLang->view();
      // The keys go to the list itself, so it must be on screen before they are sent.
      QTRY_VERIFY(list->isVisible());
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Return);
    } else {
      // With EN selected, the keystroke replaces it and the box completes R or r to RU. Without
      // the selection the letter would be added to EN, which matches no item.
      controls_->cbLang->lineEdit()->selectAll();
      QTest::keyClicks(controls_->cbLang, how);
    }

    // There was no settings file before; the change creates one with both settings, details
    // included.
    QCOMPARE(SettingsNow(), Settings("lang=RU\r\ndetails=-1\r\n"));
    QCOMPARE(QString::fromStdString(window_->Behaviour().CurrentLanguage()), QStringLiteral("RU"));
    QCOMPARE(controls_->cbLang->currentText(), QStringLiteral("RU"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane by Quenlow"));
    QCOMPARE(controls_->lResults->text(), QStringLiteral("Результаты:"));
    QCOMPARE(controls_->bRunKorvane->text(), QStringLiteral("&Выполнить"));
    QCOMPARE(controls_->bClose->text(), QStringLiteral("&Закрыть"));
    QCOMPARE(controls_->bHelp->text(), QString());
    QCOMPARE(controls_->lLang->text(), QStringLiteral("Язык"));
    QCOMPARE(controls_->lDetails->text(), QStringLiteral("Детали"));
    QCOMPARE(controls_->lLang->pos(), AsQPoint(design::LabelsOf("RU")->Language));
    QCOMPARE(controls_->lDetails->pos(), AsQPoint(design::LabelsOf("RU")->Details));
    QCOMPARE(Focused(), controls_->bRunKorvane);
    QCOMPARE(PaneTranscript(*controls_->reMemo), help);  // the pane keeps its language until Help

    QTest::mouseClick(controls_->bHelp, Qt::LeftButton);
    // Index 9 is row 10, the first heading that differs between the languages. Row 1 reads the
    // same in both and would prove nothing.
    QCOMPARE(PaneTranscript(*controls_->reMemo).at(9),
             QStringLiteral("<b>КАК ИСПОЛЬЗОВАТЬ ПРОГРАММУ:</b>"));
  }

  void backToEnglishRestoresTheEnglishCaptions() {
    WriteSettings("lang=RU");
    Open();
    controls_->cbLang->setFocus();
    QTest::keyClick(controls_->cbLang, Qt::Key_Up);
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=-1\r\n"));
    QCOMPARE(controls_->bRunKorvane->text(), QStringLiteral("&Run"));
    // The label positions belong to the language as much as the captions do, so they have to come
    // back with it.
    QCOMPARE(controls_->lLang->pos(), AsQPoint(design::LabelsOf("EN")->Language));
    QCOMPARE(controls_->lDetails->pos(), AsQPoint(design::LabelsOf("EN")->Details));
    QCOMPARE(controls_->lResults->text(), QStringLiteral("Results list:"));
  }

  void anEditMatchingNoItemKeepsTheLanguage() {
    WriteSettings("lang=RU");
    Open();
    controls_->cbLang->setFocus();
    // Puts the cursor at the end with nothing selected, so the X is added to RU and does not
    // replace it.
    controls_->cbLang->lineEdit()->end(false);
    QTest::keyClick(controls_->cbLang, Qt::Key_X);
    QCOMPARE(controls_->cbLang->currentText(), QStringLiteral("RUx"));
    // The file started without a details line, so its presence shows that the edit did save, with
    // the language that was in force before.
    QCOMPARE(SettingsNow(), Settings("lang=RU\r\ndetails=-1\r\n"));
    QCOMPARE(controls_->lLang->text(), QStringLiteral("Язык"));
    QCOMPARE(Focused(), controls_->bRunKorvane);

    // With no item shown, a change of the details box keeps the language too.
    controls_->chbDetails->setFocus();
    QTest::keyClick(controls_->chbDetails, Qt::Key_Space);
    QCOMPARE(SettingsNow(), Settings("lang=RU\r\ndetails=0\r\n"));
  }

  void deletingInTheLanguageBoxCompletesNothing() {
    Open();
    controls_->cbLang->setFocus();
    controls_->cbLang->lineEdit()->end(false);
    QTest::keyClick(controls_->cbLang, Qt::Key_Backspace);
    // Completion on this edit would turn E straight back into EN, and the user could not delete
    // the letter.
    QCOMPARE(controls_->cbLang->currentText(), QStringLiteral("E"));
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=-1\r\n"));
    QCOMPARE(Focused(), controls_->bRunKorvane);
  }

  void languageChangeThatCannotBeSavedKeepsCaptionsAndFocus() {
    WriteSettings("lang=EN\r\ndetails=-1\r\n");
    ::chmod(workspace_->Path("Settings.txt").c_str(), 0444);
    // With details on, start-up saves nothing, so the read-only file causes its one error at the
    // language change and not here.
    Open();
    controls_->cbLang->setFocus();
    QTest::keyClick(controls_->cbLang, Qt::Key_Down);

    QCOMPARE(ErrorsOf(*boxes_),
             StringsOf({"Cannot create file \"" + workspace_->Path("Settings.txt") +
                        "\". Permission denied."}));
    // The new language is taken before the save is tried, and the captions and the focus change
    // after it. A failed save therefore leaves RU held behind English captions.
    QCOMPARE(QString::fromStdString(window_->Behaviour().CurrentLanguage()), QStringLiteral("RU"));
    QCOMPARE(controls_->lResults->text(), QStringLiteral("Results list:"));
    QCOMPARE(Focused(), controls_->cbLang);
  }

  void detailsChangeWritesTheFileOnly() {
    TfKorvane& window = Open();
    controls_->chbDetails->setFocus();
    QTest::keyClick(controls_->chbDetails, Qt::Key_Space);
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=0\r\n"));
    QCOMPARE(window_->Behaviour().DetailsFlag(), false);
    // Unlike a change of language, this one leaves the focus where it is.
    QCOMPARE(Focused(), controls_->chbDetails);
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane by Quenlow"));

    controls_->chbDetails->setChecked(true);  // a change from code is a click too
    QCOMPARE(SettingsNow(), Settings("lang=EN\r\ndetails=-1\r\n"));
  }

  void languageSelectedFromCodeRaisesNoChange() {
    TfKorvane& window = Open();
    // Details is passed as true, the state the check box already has, so a write to the settings
    // could come from the language box alone.
    window.Behaviour().ApplyToControls("RU", true);
    QCOMPARE(controls_->cbLang->currentText(), QStringLiteral("RU"));
    QCOMPARE(SettingsNow(), Settings());
    QCOMPARE(controls_->lLang->text(), QStringLiteral("Language"));
  }

  void tabVisitsTheControlsInOrder() {
    Open();
    QCOMPARE(Focused(), controls_->bRunKorvane);
    // Starts with the control after Run and ends with Run itself, so the loop goes once round the
    // window. It also shows that Tab leaves the pane instead of being typed into it.
    const QList<QWidget*> expected{controls_->bClose, controls_->bHelp,
                                   controls_->cbLang, controls_->chbDetails,
                                   controls_->reMemo, controls_->bRunKorvane};
    for (QWidget* next : expected) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      QCOMPARE(Focused(), next);
    }
    // The focus is on Run, the last entry, so the way back starts one before it: pane, details,
    // language, Help, Close.
    for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
      QTest::keyClick(Focused(), Qt::Key_Backtab);
      QCOMPARE(Focused(), *it);
    }
  }

  // Ctrl+C and the arrow keys work on a selection made by mouse only if the click took the focus.
  void aClickInThePaneTakesTheFocus() {
    Open();
    // A scroll area receives its mouse events through the viewport, but the focus is expected on
    // the pane itself.
    QTest::mouseClick(controls_->reMemo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(Focused(), controls_->reMemo);
  }

  void focusReturnsToRunAfterARun() {
    PrepareRun();
    Open();
    controls_->cbLang->setFocus();
    QTest::keyClick(controls_->cbLang, Qt::Key_Return);
    WaitForRun();
    QCOMPARE(Focused(), controls_->bRunKorvane);
  }

  // Run and Close show our own check mark and cross, from the same pictures as the Windows
  // window, at every size they are drawn.
  void runAndCloseShowOurGlyphs() {
    Open();
    const std::pair<QPushButton*, QString> buttons[] = {
        {controls_->bRunKorvane, QStringLiteral(":/glyphs/run.ico")},
        {controls_->bClose, QStringLiteral(":/glyphs/close.ico")}};
    for (const auto& [button, glyph] : buttons) {
      const QIcon ours(glyph);
      // A glyph missing from the resources would give an empty icon. Checking for the 32 pixel
      // picture first keeps two empty images from passing as equal.
      QVERIFY2(ours.availableSizes().contains(QSize(32, 32)), qPrintable(glyph));
      for (const int side : {16, 32}) {
        const QImage shown = button->icon().pixmap(side).toImage();
        QCOMPARE(shown.size(), QSize(side, side));
        QCOMPARE(shown, ours.pixmap(side).toImage());
      }
    }
  }

  void controlAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");  // an empty width or height: sized to the caption
    // The rows come from the design table, so a control added there is tested without a change
    // here.
    for (const design::DesignedControl& control : design::kControls) {
      const QString name = QString::fromLatin1(control.Name.data(), control.Name.size());
      // Takes the name as a plain C string, without its length, so the names in the table must end
      // in a null character; the other conversions pass the size.
      QTest::newRow(control.Name.data())
          << name << QString::fromLatin1(control.Parent.data(), control.Parent.size())
          << AsQRect(control.Rect);
    }
  }

  void controlAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    TfKorvane& window = Open();
    QCOMPARE(window.size(), QSize(design::kClientWidth, design::kClientHeight));
    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // A control's position is relative to its parent, so the position check below means something
    // just when the parent is right.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->pos(), geometry.topLeft());
    // Controls sized to their captions have an empty rectangle in the table, and for them the
    // position alone is compared.
    if (!geometry.isEmpty()) QCOMPARE(control->size(), geometry.size());
    // Only the two controls nobody ever sees are disabled.
    QCOMPARE(control->isEnabled(), name != "bOk" && name != "lbResults");
  }

  void glyphButtonsShowTheirIcons() {
    Open();
    for (QPushButton* button : {controls_->bRunKorvane, controls_->bClose, controls_->bHelp}) {
      QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    }
    // This is what lets Enter in the language or details box start a run.
    QVERIFY(controls_->bRunKorvane->isDefault());
  }

  void hiddenControlsCanNeverBeSeenFocusedOrUsed() {
    PrepareRun();
    TfKorvane& window = Open();
    QVERIFY(controls_->bOk->visibleRegion().isEmpty());
    QCOMPARE(controls_->bOk->focusPolicy(), Qt::NoFocus);
    QCOMPARE(controls_->lbResults->focusPolicy(), Qt::NoFocus);
    QCOMPARE(controls_->lbResults->count(), 0);
    // Every point of the list box belongs to the pane in front of it.
    const QRect list = controls_->lbResults->geometry();
    // Tries the four corners and the centre of the list.
    for (const QPoint& point :
         {list.topLeft(), list.topRight(), list.center(), list.bottomLeft(), list.bottomRight()}) {
      // childAt gives the innermost widget, which may be a part of the pane such as its viewport,
      // so descendants of the pane count as the pane.
      QWidget* shown = window.childAt(point);
      QVERIFY(shown == controls_->reMemo || controls_->reMemo->isAncestorOf(shown));
    }
    // Sends the click straight to the button, which a user could not reach, to show that it does
    // nothing even then. The stale file below proves that no run started.
    QTest::mouseClick(controls_->bOk, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&window, Qt::LeftButton, {}, list.center());
    QCOMPARE(controls_->lbResults->count(), 0);
    QCOMPARE(workspace_->Read("Output/stale.txt"), Settings("from an earlier run"));
  }

  void resize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("pane");
    // The pane does not grow with the window: it keeps its designed rectangle when there is more
    // room.
    QTest::newRow("larger") << QSize(800, 600) << AsQRect(design::kPane);
    // Smaller than designed: the pane ends above the panel and inside the window, scroll bars
    // and all.
    QTest::newRow("smaller") << QSize(400, 300) << QRect(8, 27, 384, 218);
    QTest::newRow("wider only") << QSize(900, design::kClientHeight) << AsQRect(design::kPane);
    // The pane ends at 27 + 318 = 345, which is 55 above the window's lower edge. The smaller
    // window keeps the same distance: 27 + 218 = 245 of 300.
    QTest::newRow("a little shorter") << QSize(design::kClientWidth, 400) << QRect(8, 27, 491, 318);
  }

  void resize() {
    QFETCH(QSize, size);
    QFETCH(QRect, pane);
    TfKorvane& window = Open();
    window.resize(size);
    // Waits for the size to take effect, as the layout checks below depend on it.
    QTRY_COMPARE(window.size(), size);
    // The panel keeps its height, sticks to the lower edge and spans the full width, whatever the
    // window's size.
    QCOMPARE(controls_->Panel1->geometry(),
             QRect(0, size.height() - design::kPanelHeight, size.width(), design::kPanelHeight));
    QCOMPARE(controls_->reMemo->geometry(), pane);
    QCOMPARE(controls_->lResults->pos(), AsQPoint(design::kResultsLabel));
    // Geometry is relative to the parent, so the designed rectangle holds even where the parent
    // itself has moved.
    QCOMPARE(controls_->bClose->geometry(), AsQRect(design::kClose));
    QCOMPARE(controls_->cbLang->geometry(), AsQRect(design::kLanguageBox));
    // The panel's controls stay in view in front of the pane.
    QVERIFY(controls_->Panel1->isAncestorOf(window.childAt(QPoint(60, size.height() - 25))));
  }
};

}  // namespace korvane

// Creates the QApplication that the widgets need and runs the private slots, with init and cleanup
// around each test and each data row. The moc output is included below because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(korvane::MainWindowTest)
#include "main_window_test.moc"

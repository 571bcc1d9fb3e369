// The main window TfKorvane: every control of the program, start-up, the Run and Help buttons, and
// the language and details boxes with the settings file behind them. The window owns its controls
// through Qt's parent chain; the entry point owns the one instance, fKorvane.
#pragma once

#include <string>

#include <QWidget>

#include "report/bilingual.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace korvane {

class MessageBoxes;
class ResultsMemo;

// The interface language and the details option: shared by the whole program for the life of the
// process, written only by LoadSettings and ReadControls. "EN" and on at start.
extern LanguageCode CurrentLanguage;
extern bool DetailsFlag;

// Where the window finds its files. An empty field means the usual place: the workspace is the
// folder of the executable, and the settings file is Settings.txt in the workspace.
struct WindowFiles {
  std::string WorkspaceFolder;
  std::string SettingsFile;
};

class TfKorvane : public QWidget {
  Q_OBJECT

 public:
  // Makes every control as designed, then runs FormCreate while the window is still hidden. An
  // error of start-up is shown in the error box of `boxes`, which must outlive the window; the
  // window is complete all the same.
  explicit TfKorvane(MessageBoxes& boxes, WindowFiles files = {}, QWidget* parent = nullptr);
  ~TfKorvane() override;

  // The controls, in their declared order. Each has its member name as object name.
  QLabel* const lResults;
  QFrame* const Panel1;        // docked at the bottom, following the window's width
  QPushButton* const bOk;      // disabled and clipped away by Panel1: never seen nor used
  QPushButton* const bClose;
  QPushButton* const bRunKorvane;  // the default button
  QListWidget* const lbResults;    // disabled, empty, wholly under reMemo: never seen nor used
  QPushButton* const bHelp;
  ResultsMemo* const reMemo;
  QFrame* const bSettings;  // the bevel around the language and details controls
  QComboBox* const cbLang;
  QCheckBox* const chbDetails;
  QLabel* const lLang;
  QLabel* const lDetails;

  // The event handlers. Each throws what it meets; the events call them through a wrapper that
  // shows the error box and lets the program go on.

  // Clears the pane, runs the replacement over the workspace with a report in CurrentLanguage
  // and DetailsFlag, then gives the focus to the pane and then to Run. After an error the focus
  // stays where it was and the pane keeps the report written so far.
  void bRunKorvaneClick();
  // Writes the help text into the pane in CurrentLanguage.
  void bHelpClick();
  // Start-up, in order: the settings path, LoadSettings, ApplyToControls, ApplyCaptions and a
  // click of bHelp. The first error ends it.
  void FormCreate();
  // Reads both controls, saves the settings, applies the captions and focuses Run.
  void cbLangChange();
  // Reads both controls and saves the settings.
  void chbDetailsClick();

  // Takes the language from the item the language box shows ("EN", "RU"; unchanged when its
  // edited text matches no item) and the details flag from the details box.
  void ReadControls(LanguageCode& language, bool& details);
  // Selects the item of `language` without raising cbLangChange (other languages leave the box
  // as it is) and sets the details box; a change of its state runs chbDetailsClick before this
  // returns and passes its error on.
  void ApplyToControls(const LanguageCode& language, bool details);
  // Sets the captions and the label positions of "EN" or "RU"; any other language changes nothing.
  void ApplyCaptions(const LanguageCode& language);

 protected:
  // Enter that no control took for itself clicks the default button.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpControls();
  void ConnectHandlers();
  // Runs `handler` as every event does: an error goes to the error box, and the pane shows what
  // the handler wrote before the box opens.
  void RunHandler(void (TfKorvane::*handler)());
  void LangTextEdited(const QString& text);
  void SelectLangItem(int index);
  int SelectedLangItem() const;
  std::string WorkspaceFolder() const;
  std::string SettingsFile() const;

  MessageBoxes& boxes_;
  const WindowFiles files_;
  QMetaObject::Connection focusWatch_;
  bool deletingLangText_ = false;  // the key that edits the language box deletes: no completion
};

}  // namespace korvane

// The main window's behaviour, whatever draws it: start-up, the Run and Help buttons, and the
// language and details boxes with the settings file behind them, over a WindowView. The Qt and the
// Win32 windows forward their events here and do what it asks of them. The behaviour holds the
// window's state (the interface language and the details option); the window owns the behaviour.
#pragma once

#include <string>
#include <string_view>

#include "report/bilingual.h"
#include "window/error_box.h"
#include "window/window_view.h"

namespace korvane {

// Where the window finds its files. An empty field means the usual place: the workspace is the
// folder of the executable, and the settings file is Settings.txt in the workspace.
struct WindowFiles {
  std::string WorkspaceFolder;
  std::string SettingsFile;
};

class WindowBehaviour {
 public:
  // `view` and `boxes` must outlive the behaviour.
  WindowBehaviour(WindowView& view, MessageBoxes& boxes, WindowFiles files = {});

  // The events. Each runs its handler; an error goes to the error box, after the pane shows what
  // the handler wrote, and the program goes on.
  void Created();  // once, when every control exists, before the window is shown
  void RunClicked();
  void HelpClicked();
  void LanguageChosen();  // an item picked from the language box's list
  // The language box's text edited by typing: `typed` is its new text (UTF-8), `deleting` tells
  // whether the key that changed it deleted.
  void LanguageTextEdited(std::string_view typed, bool deleting);
  void DetailsClicked();

  // The handlers. Each throws what it meets.

  // Clears the pane, runs the replacement over the workspace with a report in CurrentLanguage()
  // and DetailsFlag(), then gives the focus to the pane and then to Run. After an error the focus
  // stays where it was and the pane keeps the report written so far.
  void bRunKorvaneClick();
  // Writes the help text into the pane in CurrentLanguage().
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

  std::string WorkspaceFolder() const;
  std::string SettingsFile() const;

  // The interface language and the details option, written only by LoadSettings and ReadControls
  // (through FormCreate, cbLangChange and chbDetailsClick). "EN" and on at start.
  const LanguageCode& CurrentLanguage() const { return currentLanguage_; }
  bool DetailsFlag() const { return detailsFlag_; }

 private:
  void RunHandler(void (WindowBehaviour::*handler)());

  WindowView& view_;
  MessageBoxes& boxes_;
  const WindowFiles files_;
  LanguageCode currentLanguage_ = "EN";
  bool detailsFlag_ = true;
};

}  // namespace korvane

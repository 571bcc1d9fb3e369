// The main window's behaviour, whatever draws it: start-up, the Run and Help buttons, and the
// language and details boxes with the settings file behind them, over a WindowView. The Qt and the
// Win32 windows forward their events here and do what it asks of them. The behaviour holds the
// window's state (the interface language, the details option and the run under way); the window
// owns the behaviour.
//
// A run goes on a thread of its own (BackgroundRun) so that the window keeps answering: the pane
// fills in as files finish, Run, Help and both boxes are disabled, and once the run has gone on
// for two ticks the window shows the busy pointer and its progress in the title. Escape and a
// close ask whether to stop it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/run.h"
#include "report/bilingual.h"
#include "window/background_run.h"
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
  // `view` and `boxes` must outlive the behaviour. `run` makes the runs (tests hold it at chosen
  // points).
  WindowBehaviour(WindowView& view, MessageBoxes& boxes, WindowFiles files = {},
                  RunFunction run = RunReplacement);
  // Stops a run under way at its next boundary between files and waits for it; its calls are not
  // shown any more.
  ~WindowBehaviour();
  WindowBehaviour(const WindowBehaviour&) = delete;
  WindowBehaviour& operator=(const WindowBehaviour&) = delete;

  // The events. Each runs its handler; an error goes to the error box, after the pane shows what
  // the handler wrote, and the program goes on. While a run goes on, these do nothing: their
  // controls are disabled, and Enter must not start a second run.
  void Created();  // once, when every control exists, before the window is shown
  void RunClicked();
  void HelpClicked();
  void LanguageChosen();  // an item picked from the language box's list
  // The language box's text edited by typing: `typed` is its new text (UTF-8), `deleting` tells
  // whether the key that changed it deleted.
  void LanguageTextEdited(std::string_view typed, bool deleting);
  void DetailsClicked();

  // The events of a run under way.
  //
  // The view's answer to PostRunWake: shows the calls the run has made since (for a bounded time,
  // waking again for the rest). When the run has ended, the controls are enabled again, the
  // title and pointer are as before, and the focus goes to the pane and then to Run; after a
  // failure the error box shows its error and the focus is where it was before the run; after
  // a stop asked by a close the window closes.
  void RunCallsArrived();
  // The view's tick while ticking: from the second on, the busy pointer and the progress title.
  void Ticked();
  // Escape: during a run, asks whether to stop it; Yes stops it at its next boundary between files
  // and the window stays open.
  void EscapePressed();
  // The window is asked to close (Close, Alt+F4, the system): true when it may close now. During
  // a run it asks whether to stop; Yes stops the run, and the window closes once it has stopped.
  bool CloseRequested();
  bool Running() const { return run_ != nullptr; }

  // The handlers. Each throws what it meets.

  // Clears the pane and starts the replacement over the workspace with a report in
  // CurrentLanguage() and DetailsFlag(), on the run's own thread (see RunCallsArrived for its end).
  // After an error the pane keeps the report written so far.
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
  struct ActiveRun;

  void RunHandler(void (WindowBehaviour::*handler)());
  // Asks the stop question, the run waiting at its next boundary between files for the answer;
  // Yes asks it to stop there. Then shows the calls that came meanwhile.
  bool AskToStop();
  // Gives the window back after a run: controls, pointer, title and focus. Returns whether a
  // close waits for the run's end.
  bool EndRun();

  WindowView& view_;
  MessageBoxes& boxes_;
  const WindowFiles files_;
  const RunFunction runFunction_;
  LanguageCode currentLanguage_ = "EN";
  bool detailsFlag_ = true;
  std::unique_ptr<ActiveRun> run_;
  bool askingToStop_ = false;
};

}  // namespace korvane

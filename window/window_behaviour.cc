#include "window/window_behaviour.h"

#include <utility>

#include "engine/platform.h"
#include "engine/run.h"
#include "engine/settings_file.h"
#include "engine/workspace.h"
#include "report/run_report.h"
#include "window/captions.h"
#include "window/design_geometry.h"
#include "window/help_text.h"

namespace korvane {

WindowBehaviour::WindowBehaviour(WindowView& view, MessageBoxes& boxes, WindowFiles files)
    : view_(view), boxes_(boxes), files_(std::move(files)) {}

void WindowBehaviour::RunHandler(void (WindowBehaviour::*handler)()) {
  try {
    (this->*handler)();
  } catch (...) {
    view_.FlushPane();
    ShowCurrentError(boxes_);
    return;
  }
  view_.FlushPane();
}

void WindowBehaviour::Created() { RunHandler(&WindowBehaviour::FormCreate); }
void WindowBehaviour::RunClicked() { RunHandler(&WindowBehaviour::bRunKorvaneClick); }
void WindowBehaviour::HelpClicked() { RunHandler(&WindowBehaviour::bHelpClick); }
void WindowBehaviour::LanguageChosen() { RunHandler(&WindowBehaviour::cbLangChange); }
void WindowBehaviour::DetailsClicked() { RunHandler(&WindowBehaviour::chbDetailsClick); }

void WindowBehaviour::LanguageTextEdited(std::string_view typed, bool deleting) {
  // The box completes typed text to the first item that begins with it, in any letter case, and
  // so selects that item; deleting completes nothing.
  if (!deleting) {
    if (const int item = CompletedLanguageItem(typed); item >= 0) view_.SelectLanguageItem(item);
  }
  LanguageChosen();
}

void WindowBehaviour::bRunKorvaneClick() {
  ResultsPane& pane = view_.Pane();
  pane.Clear();
  RunReport report(pane, currentLanguage_, detailsFlag_);
  RunReplacement(WorkspaceFolder(), report);
  view_.FlushPane();
  view_.Focus(Control::Pane);
  view_.Focus(Control::Run);
}

void WindowBehaviour::bHelpClick() { WriteHelpText(view_.Pane(), currentLanguage_); }

void WindowBehaviour::FormCreate() {
  const std::string settingsPath = SettingsFile();
  LoadSettings(settingsPath, currentLanguage_, detailsFlag_);
  ApplyToControls(currentLanguage_, detailsFlag_);
  ApplyCaptions(currentLanguage_);
  HelpClicked();
}

void WindowBehaviour::cbLangChange() {
  const std::string settingsPath = SettingsFile();
  ReadControls(currentLanguage_, detailsFlag_);
  SaveSettings(settingsPath, currentLanguage_, detailsFlag_);
  ApplyCaptions(currentLanguage_);
  view_.Focus(Control::Run);
}

void WindowBehaviour::chbDetailsClick() {
  const std::string settingsPath = SettingsFile();
  ReadControls(currentLanguage_, detailsFlag_);
  SaveSettings(settingsPath, currentLanguage_, detailsFlag_);
}

void WindowBehaviour::ReadControls(LanguageCode& language, bool& details) {
  const int item = view_.LanguageItem();
  if (item == kEnglishItem) language = "EN";
  if (item == kRussianItem) language = "RU";
  details = view_.DetailsChecked();
}

void WindowBehaviour::ApplyToControls(const LanguageCode& language, bool details) {
  if (language == "EN") view_.SelectLanguageItem(kEnglishItem);
  if (language == "RU") view_.SelectLanguageItem(kRussianItem);
  if (view_.DetailsChecked() == details) return;
  // The state change is the box's click event, but here it runs inside start-up, which must see
  // its error: the handler is called directly rather than through the event's wrapper.
  view_.SetDetailsChecked(details);
  chbDetailsClick();
}

void WindowBehaviour::ApplyCaptions(const LanguageCode& language) {
  const Captions* captions = CaptionsOf(language);
  const design::PanelLabels* labels = design::LabelsOf(language);
  if (captions == nullptr || labels == nullptr) return;
  view_.SetCaption(Control::Window, captions->Window);
  view_.SetCaption(Control::ResultsLabel, captions->Results);
  view_.SetCaption(Control::Run, captions->Run);
  view_.SetCaption(Control::Help, captions->Help);
  view_.SetToolTip(Control::Help, captions->HelpTip);
  view_.SetCaption(Control::Close, captions->Close);
  view_.SetCaption(Control::LanguageLabel, captions->Lang);
  view_.MoveLabel(Control::LanguageLabel, labels->Language.Left);
  view_.SetCaption(Control::DetailsLabel, captions->Details);
  view_.MoveLabel(Control::DetailsLabel, labels->Details.Left);
  view_.SetPaneMenu(captions->CopyItem, captions->SelectAllItem);
}

std::string WindowBehaviour::WorkspaceFolder() const {
  return files_.WorkspaceFolder.empty() ? WorkspaceFolderOf(ExecutablePath())
                                        : files_.WorkspaceFolder;
}

std::string WindowBehaviour::SettingsFile() const {
  if (!files_.SettingsFile.empty()) return files_.SettingsFile;
  return files_.WorkspaceFolder.empty() ? SettingsPath()
                                        : MakeWorkspacePaths(files_.WorkspaceFolder).SettingsFile;
}

}  // namespace korvane

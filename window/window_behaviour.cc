#include "window/window_behaviour.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "engine/forwarding_listener.h"
#include "engine/platform.h"
#include "engine/run.h"
#include "engine/settings_file.h"
#include "engine/workspace.h"
#include "report/run_report.h"
#include "window/captions.h"
#include "window/design_geometry.h"
#include "window/help_text.h"

namespace korvane {
namespace {

// The controls a run disables: the report's language and details cannot change half-way, a second
// run cannot start and the help text cannot replace the report.
constexpr std::array kLockedByRun{Control::Run, Control::Help, Control::LanguageBox,
                                  Control::DetailsBox};

bool LockedByRun(Control control) {
  return std::find(kLockedByRun.begin(), kLockedByRun.end(), control) != kLockedByRun.end();
}

// A run that ends within this many ticks shows neither the busy pointer nor a progress title.
constexpr int kTicksBeforeBusy = 2;

// How long one RunCallsArrived may show calls before it lets the message loop go on.
constexpr auto kDeliveryBudget = std::chrono::milliseconds(20);

// Counts the files as the report shows them.
class ProgressCounter : public ForwardingListener {
 public:
  using ForwardingListener::ForwardingListener;

  void RunStarted(std::int64_t inputEntries) override {
    filesTotal_ = inputEntries;
    ForwardingListener::RunStarted(inputEntries);
  }
  void FileFinished() override {
    ++filesDone_;
    ForwardingListener::FileFinished();
  }

  // -1 until the run has listed Input.
  std::int64_t FilesTotal() const { return filesTotal_; }
  std::int64_t FilesDone() const { return filesDone_; }

 private:
  std::int64_t filesTotal_ = -1;
  std::int64_t filesDone_ = 0;
};

}  // namespace

struct WindowBehaviour::ActiveRun {
  ActiveRun(ResultsPane& pane, const LanguageCode& language, bool details, Control focus,
            const RunFunction& run, std::string workspaceFolder, std::function<void()> wake)
      : Report(pane, language, details),
        Counter(Report),
        FocusAtStart(focus),
        Worker(run, std::move(workspaceFolder), std::move(wake)) {}

  RunReport Report;
  ProgressCounter Counter;
  const Control FocusAtStart;
  int Ticks = 0;
  bool Busy = false;
  std::string Title;  // the progress title shown, if any
  bool CloseWhenEnded = false;
  BackgroundRun Worker;  // last: its thread starts once the rest is ready, and is joined first
};

WindowBehaviour::WindowBehaviour(WindowView& view, MessageBoxes& boxes, WindowFiles files,
                                 RunFunction run)
    : view_(view), boxes_(boxes), files_(std::move(files)), runFunction_(std::move(run)) {}

WindowBehaviour::~WindowBehaviour() = default;

void WindowBehaviour::RunHandler(void (WindowBehaviour::*handler)()) {
  if (run_ != nullptr) return;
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
  if (run_ != nullptr) return;
  if (!deleting) {
    if (const int item = CompletedLanguageItem(typed); item >= 0) view_.SelectLanguageItem(item);
  }
  LanguageChosen();
}

void WindowBehaviour::bRunKorvaneClick() {
  std::string workspaceFolder = WorkspaceFolder();
  ResultsPane& pane = view_.Pane();
  pane.Clear();
  const Control focus = view_.FocusedControl();
  // Its calls reach the window from the message loop only, after the controls below are set.
  run_ = std::make_unique<ActiveRun>(pane, currentLanguage_, detailsFlag_, focus, runFunction_,
                                     std::move(workspaceFolder), [this] { view_.PostRunWake(); });
  // The keyboard stays usable: the focus leaves a control the run disables for the pane.
  if (LockedByRun(focus)) view_.Focus(Control::Pane);
  for (const Control control : kLockedByRun) view_.SetEnabled(control, false);
  view_.SetTicking(true);
}

void WindowBehaviour::RunCallsArrived() {
  if (run_ == nullptr || askingToStop_) return;
  bool ended = false;
  try {
    ended = run_->Worker.Deliver(run_->Counter, kDeliveryBudget);
  } catch (...) {
    const bool close = EndRun();
    view_.FlushPane();
    ShowCurrentError(boxes_);
    if (close) view_.CloseWindow();
    return;
  }
  view_.FlushPane();
  if (!ended) return;
  if (EndRun()) {
    view_.CloseWindow();
    return;
  }
  view_.Focus(Control::Pane);
  view_.Focus(Control::Run);
}

bool WindowBehaviour::EndRun() {
  const std::unique_ptr<ActiveRun> run = std::move(run_);
  view_.SetTicking(false);
  if (run->Busy) {
    view_.SetBusy(false);
    if (const Captions* captions = CaptionsOf(currentLanguage_)) {
      view_.SetCaption(Control::Window, captions->Window);
    }
  }
  for (const Control control : kLockedByRun) view_.SetEnabled(control, true);
  if (LockedByRun(run->FocusAtStart) && view_.FocusedControl() == Control::Pane) {
    view_.Focus(run->FocusAtStart);
  }
  return run->CloseWhenEnded;
}

void WindowBehaviour::Ticked() {
  if (run_ == nullptr) return;
  ActiveRun& run = *run_;
  if (++run.Ticks < kTicksBeforeBusy) return;
  if (!run.Busy) {
    run.Busy = true;
    view_.SetBusy(true);
  }
  const std::int64_t total = run.Counter.FilesTotal();
  if (total < 0) return;
  const std::int64_t done = run.Counter.FilesDone();
  view_.ShowRunProgress(done, total);
  std::string title = RunProgressTitle(currentLanguage_, done, total);
  if (title.empty() || title == run.Title) return;
  view_.SetCaption(Control::Window, title);
  run.Title = std::move(title);
}

void WindowBehaviour::EscapePressed() {
  if (run_ != nullptr && !askingToStop_ && !run_->Worker.StopRequested()) AskToStop();
}

bool WindowBehaviour::CloseRequested() {
  if (run_ == nullptr) return true;
  if (askingToStop_) return false;
  if (!run_->Worker.StopRequested() && !AskToStop()) return false;
  // The run may have ended while the question was open.
  if (run_ == nullptr) return true;
  run_->CloseWhenEnded = true;
  return false;
}

bool WindowBehaviour::AskToStop() {
  const Captions* captions = CaptionsOf(currentLanguage_);
  const Captions& texts = captions != nullptr ? *captions : DesignCaptions();
  // The run waits at its next boundary between files for the answer: Yes stops it where it
  // stood when asked, not where it got to while the user read the question.
  BackgroundRun& worker = run_->Worker;
  worker.Pause(true);
  askingToStop_ = true;
  const bool stop = boxes_.AskYesNo(std::string(texts.StopQuestion), texts.Yes, texts.No);
  askingToStop_ = false;
  if (stop) worker.RequestStop();
  worker.Pause(false);
  RunCallsArrived();
  return stop;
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

// The main window TfKorvane on Windows: every control of the program as designed (positions and
// sizes at 96 dots per inch, scaled to the monitor's), with its events forwarded to the window's
// behaviour (window/window_behaviour.h), which it serves as WindowView. The entry point owns the
// one instance and runs the message loop through NextMessage and Translate.
#pragma once

#include <windows.h>

#include <shobjidl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "win32/pane_control.h"
#include "window/design_geometry.h"
#include "window/window_behaviour.h"
#include "window/window_view.h"

namespace korvane {

class MainWindow : private WindowView {
 public:
  // Makes every control as designed, then raises Created while the window is still hidden. An
  // error of start-up is shown in the error box of `boxes`, which must outlive the window; the
  // window is complete all the same.
  // `files` and `run` as for WindowBehaviour (tests choose them).
  MainWindow(HINSTANCE instance, MessageBoxes& boxes, WindowFiles files = {},
             RunFunction run = RunReplacement);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The top-level window, for the boxes that are modal to it.
  HWND Handle() const { return fKorvane_; }
  // Shows the window with the focus on Run, the first tab stop.
  void Show(int how);
  // Waits for the thread's next message; false at WM_QUIT. A run's calls are shown from here, and
  // only while no other message waits: posted messages come before input, painting and timers,
  // so a run that posted its wake again after every delivery would starve the keyboard, the
  // pane's painting and the progress ticks.
  bool NextMessage(MSG& message);
  // Handles a message of the loop meant for the window's keyboard interface (Tab, Enter,
  // accelerators) or the run's wake; false when the message is to be dispatched as usual.
  bool Translate(MSG& message);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(HINSTANCE instance);
  void Layout();
  // Sizes the pane, and the idle list under it, for a client area of this size, in pixels.
  void PlacePane(int clientWidth, int clientHeight);
  void ApplyFonts();
  void OnCommand(int id, int code);
  void MarkDefaultButton(HWND focused);
  HWND HandleOf(Control control) const;
  void SizeLabel(HWND label);

  // WindowView
  void SetCaption(Control control, std::string_view caption) override;
  void MoveLabel(Control label, int left) override;
  void SetToolTip(Control control, std::string_view tip) override;
  void SetPaneMenu(std::string_view copy, std::string_view selectAll) override;
  int LanguageItem() const override;
  void SelectLanguageItem(int item) override;
  bool DetailsChecked() const override;
  void SetDetailsChecked(bool checked) override;
  void Focus(Control control) override;
  Control FocusedControl() const override;
  void SetEnabled(Control control, bool enabled) override;
  ResultsPane& Pane() override { return *reMemo_; }
  void FlushPane() override { reMemo_->Flush(); }
  void PostRunWake() override;
  void SetTicking(bool ticking) override;
  void SetBusy(bool busy) override;
  void ShowRunProgress(std::int64_t filesDone, std::int64_t filesTotal) override;
  void CloseWindow() override;

  // Asks the control under the mouse for its pointer again, as a move of the mouse would.
  void RefreshPointer() const;

  HWND fKorvane_ = nullptr;
  HWND lResults_ = nullptr;
  HWND Panel1_ = nullptr;
  HWND bOk_ = nullptr;
  HWND bClose_ = nullptr;
  HWND bRunKorvane_ = nullptr;
  HWND lbResults_ = nullptr;
  HWND bHelp_ = nullptr;
  std::unique_ptr<PaneControl> reMemo_;
  HWND cbLang_ = nullptr;
  HWND cbLangEdit_ = nullptr;
  HWND chbDetails_ = nullptr;
  HWND lLang_ = nullptr;
  HWND lDetails_ = nullptr;

  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  // The buttons' pictures at the window's DPI, replaced when it changes.
  HICON helpIcon_ = nullptr;
  HICON runGlyph_ = nullptr;
  HICON closeGlyph_ = nullptr;
  HWND toolTips_ = nullptr;  // the tooltips of the window's controls
  // Each control's tooltip, kept alive for the tooltip control, which points at the text.
  std::map<Control, std::wstring> toolTipTexts_;
  design::PanelLabels labels_ = design::kDesignedLabels;  // where the language put the labels
  bool deletingLangText_ = false;  // the key that edits the language box deletes: no completion
  bool settingLangText_ = false;   // the program, not the user, changes the box's text
  HWND focusBeforeDeactivation_ = nullptr;

  // Where the run's thread posts its wakes: the window, written once by the constructor before any
  // run can start. fKorvane_ itself is cleared when the window goes, by the window's thread.
  HWND wakeTarget_ = nullptr;
  bool runCallsWaiting_ = false;  // a wake taken by Translate, its calls not yet shown
  bool busy_ = false;  // the busy pointer is shown over the whole window
  // The taskbar button's progress, once the shell has made the button and offers the interface.
  UINT taskbarButtonCreated_ = 0;
  ITaskbarList3* taskbar_ = nullptr;

  WindowBehaviour behaviour_;
};

}  // namespace korvane

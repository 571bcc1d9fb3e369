// WindowView: what the window's behaviour asks of a window on screen. The Qt window and the Win32
// window implement it over their controls; the behaviour's tests over a recording.
#pragma once

#include <cstdint>
#include <string_view>

#include "report/results_pane.h"

namespace korvane {

// The controls the behaviour names.
enum class Control {
  Window,         // the title bar
  ResultsLabel,   // lResults
  Run,            // bRunKorvane
  Help,           // bHelp
  Close,          // bClose
  LanguageLabel,  // lLang
  DetailsLabel,   // lDetails
  LanguageBox,    // cbLang
  DetailsBox,     // chbDetails
  Pane            // reMemo
};

class WindowView {
 public:
  virtual ~WindowView() = default;

  // Sets the title, a button's caption or a label's caption; a label takes the size of its text.
  // `caption` is UTF-8 and may hold a "&" before an accelerator letter.
  virtual void SetCaption(Control control, std::string_view caption) = 0;
  // Moves a label's left edge to `left`, in the designed window's pixels.
  virtual void MoveLabel(Control label, int left) = 0;
  // Sets the tooltip of a control, UTF-8.
  virtual void SetToolTip(Control control, std::string_view tip) = 0;
  // Sets the two entries of the pane's context menu, UTF-8 with "&" before an accelerator.
  virtual void SetPaneMenu(std::string_view copy, std::string_view selectAll) = 0;

  // The item of the language box whose text the box shows exactly, or -1 when its edited text
  // names no item.
  virtual int LanguageItem() const = 0;
  // Selects the item and shows its text, raising no event of the box.
  virtual void SelectLanguageItem(int item) = 0;
  virtual bool DetailsChecked() const = 0;
  // Ticks or clears the details box, raising no event of the box.
  virtual void SetDetailsChecked(bool checked) = 0;

  virtual void Focus(Control control) = 0;
  // The control that has the keyboard focus; Window when it is none of the others.
  virtual Control FocusedControl() const = 0;
  // Enables or disables a button or a box; a disabled one takes no input and looks so.
  virtual void SetEnabled(Control control, bool enabled) = 0;

  // The results pane, and how the window brings what was written to it onto the screen: at the
  // end of every handler and before an error box opens.
  virtual ResultsPane& Pane() = 0;
  virtual void FlushPane() = 0;

  // While a run goes on (see WindowBehaviour): the window's thread must stay free, so the run
  // reaches it through these.
  //
  // Callable from any thread: arranges one call of WindowBehaviour::RunCallsArrived on the
  // window's thread, from its message loop (a posted message, a queued call), never from inside
  // this call.
  virtual void PostRunWake() = 0;
  // Starts or stops calling WindowBehaviour::Ticked every kRunTickMilliseconds from the message
  // loop.
  virtual void SetTicking(bool ticking) = 0;
  // Shows the working-in-the-background pointer over the window, or the usual ones again.
  virtual void SetBusy(bool busy) = 0;
  // How far the run is, for a window that shows it beside its title (the task bar button on
  // Windows); called while busy, and SetBusy(false) ends it.
  virtual void ShowRunProgress(std::int64_t /*filesDone*/, std::int64_t /*filesTotal*/) {}
  // Closes the window as its Close button does, from the message loop: the close is asked of
  // WindowBehaviour::CloseRequested once more.
  virtual void CloseWindow() = 0;
};

// How often a view calls WindowBehaviour::Ticked while ticking.
inline constexpr int kRunTickMilliseconds = 100;

}  // namespace korvane

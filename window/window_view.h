// WindowView: what the window's behaviour asks of a window on screen. The Qt window and the Win32
// window implement it over their controls; the behaviour's tests over a recording.
#pragma once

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

  // The item of the language box whose text the box shows exactly, or -1 when its edited text
  // names no item.
  virtual int LanguageItem() const = 0;
  // Selects the item and shows its text, raising no event of the box.
  virtual void SelectLanguageItem(int item) = 0;
  virtual bool DetailsChecked() const = 0;
  // Ticks or clears the details box, raising no event of the box.
  virtual void SetDetailsChecked(bool checked) = 0;

  virtual void Focus(Control control) = 0;

  // The results pane, and how the window brings what was written to it onto the screen: at the
  // end of every handler and before an error box opens.
  virtual ResultsPane& Pane() = 0;
  virtual void FlushPane() = 0;
};

}  // namespace korvane

// PaneControl: the results pane on Windows. A custom read-only control over PaneModel that draws
// only the lines in view, each wholly bold or plain and never wrapped, with both scroll bars
// always shown, a caret, selection by keys and mouse, and Copy; a report of a million lines is
// shown at once and scrolls as lightly as a short one. The window owns it as reMemo and hands it
// to the help text and the run report as their ResultsPane. Screen readers read it through
// PaneAutomation.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "pane/pane_model.h"
#include "pane/pane_scroll.h"
#include "report/results_pane.h"
#include "win32/pane_automation.h"

namespace korvane {

class PaneControl : public ResultsPane, private PaneLayout, private AutomatedPane {
 public:
  // Registers the window class once per process.
  static void Register(HINSTANCE instance);

  PaneControl(HWND parent, int id, UINT dpi);
  ~PaneControl() override;
  PaneControl(const PaneControl&) = delete;
  PaneControl& operator=(const PaneControl&) = delete;

  HWND Handle() const override { return window_; }
  // Takes the fonts and metrics of `dpi`.
  void SetDpi(UINT dpi);

  void Clear() override;
  void SetStyle(TextStyle style) override { model_.SetStyle(style); }
  // The line is stored at once; the scroll bars and the view follow at the next Flush.
  void AddLine(const std::string& line) override;
  void MoveToTop() override;

  // Brings the scroll bars up to the lines appended since the last call and, when the caret was at
  // the end and in view before them, scrolls it (AddLine took it along) into view again; a user
  // who scrolled or selected elsewhere keeps their view. The window calls it when a handler ends
  // and as a run's lines arrive; should nobody, it happens by itself once control returns to the
  // message loop.
  void Flush();

  const PaneModel& Model() const override { return model_; }
  // Puts the selected text on the clipboard, lines ended by CR LF; with nothing selected the
  // clipboard is left alone.
  void Copy() const;
  // The entries of the context menu, "&" before an accelerator letter; English at first.
  void SetMenuTexts(std::wstring copy, std::wstring selectAll);

  // The pane's UI Automation provider, made when first asked for; the pane keeps its reference,
  // and a client that keeps the provider longer adds its own.
  IRawElementProviderSimple* AutomationProvider();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  // PaneLayout, from the fonts' measures.
  double XOf(TextPosition position) const override;
  std::ptrdiff_t ColumnAt(std::ptrdiff_t line, double x) const override;
  std::ptrdiff_t NextColumn(std::ptrdiff_t line, std::ptrdiff_t column, bool word) const override;
  std::ptrdiff_t PreviousColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                bool word) const override;
  std::ptrdiff_t PageLines() const override { return FullyVisibleLines(); }

  // AutomatedPane, in pane_control_automation.cc.
  void SelectText(TextPosition anchor, TextPosition caret) override;
  void ShowText(TextPosition position, bool atTop) override;
  std::pair<std::ptrdiff_t, std::ptrdiff_t> ShownLines() const override;
  RECT BoxOf(std::ptrdiff_t line, std::ptrdiff_t from, std::ptrdiff_t to) const override;
  TextPosition PositionAt(POINT point) const override { return PositionAt(point.x, point.y); }
  // WM_GETOBJECT: the provider for the automation core, anything else as any window answers.
  LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam);
  // Tells the automation clients, if there is a provider and they listen.
  void Announce(EVENTID event);
  // Cuts the provider off the pane before the pane goes.
  void DisconnectAutomation();

  HFONT FontOf(std::ptrdiff_t line) const { return model_.IsBold(line) ? bold_ : plain_; }
  int Width(std::ptrdiff_t line, std::ptrdiff_t columns) const;
  // A line's width from a table of character advances: cheap enough for every appended line.
  double EstimatedWidth(std::u16string_view text, bool bold);
  int FullyVisibleLines() const;
  RECT TextArea() const;
  // The place a click at (x, y) in the client area puts the caret at, or with `onCharacter` the
  // character it falls on.
  TextPosition PositionAt(int x, int y, bool onCharacter = false) const;
  // The column nearest to `x` pixels from the start of `line`, or the character `x` falls on.
  std::ptrdiff_t ColumnAtX(std::ptrdiff_t line, double x, bool onCharacter) const;

  void UpdateScrollBars();
  void NoteExactWidth(std::ptrdiff_t line);
  void ScrollTo(std::ptrdiff_t firstLine, int left);
  void EnsureCaretVisible();
  void PlaceCaret();
  void AfterSelectionChange();
  void Paint(HDC dc, const RECT& dirty);
  void OnKey(WPARAM key);
  void OnScroll(int bar, WORD request);
  void ShowContextMenu(int x, int y);

  HWND window_ = nullptr;
  PaneModel model_;
  std::wstring copyText_ = L"&Copy";
  std::wstring selectAllText_ = L"Select All";
  UINT dpi_ = 96;
  HFONT plain_ = nullptr;
  HFONT bold_ = nullptr;
  HDC measure_ = nullptr;  // a memory DC for measuring text
  int lineHeight_ = 1;
  int ascent_ = 0;
  int charWidth_ = 6;
  std::array<std::vector<float>, 2> advances_;  // plain and bold, -1 until first asked for
  std::ptrdiff_t measuredLines_ = 0;            // lines whose width went into scroll_

  // The widest line as far as known, and the rules of the scroll ranges and the caret's
  // visibility.
  PaneScroll scroll_;
  std::ptrdiff_t firstLine_ = 0;  // the line at the top of the view
  int left_ = 0;                  // pixels scrolled to the right
  bool flushPosted_ = false;
  bool linesAdded_ = false;
  bool followCaret_ = true;  // Flush scrolls the caret into view; decided by the first AddLine
  bool selectingByMouse_ = false;
  PaneAutomation* automation_ = nullptr;  // holds a reference
};

}  // namespace korvane

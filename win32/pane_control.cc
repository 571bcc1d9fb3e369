/*
 * Runs a read-only text view in a window of its own: model_ holds the lines and the selection,
 * scroll_ does the scrolling arithmetic, and firstLine_ (a line) and left_ (pixels) say what is in
 * view. AddLine only stores a line and posts a message; Flush later measures the new lines, sets
 * the scroll bars and follows the caret. Messages come through Procedure to Handle, and a changed
 * selection ends in AfterSelectionChange, which scrolls, repaints and tells screen readers.
 * UpdateScrollBars brings both scroll positions into range, so code that sets them must go through
 * it.
 */
#include "win32/pane_control.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "pane/drawn_runs.h"
#include "win32/design.h"
#include "win32/window_owner.h"

namespace korvane {
namespace {

constexpr wchar_t kClassName[] = L"KorvaneResultsPane";
constexpr UINT kFlushMessage = WM_APP + 1;
constexpr int kDesignMargin = 4;  // between the frame and the text, as text controls leave it
// The menu ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen.
constexpr UINT_PTR kCopyCommand = 1;
constexpr UINT_PTR kSelectAllCommand = 2;

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

const wchar_t* Wide(std::u16string_view text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}

}  // namespace

void PaneControl::Register(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS. No background brush is set,
  // since Paint fills the area itself.
  type.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  type.lpfnWndProc = &PaneControl::Procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
  type.lpszClassName = kClassName;
  RegisterClassExW(&type);
}

PaneControl::PaneControl(HWND parent, int id, UINT dpi) {
  // One entry for each UTF-16 unit, so any char16_t is a valid index; a negative width means not
  // measured yet.
  for (auto& table : advances_) table.assign(0x10000, -1.0f);
  measure_ = CreateCompatibleDC(nullptr);
  // Messages arrive before this call returns. `this` travels as the creation parameter and
  // Procedure sets window_ at WM_NCCREATE, so the handlers have the handle in time.
  window_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, kClassName, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPSIBLINGS, 0, 0, 0, 0,
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
  SetDpi(dpi);
}

PaneControl::~PaneControl() {
  DisconnectAutomation();
  // The window is not destroyed here and may still get messages, so its link to this object is
  // cut. window_ is already null if WM_NCDESTROY came first.
  if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DeleteDC(measure_);
  DeleteObject(plain_);
  DeleteObject(bold_);
}

void PaneControl::SetDpi(UINT dpi) {
  dpi_ = dpi;
  const HFONT plain = MakeDesignFont(dpi, false);
  const HFONT bold = MakeDesignFont(dpi, true);
  DeleteObject(plain_);
  DeleteObject(bold_);
  plain_ = plain;
  bold_ = bold;
  TEXTMETRICW plainMetrics{};
  TEXTMETRICW boldMetrics{};
  SelectObject(measure_, bold_);
  GetTextMetricsW(measure_, &boldMetrics);
  SelectObject(measure_, plain_);
  GetTextMetricsW(measure_, &plainMetrics);
  // All lines share one height, the larger of the two fonts', so a line's place follows from its
  // index alone: 15 for plain and 17 for bold give 17. The 1 keeps it positive.
  lineHeight_ =
      std::max({1, static_cast<int>(plainMetrics.tmHeight + plainMetrics.tmExternalLeading),
                static_cast<int>(boldMetrics.tmHeight + boldMetrics.tmExternalLeading)});
  ascent_ = std::max(plainMetrics.tmAscent, boldMetrics.tmAscent);
  charWidth_ = std::max(1, static_cast<int>(plainMetrics.tmAveCharWidth));
  scroll_.SetMetrics(Scaled(kDesignMargin, dpi), lineHeight_);
  // The cached widths belong to the old fonts, so they are dropped, and measuredLines_ goes back
  // to 0 to make Flush measure each line again.
  for (auto& table : advances_) std::fill(table.begin(), table.end(), -1.0f);
  scroll_.ForgetWidths();
  measuredLines_ = 0;
  if (!linesAdded_) followCaret_ = true;  // the caret stays in view at the new size
  // Set even when no line is pending, because Flush returns at once without it.
  linesAdded_ = true;
  Flush();
  InvalidateRect(window_, nullptr, TRUE);
}

void PaneControl::Clear() {
  model_.Clear();
  scroll_.ForgetWidths();
  measuredLines_ = 0;
  firstLine_ = 0;
  left_ = 0;
  selectingByMouse_ = false;
  // A flush message may still be in the queue. With this false it does nothing, and flushPosted_
  // stays as it is, so a line added before the message arrives is still served by it.
  linesAdded_ = false;
  UpdateScrollBars();
  PlaceCaret();
  InvalidateRect(window_, nullptr, TRUE);
  Announce(automation::kTextChangedEvent);
}

void PaneControl::AddLine(const std::string& line) {
  // Asked only for the first line of a batch, and before the model grows, since the answer depends
  // on the model and the view as they stood without the new lines.
  if (!linesAdded_) {
    followCaret_ = scroll_.FollowsAppendedLines(model_, firstLine_, TextArea().bottom);
  }
  model_.AddLine(line);
  linesAdded_ = true;
  // One message serves a whole batch: 500 calls before the queue is read post one message and lead
  // to one flush.
  if (!flushPosted_) {
    flushPosted_ = true;
    PostMessageW(window_, kFlushMessage, 0, 0);
  }
}

void PaneControl::MoveToTop() {
  Flush();
  model_.Select({}, {});
  ScrollTo(0, 0);
  AfterSelectionChange();
}

void PaneControl::Flush() {
  if (!linesAdded_) return;
  linesAdded_ = false;
  for (; measuredLines_ < model_.LineCount(); ++measuredLines_) {
    scroll_.NoteWidth(EstimatedWidth(model_.Line(measuredLines_), model_.IsBold(measuredLines_)));
  }
  UpdateScrollBars();
  if (followCaret_) EnsureCaretVisible();
  PlaceCaret();
  InvalidateRect(window_, nullptr, TRUE);
  Announce(automation::kTextChangedEvent);
}

// Adds up cached widths of single UTF-16 units, which is fast but ignores how neighbours affect
// each other. NoteExactWidth supplies the measured width once a line is drawn or the caret is
// brought into view on it. The font is selected only at the first width missing from the cache.
double PaneControl::EstimatedWidth(std::u16string_view text, bool bold) {
  std::vector<float>& table = advances_[bold ? 1 : 0];
  double width = 0;
  bool selected = false;
  for (const char16_t c : text) {
    float& advance = table[c];
    if (advance < 0) {
      if (!selected) {
        SelectObject(measure_, bold ? bold_ : plain_);
        selected = true;
      }
      INT measured = 0;
      GetCharWidth32W(measure_, c, c, &measured);
      advance = static_cast<float>(measured);
    }
    width += advance;
  }
  return width;
}

// Measures the start of the line up to `columns` as one string, leaving out the margin and left_.
// substr cuts a count past the end down to the line's length.
int PaneControl::Width(std::ptrdiff_t line, std::ptrdiff_t columns) const {
  const std::u16string_view text = model_.Line(line).substr(0, static_cast<std::size_t>(columns));
  if (text.empty()) return 0;
  SelectObject(measure_, FontOf(line));
  SIZE size{};
  GetTextExtentPoint32W(measure_, Wide(text), static_cast<int>(text.size()), &size);
  return size.cx;
}

double PaneControl::XOf(TextPosition position) const {
  return Width(position.Line, position.Column);
}

std::ptrdiff_t PaneControl::ColumnAt(std::ptrdiff_t line, double x) const {
  return ColumnAtX(line, x, false);
}

std::ptrdiff_t PaneControl::ColumnAtX(std::ptrdiff_t line, double x, bool onCharacter) const {
  const std::u16string_view text = model_.Line(line);
  if (text.empty() || x <= 0) return 0;
  SelectObject(measure_, FontOf(line));
  std::vector<INT> ends(text.size());
  SIZE size{};
  // With no place given for the number of characters that fit, the limit of 0 is ignored, and
  // `ends` receives the distance from the line's start to the end of each unit.
  GetTextExtentExPointW(measure_, Wide(text), static_cast<int>(text.size()), 0, nullptr,
                        ends.data(), &size);
  // The boundary nearest to x: past a character once x is beyond its middle; or the character
  // that x falls on. Never inside a surrogate pair.
  int before = 0;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    // With ends of 8 and 16, x = 5 is past the first middle, 4, but before the second, 12, and
    // gives column 1; with onCharacter, 5 is below 8 and gives column 0.
    if (onCharacter ? x < ends[i] : x < (before + ends[i]) / 2.0) {
      // A low surrogate at i means the boundary would split a pair, so it moves back to the pair's
      // start.
      const bool insidePair = i > 0 && text[i] >= 0xDC00 && text[i] <= 0xDFFF;
      return static_cast<std::ptrdiff_t>(insidePair ? i - 1 : i);
    }
    before = ends[i];
  }
  return static_cast<std::ptrdiff_t>(text.size());
}

std::ptrdiff_t PaneControl::NextColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                       bool word) const {
  return ColumnAfter(model_.Line(line), column, word);
}

std::ptrdiff_t PaneControl::PreviousColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                           bool word) const {
  return ColumnBefore(model_.Line(line), column, word);
}

RECT PaneControl::TextArea() const {
  RECT area{};
  GetClientRect(window_, &area);
  return area;
}

int PaneControl::FullyVisibleLines() const { return scroll_.PageLines(TextArea().bottom); }

TextPosition PaneControl::PositionAt(int x, int y, bool onCharacter) const {
  const std::ptrdiff_t line = scroll_.LineAt(y, firstLine_, model_.LineCount());
  // Client x becomes a distance from the line's start: with a margin of 4 and left_ at 100, x = 24
  // gives 120.
  return {line, ColumnAtX(line, x - scroll_.Margin() + left_, onCharacter)};
}

void PaneControl::UpdateScrollBars() {
  const RECT area = TextArea();
  const int page = FullyVisibleLines();
  // One more line than appended: the empty one after the last break.
  const std::ptrdiff_t lines = model_.LineCount() + 1;
  firstLine_ = std::clamp<std::ptrdiff_t>(firstLine_, 0,
                                          scroll_.LastFirstLine(model_.LineCount(), area.bottom));
  // The range is inclusive, so 10 appended lines give 11 lines and a maximum of 10.
  // SIF_DISABLENOSCROLL grays out a bar with nothing to scroll instead of hiding it, which would
  // change the client area.
  SCROLLINFO vertical{
      sizeof vertical,         SIF_ALL | SIF_DISABLENOSCROLL, 0, static_cast<int>(lines - 1),
      static_cast<UINT>(page), static_cast<int>(firstLine_),  0};
  SetScrollInfo(window_, SB_VERT, &vertical, FALSE);

  const int content = static_cast<int>(scroll_.ContentWidth());
  const int width = std::max(1, static_cast<int>(area.right));
  left_ = std::clamp(left_, 0, static_cast<int>(scroll_.LastLeft(width)));
  SCROLLINFO horizontal{sizeof horizontal,
                        SIF_ALL | SIF_DISABLENOSCROLL,
                        0,
                        content - 1,
                        static_cast<UINT>(width),
                        left_,
                        0};
  SetScrollInfo(window_, SB_HORZ, &horizontal, FALSE);
  // Both bars are drawn with the next paint rather than each at once: drawn right away they cost
  // the window's thread most of its time while a run's lines keep arriving.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void PaneControl::NoteExactWidth(std::ptrdiff_t line) {
  if (scroll_.NoteWidth(Width(line, model_.LineLength(line)))) UpdateScrollBars();
}

void PaneControl::ScrollTo(std::ptrdiff_t firstLine, int left) {
  firstLine_ = firstLine;
  left_ = left;
  UpdateScrollBars();
  PlaceCaret();
  InvalidateRect(window_, nullptr, TRUE);
}

void PaneControl::EnsureCaretVisible() {
  const TextPosition caret = model_.Caret();
  // The exact width comes first: left_ is limited by the content width, and an estimate that is
  // too small would stop the view short of the caret.
  NoteExactWidth(caret.Line);
  const RECT area = TextArea();
  const ScrollPosition shown = scroll_.ShowingCaret(
      {firstLine_, static_cast<double>(left_)}, caret.Line, XOf(caret), area.right, area.bottom);
  const int left = static_cast<int>(shown.Left);
  if (shown.FirstLine != firstLine_ || left != left_) ScrollTo(shown.FirstLine, left);
}

void PaneControl::PlaceCaret() {
  // A thread's message queue has a single caret, so without the focus this could move the caret of
  // another window.
  if (GetFocus() != window_) return;
  const TextPosition caret = model_.Caret();
  SetCaretPos(scroll_.Margin() - left_ + static_cast<int>(XOf(caret)),
              scroll_.TopOf(caret.Line, firstLine_));
}

void PaneControl::AfterSelectionChange() {
  EnsureCaretVisible();
  // EnsureCaretVisible places the caret only when it scrolls, so it is placed here for the other
  // case.
  PlaceCaret();
  InvalidateRect(window_, nullptr, FALSE);
  Announce(automation::kTextSelectionChangedEvent);
}

void PaneControl::Copy() const {
  if (!model_.HasSelection()) return;
  std::u16string text;
  // The clipboard's text format ends lines with CR LF: "a\nb" becomes four units, and with the
  // terminating null 10 bytes are allocated.
  for (const char16_t c : model_.SelectedText()) {
    if (c == u'\n') text += u'\r';
    text += c;
  }
  if (!OpenClipboard(window_)) return;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    auto* target = static_cast<char16_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), target);
    target[text.size()] = u'\0';
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
    // failure.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

void PaneControl::Paint(HDC dc, const RECT& dirty) {
  const RECT area = TextArea();
  const HBRUSH background = GetSysColorBrush(COLOR_MENU);
  FillRect(dc, &dirty, background);
  const std::ptrdiff_t last = scroll_.LastDrawnLine(firstLine_, model_.LineCount(), area.bottom);
  // Done before anything is drawn, because a new width may update the scroll bars and left_, from
  // which `left` below is computed.
  for (std::ptrdiff_t line = firstLine_; line <= last; ++line) NoteExactWidth(line);

  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  const TextPosition from = model_.SelectionStart();
  const TextPosition to = model_.SelectionEnd();
  const COLORREF text = GetSysColor(COLOR_MENUTEXT);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  const int left = scroll_.Margin() - left_;
  for (std::ptrdiff_t line = firstLine_; line <= last; ++line) {
    const int top = scroll_.TopOf(line, firstLine_);
    if (top > dirty.bottom || top + lineHeight_ <= dirty.top) continue;
    const std::u16string_view chars = model_.Line(line);
    SelectObject(dc, FontOf(line));
    const int baseline = top + ascent_;
    std::ptrdiff_t selectedBegin = 0;
    std::ptrdiff_t selectedEnd = 0;
    if (from < to && from.Line <= line && line <= to.Line) {
      selectedBegin = line == from.Line ? from.Column : 0;
      selectedEnd = line == to.Line ? to.Column : static_cast<std::ptrdiff_t>(chars.size());
    }
    // Each piece is a paragraph of its own for the text's bidi reordering, always left to right:
    // a name cannot move the rest of its line.
    for (const DrawnRun& run : DrawnRuns(chars, selectedBegin, selectedEnd)) {
      const int x = left + Width(line, run.Begin);
      // The text is drawn with a transparent background, so the highlight box has to be filled
      // before it.
      if (run.Selected) {
        const RECT box{x, top, left + Width(line, run.End), top + lineHeight_};
        SetBkColor(dc, highlight);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
      }
      SetTextColor(dc, run.Selected ? highlightText : text);
      const std::u16string_view piece = chars.substr(static_cast<std::size_t>(run.Begin),
                                                     static_cast<std::size_t>(run.End - run.Begin));
      ExtTextOutW(dc, x, baseline, 0, nullptr, Wide(piece), static_cast<UINT>(piece.size()),
                  nullptr);
    }
    // A selected line break shows as a space's width of highlight after the text.
    if (from < to && from.Line <= line && line < to.Line) {
      SIZE space{};
      GetTextExtentPoint32W(dc, L" ", 1, &space);
      const int x = left + Width(line, static_cast<std::ptrdiff_t>(chars.size()));
      const RECT box{x, top, x + space.cx, top + lineHeight_};
      SetBkColor(dc, highlight);
      ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    }
  }
}

void PaneControl::OnKey(WPARAM key) {
  const bool control = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  if (control && (key == 'C' || key == VK_INSERT)) {
    Copy();
    return;
  }
  if (control && key == 'A') {
    Flush();
    model_.SelectAll();
    AfterSelectionChange();
    return;
  }
  CaretKey caretKey;
  switch (key) {
    case VK_LEFT:
      caretKey = CaretKey::Left;
      break;
    case VK_RIGHT:
      caretKey = CaretKey::Right;
      break;
    case VK_UP:
      caretKey = CaretKey::Up;
      break;
    case VK_DOWN:
      caretKey = CaretKey::Down;
      break;
    case VK_PRIOR:
      caretKey = CaretKey::PageUp;
      break;
    case VK_NEXT:
      caretKey = CaretKey::PageDown;
      break;
    case VK_HOME:
      caretKey = CaretKey::Home;
      break;
    case VK_END:
      caretKey = CaretKey::End;
      break;
    default:
      return;
  }
  // Pending lines are settled first, so the next AddLine decides anew, from the moved caret,
  // whether the view follows.
  Flush();
  const std::ptrdiff_t pageTurn = model_.MoveCaret(MotionOfKey(caretKey, control), shift, *this);
  if (pageTurn != 0) ScrollTo(firstLine_ + pageTurn, left_);
  AfterSelectionChange();
}

void PaneControl::OnScroll(int bar, WORD request) {
  // The thumb position is read from the scroll bar, since the message carries only 16 bits of it
  // and a long report can pass 65535 lines.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window_, bar, &info);
  const bool vertical = bar == SB_VERT;
  const int step = vertical ? 1 : charWidth_ * 2;
  const int page = static_cast<int>(info.nPage);
  long long position = vertical ? firstLine_ : left_;
  switch (request) {
    case SB_LINEUP:
      position -= step;
      break;
    case SB_LINEDOWN:
      position += step;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      return;
  }
  if (vertical) {
    ScrollTo(static_cast<std::ptrdiff_t>(position), left_);
  } else {
    // Clamped before the narrowing to int; the vertical position is left to ScrollTo, which brings
    // it into range.
    ScrollTo(firstLine_, static_cast<int>(std::clamp<long long>(position, 0, info.nMax)));
  }
}

void PaneControl::SetMenuTexts(std::wstring copy, std::wstring selectAll) {
  copyText_ = std::move(copy);
  selectAllText_ = std::move(selectAll);
}

void PaneControl::ShowContextMenu(int x, int y) {
  if (x == -1 && y == -1) {  // from the keyboard: at the caret
    POINT caret{};
    GetCaretPos(&caret);
    ClientToScreen(window_, &caret);
    x = caret.x;
    y = caret.y + lineHeight_;
  }
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | (model_.HasSelection() ? 0 : MF_GRAYED), kCopyCommand,
              (copyText_ + L"\tCtrl+C").c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | (model_.LineCount() > 0 ? 0 : MF_GRAYED), kSelectAllCommand,
              (selectAllText_ + L"\tCtrl+A").c_str());
  // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND. The menu runs its own
  // message loop, so lines can arrive while it is open, and the command works on the model as it
  // is afterwards.
  const UINT_PTR chosen = static_cast<UINT_PTR>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen == kCopyCommand) Copy();
  if (chosen == kSelectAllCommand) {
    model_.SelectAll();
    AfterSelectionChange();
  }
}

LRESULT CALLBACK PaneControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* pane = OwnerOf<PaneControl>(window, message, lParam);
  if (message == WM_NCCREATE && pane != nullptr) pane->window_ = window;
  if (pane == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return pane->Handle(message, wParam, lParam);
}

LRESULT PaneControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kFlushMessage:
      // Cleared before Flush, so that a line added from now on posts a new message.
      flushPosted_ = false;
      Flush();
      return 0;
    case WM_GETDLGCODE: {
      // Enter belongs to the pane, as in any multi-line text control: it never reaches the
      // window's default button. It changes nothing, the pane being read-only.
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // lParam is null when the question is not about a certain message. Only Enter is claimed as
      // a message, so Tab and Escape keep their meaning in a dialog.
      const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
      if (keyMessage != nullptr && keyMessage->message == WM_KEYDOWN &&
          keyMessage->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      OnKey(wParam);
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      // The caret exists only while the pane has the focus. CreateCaret makes it hidden, so it is
      // placed before it is shown.
      CreateCaret(window_, nullptr, std::max(1, Scaled(1, dpi_)), lineHeight_);
      PlaceCaret();
      ShowCaret(window_);
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      selectingByMouse_ = false;
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(window_);
      Flush();
      const TextPosition hit = PositionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      model_.Select((wParam & MK_SHIFT) != 0 ? model_.Anchor() : hit, hit);
      selectingByMouse_ = true;
      // Keeps the mouse moves coming when a drag leaves the window, with coordinates that may then
      // be negative.
      SetCapture(window_);
      AfterSelectionChange();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (selectingByMouse_ && (wParam & MK_LBUTTON) != 0) {
        model_.Select(model_.Anchor(), PositionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        AfterSelectionChange();
      }
      return 0;
    case WM_LBUTTONUP:
      selectingByMouse_ = false;
      ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      Flush();
      // The character under the mouse, not the boundary nearest to it: a click on the right half
      // of a word's last letter takes that word.
      model_.SelectWordAt(PositionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true));
      AfterSelectionChange();
      return 0;
    case WM_CONTEXTMENU:
      ShowContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      ScrollTo(
          firstLine_ - static_cast<std::ptrdiff_t>(notches) * static_cast<std::ptrdiff_t>(lines),
          left_);
      return 0;
    }
    case WM_VSCROLL:
      OnScroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      OnScroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_SIZE:
      UpdateScrollBars();
      PlaceCaret();
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased: Paint fills it in the buffer, and erasing it on screen
      // would flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC screen = BeginPaint(window_, &paint);
      // Drawn off screen first, so that scrolling never flickers.
      const RECT area = TextArea();
      const HDC buffer = CreateCompatibleDC(screen);
      const HBITMAP bitmap =
          CreateCompatibleBitmap(screen, std::max(1L, area.right), std::max(1L, area.bottom));
      const HGDIOBJ previous = SelectObject(buffer, bitmap);
      // The whole area is drawn, not only the invalid part, since the new bitmap starts with
      // undefined content and BitBlt copies all of it.
      Paint(buffer, area);
      BitBlt(screen, 0, 0, area.right, area.bottom, buffer, 0, 0, SRCCOPY);
      SelectObject(buffer, previous);
      DeleteObject(bitmap);
      DeleteDC(buffer);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_GETOBJECT:
      return AnswerGetObject(wParam, lParam);
    case WM_DESTROY:
      DisconnectAutomation();
      break;
    case WM_NCDESTROY: {
      // The handle is kept for the default handling. window_ is null from here on, which tells the
      // destructor that the window is gone.
      const HWND window = window_;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace korvane

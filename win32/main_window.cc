#include "win32/main_window.h"

#include <commctrl.h>
#include <objbase.h>

#include <string_view>
#include <utility>

#include "win32/design.h"
#include "win32/wide_text.h"
#include "win32/window_owner.h"
#include "window/captions.h"
#include "window/design_geometry.h"
#include "window/window_fit.h"

namespace korvane {
namespace {

constexpr wchar_t kWindowClass[] = L"KorvaneMainWindow";
constexpr wchar_t kPanelClass[] = L"KorvanePanel";
constexpr int kIconResource = 1;
constexpr int kRunGlyphResource = 2;
constexpr int kCloseGlyphResource = 3;

// The run's thread asks for its calls with this message to the main window (the pane uses
// WM_APP + 1 on its own window).
constexpr UINT kRunWakeMessage = WM_APP + 2;
constexpr UINT_PTR kRunTickTimer = 1;

// A drop-down box's height counts its list, which shows this many items of this height.
constexpr int kLanguageListItems = 2;
constexpr int kLanguageItemHeight = 16;

enum ControlId : int {
  kOkId = 100,
  kCloseId,
  kRunId,
  kHelpId,
  kListId,
  kPaneId,
  kLangId,
  kDetailsId,
  kResultsLabelId,
  kLangLabelId,
  kDetailsLabelId
};

HWND MakeControl(HWND parent, const wchar_t* type, const wchar_t* caption, DWORD style, int id) {
  return CreateWindowExW(0, type, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0,
                         0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                         nullptr);
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A window class of ours with the arrow cursor and the face colour behind its children.
WNDCLASSEXW FaceColouredClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = name;
  return type;
}

// The program's icon at the size the system metrics name.
HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), 0));
}

MainWindow* WindowOf(HWND window) {
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, MessageBoxes& boxes, WindowFiles files,
                       RunFunction run)
    : behaviour_(*this, boxes, std::move(files), std::move(run)) {
  WNDCLASSEXW main = FaceColouredClass(instance, kWindowClass, &MainWindow::Procedure);
  main.hIcon = ProgramIcon(instance, SM_CXICON, SM_CYICON);
  main.hIconSm = ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
  RegisterClassExW(&main);
  const WNDCLASSEXW panel = FaceColouredClass(instance, kPanelClass, &MainWindow::PanelProcedure);
  RegisterClassExW(&panel);
  PaneControl::Register(instance);

  dpi_ = GetDpiForSystem();
  fKorvane_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"Korvane",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
  dpi_ = GetDpiForWindow(fKorvane_);
  wakeTarget_ = fKorvane_;
  taskbarButtonCreated_ = RegisterWindowMessageW(L"TaskbarButtonCreated");
  CreateControls(instance);

  // The designed client area, centred on the work area of the window's monitor; where the
  // scaled design is larger than that area, as large as it allows.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, dpi_);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(fKorvane_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const ScreenRect client =
      FitWindow(Scaled(design::kClientWidth, dpi_), Scaled(design::kClientHeight, dpi_),
                {-frame.left, -frame.top, frame.right, frame.bottom},
                {work.left, work.top, work.right - work.left, work.bottom - work.top});
  SetWindowPos(fKorvane_, nullptr, client.Left + frame.left, client.Top + frame.top,
               client.Width - frame.left + frame.right, client.Height - frame.top + frame.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();

  behaviour_.Created();
}

MainWindow::~MainWindow() {
  if (fKorvane_ != nullptr) {
    SetWindowLongPtrW(fKorvane_, GWLP_USERDATA, 0);
    DestroyWindow(fKorvane_);
  }
  DeleteObject(font_);
  for (HICON icon : {helpIcon_, runGlyph_, closeGlyph_}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
  if (taskbar_ != nullptr) taskbar_->Release();
}

void MainWindow::CreateControls(HINSTANCE instance) {
  // Creation order is the order of Tab and of overlap: the panel lies over the pane when the
  // window is made shorter than the pane reaches, and the pane over the idle list.
  const Captions& captions = DesignCaptions();
  lResults_ = MakeControl(fKorvane_, L"STATIC", WideText(captions.Results).c_str(),
                          SS_LEFT | SS_NOPREFIX, kResultsLabelId);
  Panel1_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                            fKorvane_, nullptr, instance, nullptr);
  SetWindowLongPtrW(Panel1_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Disabled and clipped away by the panel: never seen nor used.
  bOk_ = MakeControl(Panel1_, L"BUTTON", L"bOk", BS_PUSHBUTTON | WS_DISABLED, kOkId);
  bRunKorvane_ = MakeControl(Panel1_, L"BUTTON", WideText(captions.Run).c_str(),
                             BS_DEFPUSHBUTTON | BS_NOTIFY | WS_TABSTOP, kRunId);
  bClose_ = MakeControl(Panel1_, L"BUTTON", WideText(captions.Close).c_str(),
                        BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, kCloseId);
  bHelp_ = MakeControl(Panel1_, L"BUTTON", L"", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, kHelpId);
  cbLang_ = MakeControl(Panel1_, L"COMBOBOX", L"",
                        CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, kLangId);
  for (const std::string_view item : kLanguageItems) {
    SendMessageW(cbLang_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(item).c_str()));
  }
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  GetComboBoxInfo(cbLang_, &combo);
  cbLangEdit_ = combo.hwndItem;
  SelectLanguageItem(kEnglishItem);
  chbDetails_ = MakeControl(Panel1_, L"BUTTON", L"", BS_AUTOCHECKBOX | WS_TABSTOP, kDetailsId);
  SendMessageW(chbDetails_, BM_SETCHECK, BST_CHECKED, 0);
  lLang_ = MakeControl(Panel1_, L"STATIC", WideText(captions.Lang).c_str(), SS_LEFT | SS_NOPREFIX,
                       kLangLabelId);
  lDetails_ = MakeControl(Panel1_, L"STATIC", WideText(captions.Details).c_str(),
                          SS_LEFT | SS_NOPREFIX, kDetailsLabelId);
  reMemo_ = std::make_unique<PaneControl>(fKorvane_, kPaneId, dpi_);
  lbResults_ = MakeControl(fKorvane_, L"LISTBOX", L"",
                           WS_BORDER | WS_DISABLED | LBS_NOINTEGRALHEIGHT, kListId);
  toolTips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, fKorvane_, nullptr,
                              instance, nullptr);
  SetToolTip(Control::Help, captions.HelpTip);
  ApplyFonts();
}

void MainWindow::ApplyFonts() {
  const HFONT font = MakeDesignFont(dpi_, false);
  for (HWND control : {lResults_, bOk_, bRunKorvane_, bClose_, bHelp_, cbLang_, chbDetails_, lLang_,
                       lDetails_, lbResults_}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  DeleteObject(font_);
  font_ = font;
  // The box is as narrow as designed: its edit field needs every pixel for "EN" and "RU" (a new
  // font brings the margins back).
  SendMessageW(cbLangEdit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);

  // The system's question mark for Help and our glyphs for Run and Close, each at the size of a
  // small icon for this DPI.
  const int side = Scaled(16, dpi_);
  const auto setImage = [side](HWND button, HINSTANCE from, const wchar_t* name, HICON& held) {
    const auto icon = static_cast<HICON>(LoadImageW(from, name, IMAGE_ICON, side, side, 0));
    if (icon == nullptr) return;
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    if (held != nullptr) DestroyIcon(held);
    held = icon;
  };
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(fKorvane_, GWLP_HINSTANCE));
  setImage(bHelp_, nullptr, IDI_QUESTION, helpIcon_);
  setImage(bRunKorvane_, instance, MAKEINTRESOURCEW(kRunGlyphResource), runGlyph_);
  setImage(bClose_, instance, MAKEINTRESOURCEW(kCloseGlyphResource), closeGlyph_);
  reMemo_->SetDpi(dpi_);
}

void MainWindow::PlacePane(int clientWidth, int clientHeight) {
  if (reMemo_ == nullptr) return;  // a size sent while the window is being created
  // The pane keeps its designed size while the window has room for it; in a smaller window it
  // ends where the window and the panel leave room, so its scroll bars never go out of sight.
  const ScreenRect pane =
      FitPane(Scaled(design::kPane, dpi_), clientWidth, clientHeight,
              Scaled(design::kPanelHeight, dpi_), Scaled(design::kPaneGap, dpi_));
  SetWindowPos(reMemo_->Handle(), nullptr, pane.Left, pane.Top, pane.Width, pane.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The idle list lies under the pane, and must shrink with it not to show beside or below it.
  const ScreenRect list = FitUnderPane(Scaled(design::kIdleList, dpi_), pane);
  SetWindowPos(lbResults_, nullptr, list.Left, list.Top, list.Width, list.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::Layout() {
  const auto place = [this](HWND control, const ScreenRect& designed) {
    const ScreenRect at = Scaled(designed, dpi_);
    SetWindowPos(control, nullptr, at.Left, at.Top, at.Width, at.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const auto placeLabel = [this](HWND label, design::LabelPlace designed) {
    SetWindowPos(label, nullptr, Scaled(designed.Left, dpi_), Scaled(designed.Top, dpi_), 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  };
  RECT client{};
  GetClientRect(fKorvane_, &client);
  const int panelHeight = Scaled(design::kPanelHeight, dpi_);
  SetWindowPos(Panel1_, nullptr, 0, client.bottom - panelHeight, client.right, panelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  place(bOk_, design::kOk);
  place(bClose_, design::kClose);
  place(bRunKorvane_, design::kRun);
  place(bHelp_, design::kHelp);
  PlacePane(client.right, client.bottom);
  // A drop-down box's height counts its list: the edit field keeps the height its font gives.
  ScreenRect languageBox = design::kLanguageBox;
  languageBox.Height += kLanguageListItems * kLanguageItemHeight;
  place(cbLang_, languageBox);
  place(chbDetails_, design::kDetailsBox);
  placeLabel(lResults_, design::kResultsLabel);
  placeLabel(lLang_, labels_.Language);
  placeLabel(lDetails_, labels_.Details);
  for (HWND label : {lResults_, lLang_, lDetails_}) SizeLabel(label);
}

void MainWindow::SizeLabel(HWND label) {
  const std::wstring text = TextOf(label);
  const HDC dc = GetDC(label);
  const HGDIOBJ previous = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  SetWindowPos(label, nullptr, 0, 0, size.cx, metrics.tmHeight,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void MainWindow::Show(int how) {
  ShowWindow(fKorvane_, how);
  UpdateWindow(fKorvane_);
  SetFocus(bRunKorvane_);
}

bool MainWindow::NextMessage(MSG& message) {
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) == FALSE) {
    if (runCallsWaiting_) {
      runCallsWaiting_ = false;
      behaviour_.RunCallsArrived();
    } else {
      WaitMessage();
    }
  }
  return message.message != WM_QUIT;
}

bool MainWindow::Translate(MSG& message) {
  if (message.hwnd == wakeTarget_ && message.message == kRunWakeMessage) {
    runCallsWaiting_ = true;
    return true;
  }
  if (message.hwnd == cbLangEdit_ && message.message == WM_KEYDOWN) {
    deletingLangText_ = message.wParam == VK_BACK || message.wParam == VK_DELETE;
  }
  return IsDialogMessageW(fKorvane_, &message) != FALSE;
}

HWND MainWindow::HandleOf(Control control) const {
  switch (control) {
    case Control::Window:
      return fKorvane_;
    case Control::ResultsLabel:
      return lResults_;
    case Control::Run:
      return bRunKorvane_;
    case Control::Help:
      return bHelp_;
    case Control::Close:
      return bClose_;
    case Control::LanguageLabel:
      return lLang_;
    case Control::DetailsLabel:
      return lDetails_;
    case Control::LanguageBox:
      return cbLang_;
    case Control::DetailsBox:
      return chbDetails_;
    case Control::Pane:
      return reMemo_->Handle();
  }
  return fKorvane_;
}

void MainWindow::SetCaption(Control control, std::string_view caption) {
  const HWND window = HandleOf(control);
  SetWindowTextW(window, WideText(caption).c_str());
  if (control == Control::ResultsLabel || control == Control::LanguageLabel ||
      control == Control::DetailsLabel) {
    SizeLabel(window);
  }
}

void MainWindow::SetToolTip(Control control, std::string_view tip) {
  if (toolTips_ == nullptr) return;
  const bool added = toolTipTexts_.contains(control);
  std::wstring& text = toolTipTexts_[control];
  text = WideText(tip);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(HandleOf(control));
  tool.uId = reinterpret_cast<UINT_PTR>(HandleOf(control));
  tool.lpszText = text.data();
  // Added once, then only its text changes.
  SendMessageW(toolTips_, added ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
               reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::SetPaneMenu(std::string_view copy, std::string_view selectAll) {
  reMemo_->SetMenuTexts(WideText(copy), WideText(selectAll));
}

void MainWindow::MoveLabel(Control label, int left) {
  (label == Control::LanguageLabel ? labels_.Language : labels_.Details).Left = left;
  RECT at{};
  const HWND window = HandleOf(label);
  GetWindowRect(window, &at);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&at), 2);
  SetWindowPos(window, nullptr, Scaled(left, dpi_), at.top, 0, 0,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

int MainWindow::LanguageItem() const {
  const std::string text = Utf8Text(TextOf(cbLang_));
  for (int item = 0; item < static_cast<int>(kLanguageItems.size()); ++item) {
    if (kLanguageItems[item] == text) return item;
  }
  return -1;
}

void MainWindow::SelectLanguageItem(int item) {
  settingLangText_ = true;
  SendMessageW(cbLang_, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  SetWindowTextW(cbLang_, WideText(kLanguageItems[item]).c_str());
  settingLangText_ = false;
}

bool MainWindow::DetailsChecked() const {
  return SendMessageW(chbDetails_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetDetailsChecked(bool checked) {
  SendMessageW(chbDetails_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::Focus(Control control) { SetFocus(HandleOf(control)); }

Control MainWindow::FocusedControl() const {
  const HWND focus = GetFocus();
  if (focus == nullptr) return Control::Window;
  // The language box's edit field has the focus for the box.
  if (focus == cbLang_ || IsChild(cbLang_, focus)) return Control::LanguageBox;
  for (const Control control :
       {Control::Run, Control::Help, Control::Close, Control::DetailsBox, Control::Pane}) {
    if (focus == HandleOf(control)) return control;
  }
  return Control::Window;
}

void MainWindow::SetEnabled(Control control, bool enabled) {
  EnableWindow(HandleOf(control), enabled ? TRUE : FALSE);
}

void MainWindow::PostRunWake() { PostMessageW(wakeTarget_, kRunWakeMessage, 0, 0); }

void MainWindow::SetTicking(bool ticking) {
  if (ticking) {
    SetTimer(fKorvane_, kRunTickTimer, kRunTickMilliseconds, nullptr);
  } else {
    KillTimer(fKorvane_, kRunTickTimer);
  }
}

void MainWindow::SetBusy(bool busy) {
  busy_ = busy;
  if (!busy && taskbar_ != nullptr) taskbar_->SetProgressState(fKorvane_, TBPF_NOPROGRESS);
  RefreshPointer();
}

void MainWindow::ShowRunProgress(std::int64_t filesDone, std::int64_t filesTotal) {
  if (taskbar_ == nullptr || filesTotal <= 0) return;
  taskbar_->SetProgressValue(fKorvane_, static_cast<ULONGLONG>(filesDone),
                             static_cast<ULONGLONG>(filesTotal));
}

void MainWindow::CloseWindow() { PostMessageW(fKorvane_, WM_CLOSE, 0, 0); }

void MainWindow::RefreshPointer() const {
  POINT at{};
  if (!GetCursorPos(&at)) return;
  const HWND under = WindowFromPoint(at);
  if (under == nullptr || (under != fKorvane_ && !IsChild(fKorvane_, under))) return;
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

void MainWindow::MarkDefaultButton(HWND focused) {
  // Run looks like the default button except while another button has the focus and would take
  // Enter itself.
  for (HWND button : {bRunKorvane_, bClose_, bHelp_}) {
    const bool marked =
        focused == bClose_ || focused == bHelp_ ? button == focused : button == bRunKorvane_;
    SendMessageW(button, BM_SETSTYLE, marked ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

void MainWindow::OnCommand(int id, int code) {
  switch (id) {
    case IDCANCEL:  // Escape, from the dialog manager
      if (code == BN_CLICKED) behaviour_.EscapePressed();
      break;
    case IDOK:
    case kRunId:
    case kHelpId:
    case kCloseId:
      if (code == BN_SETFOCUS || code == BN_KILLFOCUS) MarkDefaultButton(GetFocus());
      if (code != BN_CLICKED) break;
      if (id == kHelpId) {
        behaviour_.HelpClicked();
      } else if (id == kCloseId) {
        PostMessageW(fKorvane_, WM_CLOSE, 0, 0);
      } else {
        behaviour_.RunClicked();  // Enter that no button took comes as IDOK
      }
      break;
    case kDetailsId:
      if (code == BN_CLICKED) behaviour_.DetailsClicked();
      break;
    case kLangId:
      if (code == CBN_SELCHANGE) {
        // The list's choice reaches the edit field only after this notice: show it first.
        const LRESULT item = SendMessageW(cbLang_, CB_GETCURSEL, 0, 0);
        if (item != CB_ERR) SelectLanguageItem(static_cast<int>(item));
        behaviour_.LanguageChosen();
      } else if (code == CBN_EDITCHANGE && !settingLangText_) {
        const bool deleting = deletingLangText_;
        deletingLangText_ = false;
        const std::string typed = Utf8Text(TextOf(cbLang_));
        behaviour_.LanguageTextEdited(typed, deleting);
        // Completion shows the whole item: the caret goes after what was typed.
        const int caret = static_cast<int>(TextOf(cbLang_).size());
        SendMessageW(cbLang_, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
      }
      break;
    default:
      break;
  }
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = OwnerOf<MainWindow>(window, message, lParam);
  if (message == WM_NCCREATE && self != nullptr) self->fKorvane_ = window;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (self != nullptr) self->fKorvane_ = nullptr;
  }
  // Until its controls exist, the window is left to the system.
  if (self == nullptr || self->reMemo_ == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::PanelProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  switch (message) {
    // The panel's controls talk to the window.
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      RECT panel{};
      GetClientRect(window, &panel);
      DrawEdge(dc, &panel, BDR_RAISEDINNER, BF_RECT);
      if (MainWindow* self = WindowOf(window)) {
        const ScreenRect designed = design::kSettingsBevel;
        RECT bevel{Scaled(designed.Left, self->dpi_), Scaled(designed.Top, self->dpi_),
                   Scaled(designed.Left + designed.Width, self->dpi_),
                   Scaled(designed.Top + designed.Height, self->dpi_)};
        DrawEdge(dc, &bevel, BDR_SUNKENOUTER, BF_RECT);
      }
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case DM_GETDEFID: {
      // Enter that no control takes for itself clicks the focused button, else Run; never a
      // disabled one (Run while a run goes on), which leaves Enter to IDOK and the behaviour.
      const HWND focus = GetFocus();
      const HWND button = focus == bClose_ || focus == bHelp_ ? focus : bRunKorvane_;
      if (!IsWindowEnabled(button)) return 0;
      const int id = button == bClose_ ? kCloseId : button == bHelp_ ? kHelpId : kRunId;
      return MAKELRESULT(id, DC_HASDEFID);
    }
    case WM_SETCURSOR:
      // While a run goes on, the busy pointer over every control: the children ask the window
      // first.
      if (busy_ && LOWORD(lParam) == HTCLIENT) {
        const auto over = reinterpret_cast<HWND>(wParam);
        if (over == fKorvane_ || IsChild(fKorvane_, over)) {
          SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
          return TRUE;
        }
      }
      break;
    case kRunWakeMessage:
      // Through a loop of the system's own (the window moved or sized, a menu, a box): shown at
      // once, as that loop gives no idle moment to NextMessage.
      behaviour_.RunCallsArrived();
      return 0;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
      // A wake NextMessage took but has not served yet goes to that loop.
      if (runCallsWaiting_) {
        runCallsWaiting_ = false;
        PostRunWake();
      }
      break;
    case WM_TIMER:
      if (wParam != kRunTickTimer) break;
      behaviour_.Ticked();
      return 0;
    case WM_CTLCOLOREDIT:
      // The language box shows the face colour behind its text, as designed.
      if (reinterpret_cast<HWND>(lParam) == cbLangEdit_) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SIZE: {
      const int panelHeight = Scaled(design::kPanelHeight, dpi_);
      SetWindowPos(Panel1_, nullptr, 0, HIWORD(lParam) - panelHeight, LOWORD(lParam), panelHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      PlacePane(LOWORD(lParam), HIWORD(lParam));
      return 0;
    }
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      ApplyFonts();
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(fKorvane_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    case WM_ACTIVATE:
      // As dialogs do: the control that had the focus gets it back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        focusBeforeDeactivation_ = GetFocus();
      } else if (focusBeforeDeactivation_ != nullptr && IsWindow(focusBeforeDeactivation_)) {
        // A control disabled meanwhile (a run started or ended while the window was inactive)
        // leaves the focus to the pane, which always takes keys.
        SetFocus(IsWindowEnabled(focusBeforeDeactivation_) ? focusBeforeDeactivation_
                                                           : reMemo_->Handle());
        return 0;
      }
      break;
    case WM_CLOSE:
      // During a run the behaviour asks first, and may close the window once the run has stopped.
      if (behaviour_.CloseRequested()) DestroyWindow(fKorvane_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      if (message == taskbarButtonCreated_ && taskbarButtonCreated_ != 0 && taskbar_ == nullptr) {
        // The shell offers the interface once the button exists (and makes it again after a
        // restart of the shell, when the interface still serves).
        ITaskbarList3* taskbar = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_PPV_ARGS(&taskbar)))) {
          if (SUCCEEDED(taskbar->HrInit())) {
            taskbar_ = taskbar;
          } else {
            taskbar->Release();
          }
        }
        return 0;
      }
      break;
  }
  return DefWindowProcW(fKorvane_, message, wParam, lParam);
}

}  // namespace korvane

// The main window at sizes smaller than designed: the disabled, empty list that lies under the
// results pane must never show beside or below the pane when the pane shrinks. And Run and Close
// carry our own glyphs (packaging/glyphs), the pictures the Qt window shows too. And a run whose
// calls come faster than the window shows them still leaves the window its timer, so the title
// counts the files.
#include "win32/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "win32/wide_text.h"
#include "window/error_box.h"

namespace korvane {
namespace {

// Boxes that record instead of waiting for a user.
class RecordingBoxes : public MessageBoxes {
 public:
  void ShowError(const std::string& text) override { Shown += text; }
  void ShowMessage(const std::string& text) override { Shown += text; }
  bool AskYesNo(const std::string&, std::string_view, std::string_view) override { return false; }

  std::string Shown;
};

// The rectangle of the child of `window` of the class `type`, on the screen.
RECT ChildRect(HWND window, const wchar_t* type) {
  RECT rect{};
  const HWND child = FindWindowExW(window, nullptr, type, nullptr);
  EXPECT_NE(child, nullptr);
  GetWindowRect(child, &rect);
  return rect;
}

TEST(MainWindowTest, TheIdleListStaysUnderThePaneAtEverySize) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  RecordingBoxes boxes;
  MainWindow window(GetModuleHandleW(nullptr), boxes);
  // Smaller than designed (the pane ends above the panel), far smaller, and larger.
  for (const SIZE size :
       {SIZE{400, 330}, SIZE{520, 300}, SIZE{300, 200}, SIZE{150, 120}, SIZE{900, 700}}) {
    SetWindowPos(window.Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    const RECT list = ChildRect(window.Handle(), L"ListBox");
    const RECT pane = ChildRect(window.Handle(), L"KorvaneResultsPane");
    SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
    RECT joined{};
    UnionRect(&joined, &list, &pane);
    EXPECT_TRUE(IsRectEmpty(&list) || EqualRect(&joined, &pane))
        << "list " << list.left << "," << list.top << " to " << list.right << "," << list.bottom
        << "; pane " << pane.left << "," << pane.top << " to " << pane.right << "," << pane.bottom;
  }
  EXPECT_EQ(boxes.Shown, "");
}

// The width of an icon's picture, in pixels.
int WidthOf(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

TEST(MainWindowTest, RunAndCloseShowOurGlyphsAtTheWindowsDpi) {
  RecordingBoxes boxes;
  MainWindow window(GetModuleHandleW(nullptr), boxes);
  const HWND panel = FindWindowExW(window.Handle(), nullptr, L"KorvanePanel", nullptr);
  ASSERT_NE(panel, nullptr);
  const int side = MulDiv(16, static_cast<int>(GetDpiForWindow(window.Handle())), 96);
  for (const wchar_t* caption : {L"&Run", L"&Close"}) {
    const HWND button = FindWindowExW(panel, nullptr, L"BUTTON", caption);
    ASSERT_NE(button, nullptr);
    const auto glyph = reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
    ASSERT_NE(glyph, nullptr) << "no picture on the button";
    EXPECT_EQ(WidthOf(glyph), side);
  }
}

// A run that never ends by itself and makes its calls as fast as the window takes them.
void Flood(const std::string&, RunListener& listener, const RunOptions& options) {
  constexpr std::int64_t kFiles = 1'000'000;
  listener.RunStarted(kFiles);
  int number = 0;
  while (!options.Stop->load()) {
    listener.FileStarted(++number, "f.txt");
    listener.BlockChecked("1", true);
    listener.FileFinished();
  }
  listener.RunStopped(number, kFiles);
}

std::wstring TitleOf(HWND window) {
  std::wstring title(GetWindowTextLengthW(window) + 1, L'\0');
  title.resize(GetWindowTextW(window, title.data(), static_cast<int>(title.size())));
  return title;
}

TEST(MainWindowTest, AFloodOfRunCallsLeavesTheProgressTicksTheirTurn) {
  RecordingBoxes boxes;
  const WindowFiles files{"C:\\korvane-nowhere", "C:\\korvane-nowhere\\Settings.txt"};
  MainWindow window(GetModuleHandleW(nullptr), boxes, files, Flood);
  window.Show(SW_SHOWNORMAL);
  // Enter that no button takes comes as IDOK, which runs.
  PostMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // The title shows the progress from the second tick of 100 ms on.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  MSG message;
  while (TitleOf(window.Handle()).find(L" of 1,000,000 files") == std::wstring::npos &&
         std::chrono::steady_clock::now() < deadline && window.NextMessage(message)) {
    if (window.Translate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  EXPECT_NE(TitleOf(window.Handle()).find(L" of 1,000,000 files"), std::wstring::npos)
      << "the title stayed " << Utf8Text(TitleOf(window.Handle()));
  EXPECT_EQ(boxes.Shown, "");
}

}  // namespace
}  // namespace korvane

// Run and Close carry our own glyphs (packaging/glyphs), the pictures the Qt window shows too, at
// the size of a small icon for the window's DPI.
#include <gtest/gtest.h>

#include <string>

#include "win32/main_window.h"
#include "window/error_box.h"

namespace korvane {
namespace {

class NoBoxes : public MessageBoxes {
 public:
  void ShowError(const std::string&) override {}
  void ShowMessage(const std::string&) override {}
  bool AskYesNo(const std::string&, std::string_view, std::string_view) override { return false; }
};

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

TEST(MainWindowGlyphs, RunAndCloseShowOurPicturesAtTheWindowsDpi) {
  NoBoxes boxes;
  MainWindow window(GetModuleHandleW(nullptr), boxes);
  const HWND main = FindWindowW(L"KorvaneMainWindow", nullptr);
  ASSERT_NE(main, nullptr);
  const HWND panel = FindWindowExW(main, nullptr, L"KorvanePanel", nullptr);
  ASSERT_NE(panel, nullptr);
  const int side = MulDiv(16, static_cast<int>(GetDpiForWindow(main)), 96);
  for (const wchar_t* caption : {L"&Run", L"&Close"}) {
    const HWND button = FindWindowExW(panel, nullptr, L"BUTTON", caption);
    ASSERT_NE(button, nullptr);
    const auto glyph = reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
    ASSERT_NE(glyph, nullptr) << "no picture on the button";
    EXPECT_EQ(WidthOf(glyph), side);
  }
}

}  // namespace
}  // namespace korvane

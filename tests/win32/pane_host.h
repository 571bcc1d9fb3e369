// A results pane for the Win32 suites: a PaneControl of 400 x 300 pixels at 96 DPI in a
// message-only window, so nothing shows on the screen.
#pragma once

#include <windows.h>

#include <memory>

#include "win32/pane_control.h"

namespace korvane::test {

class PaneHost {
 public:
  PaneHost() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    PaneControl::Register(instance);
    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = instance;
    type.lpszClassName = L"KorvanePaneTestHost";
    RegisterClassW(&type);
    window_ = CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 500, 400, HWND_MESSAGE, nullptr,
                            instance, nullptr);
    pane = std::make_unique<PaneControl>(window_, 1, 96);
    SetWindowPos(pane->Handle(), nullptr, 0, 0, 400, 300, SWP_NOZORDER);
  }
  ~PaneHost() {
    pane.reset();
    DestroyWindow(window_);
  }
  PaneHost(const PaneHost&) = delete;
  PaneHost& operator=(const PaneHost&) = delete;

  // A test may reset it to see what happens once the pane is gone.
  std::unique_ptr<PaneControl> pane;

 private:
  HWND window_ = nullptr;
};

}  // namespace korvane::test

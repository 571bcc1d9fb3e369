// Ties a window to the object CreateWindowExW was given for it (its last argument): at
// WM_NCCREATE the object is stored with the window, and every later message finds it there.
#pragma once

#include <windows.h>

namespace korvane {

// The object of `window`, or nullptr for the few messages that come before WM_NCCREATE.
template <class Owner>
Owner* OwnerOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace korvane

#include "win32/message_boxes.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace korvane {
namespace {

// Owned by the active window when there is one (start-up has none yet), so that it never hides
// behind it.
void ShowBox(UINT icon, const std::string& text) {
  MessageBoxW(GetActiveWindow(), WideText(text).c_str(), WideText(kApplicationTitle).c_str(),
              MB_OK | icon);
}

}  // namespace

void Win32MessageBoxes::ShowError(const std::string& text) { ShowBox(MB_ICONERROR, text); }

void Win32MessageBoxes::ShowMessage(const std::string& text) { ShowBox(0, text); }

}  // namespace korvane

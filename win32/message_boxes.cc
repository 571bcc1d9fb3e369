#include "win32/message_boxes.h"

#include <windows.h>

#include "report/box_text.h"
#include "win32/wide_text.h"

namespace korvane {
namespace {

// The whole message on standard error, when the program has one: a window program started from a
// console without redirection usually has none, and then the cut text is all there is.
void WriteToStandardError(const std::string& text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  const std::string line = text + "\n";
  DWORD written = 0;
  WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Owned by the active window when there is one (start-up has none yet), so that it never hides
// behind it. A message too long for the box is shown cut.
void ShowBox(UINT icon, const std::string& text) {
  const std::string shown = BoxText(text);
  if (shown != text) WriteToStandardError(text);
  MessageBoxW(GetActiveWindow(), WideText(shown).c_str(), WideText(kApplicationTitle).c_str(),
              MB_OK | icon);
}

}  // namespace

void Win32MessageBoxes::ShowError(const std::string& text) { ShowBox(MB_ICONERROR, text); }

void Win32MessageBoxes::ShowMessage(const std::string& text) { ShowBox(0, text); }

}  // namespace korvane

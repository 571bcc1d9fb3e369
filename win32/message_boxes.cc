#include "win32/message_boxes.h"

#include <windows.h>

#include <commctrl.h>

#include <array>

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

bool Win32MessageBoxes::AskYesNo(const std::string& question, std::string_view yes,
                                 std::string_view no) {
  // MessageBox cannot caption its buttons in the window's language; a task dialog can. It offers
  // no question icon of its own, so the system's is handed to it.
  const std::wstring title = WideText(kApplicationTitle);
  const std::wstring text = WideText(question);
  const std::wstring yesText = WideText(yes);
  const std::wstring noText = WideText(no);
  const std::array<TASKDIALOG_BUTTON, 2> buttons{
      {{IDYES, yesText.c_str()}, {IDNO, noText.c_str()}}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner_ != nullptr && IsWindow(owner_) ? owner_ : GetActiveWindow();
  // Closing the box (its close box, Escape, Alt+F4) answers as No does.
  config.dwFlags =
      TDF_USE_HICON_MAIN | TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = title.c_str();
  config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
  config.pszContent = text.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.data();
  config.nDefaultButton = IDNO;
  int chosen = IDNO;
  if (FAILED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) return false;
  return chosen == IDYES;
}

}  // namespace korvane

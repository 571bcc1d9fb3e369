// The message boxes of window/error_box.h on screen, as Windows' MessageBox and task dialog show
// them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "window/error_box.h"

namespace korvane {

// A text longer than a screenful is shown as BoxText cuts it, and written whole to standard
// error when the program has one.
class Win32MessageBoxes : public MessageBoxes {
 public:
  // The window a question is modal to: the main window once it exists.
  void SetOwner(HWND owner) { owner_ = owner; }

  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question, std::string_view yes, std::string_view no) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace korvane

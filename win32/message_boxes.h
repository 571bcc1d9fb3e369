// The message boxes of window/error_box.h on screen, as Windows' MessageBox shows them.
#pragma once

#include <string>

#include "window/error_box.h"

namespace korvane {

class Win32MessageBoxes : public MessageBoxes {
 public:
  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
};

}  // namespace korvane

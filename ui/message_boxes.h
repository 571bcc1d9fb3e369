// The message boxes of window/error_box.h on screen, as QMessageBox shows them.
#pragma once

#include <string>
#include <string_view>

#include "window/error_box.h"

namespace korvane {

// The boxes on screen, as QMessageBox shows them. A text longer than a screenful is shown as
// BoxText cuts it, and written whole to standard error.
class WidgetMessageBoxes : public MessageBoxes {
 public:
  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question, std::string_view yes,
                std::string_view no) override;
};

}  // namespace korvane

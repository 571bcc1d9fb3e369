// The two message boxes of the program: the error box that every handler and every start-up step
// falls back on, and the plain box of a fatal stop. Both are reached through MessageBoxes, which
// each window implements with its toolkit's boxes, so that tests can replace them and never block
// on a modal box.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace korvane {

// The application title: the name of the program's task bar button and the caption of its boxes.
inline constexpr std::string_view kApplicationTitle = "Korvane by Quenlow";

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // A modal box under the application title with the error icon, one OK button and `text`,
  // shown as given (ErrorBoxText has already been applied). Returns when the user closes it.
  virtual void ShowError(const std::string& text) = 0;
  // A modal box under the application title with `text` and one OK button, nothing else.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal box under the application title with the question icon, `question` and two buttons
  // captioned `yes` and `no` (UTF-8, "&" before an accelerator letter), the second the default.
  // True when the user picks the first; closing the box picks the second.
  virtual bool AskYesNo(const std::string& question, std::string_view yes,
                        std::string_view no) = 0;
};

// What the error box says for an error's message: the message with a full stop added when it is
// not empty and its last byte sorts after ".".
std::string ErrorBoxText(std::string message);

// Shows the error in flight (call it inside a catch block) in the error box: a std::exception by
// its what(), anything else with the empty text.
void ShowCurrentError(MessageBoxes& boxes);

// Runs `action`; an error escaping it is shown in the error box and goes no further.
// Returns false when an error was shown.
template <typename Action>
bool RunShowingErrors(MessageBoxes& boxes, Action&& action) {
  try {
    std::forward<Action>(action)();
    return true;
  } catch (...) {
    ShowCurrentError(boxes);
    return false;
  }
}

}  // namespace korvane

/*
 * Words the error in flight and hands it to the error box.
 */
#include "window/error_box.h"

namespace korvane {

std::string ErrorBoxText(std::string message) {
  // Unsigned, so that UTF-8 bytes from 0x80 up sort after "."; "Done!" gets no stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

void ShowCurrentError(MessageBoxes& boxes) {
  std::string message;
  try {
    // Rethrown to learn its type; with no error in flight this would end the program.
    throw;
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
  }
  boxes.ShowError(ErrorBoxText(std::move(message)));
}

}  // namespace korvane

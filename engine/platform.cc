/*
 * Turns errno values into text that fits inside a longer message.
 */
#include "engine/platform.h"

#include <cstring>
#include <string>

namespace korvane {

std::string SystemErrorText(int error) { return TrimErrorText(std::strerror(error)); }

std::string TrimErrorText(std::string text) {
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    // Compared as unsigned, so bytes of UTF-8 letters, 0x80 and up, are kept.
    if (last != ' ' && last != '.' && last >= 0x20 && last != 0x7f) break;
    text.pop_back();
  }
  return text;
}

}  // namespace korvane

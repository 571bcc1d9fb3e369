// The text of a message box, which must stay a screenful however long the message: a settings
// value of megabytes would otherwise take the box minutes to lay out and could not be read.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

inline constexpr int kBoxLineCharacters = 100;
inline constexpr int kBoxLines = 20;

// `message` as a box shows it: a line longer than kBoxLineCharacters characters is broken after
// its last blank within them, or after exactly that many where it has none; of the lines that
// result, the first kBoxLines are kept, and when anything is left out the last one kept ends in
// "…". A message that fits is returned unchanged. Characters are UTF-8 sequences; any other byte
// counts as one character (as a Windows-1251 one).
std::string BoxText(std::string_view message);

}  // namespace korvane

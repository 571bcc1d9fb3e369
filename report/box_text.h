// The text of a message box, which must stay a screenful however long the message: a settings
// value of megabytes would otherwise take the box minutes to lay out and could not be read.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

inline constexpr int kBoxLines = 20;
inline constexpr int kBoxCharacters = 2000;

// `message` as a box shows it. A message of at most kBoxLines lines and kBoxCharacters characters
// (line breaks included) is returned unchanged; a longer one is cut to fit both, and the cut text
// ends in "…", which counts within the characters. No line break is ever added: the box wraps a
// long line itself, and copying the box gives the message's own lines (a path stays one piece).
// Characters are UTF-8 sequences; any other byte counts as one character (as a Windows-1251 one).
std::string BoxText(std::string_view message);

}  // namespace korvane

// The bytes of block list and input files, written the way the engine writes lines.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvane::test {

// Each line followed by CR LF.
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) bytes.append(line).append("\r\n");
  return bytes;
}

// One block of a block list file: its begin marker, `lines` and its end marker, in CR LF lines.
inline std::string Block(std::string_view id, std::initializer_list<std::string_view> lines) {
  const std::string idText(id);
  return "UPDATE_BEGIN_" + idText + "\r\n" + Crlf(lines) + "UPDATE_END_" + idText + "\r\n";
}

}  // namespace korvane::test

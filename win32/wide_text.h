// Text between our byte strings and Windows' UTF-16 calls.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Bytes as the panes read them (report/byte_text.h): UTF-8 where they form it, else Windows-1251.
std::wstring WideText(std::string_view bytes);
// UTF-16 from a control as UTF-8.
std::string Utf8Text(std::wstring_view text);

}  // namespace korvane

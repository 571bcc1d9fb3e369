// Turning the byte strings of the engine and the report into UTF-16 text for the windows and the
// Windows console. Our own texts are UTF-8, while file names and block ids arrive as the bytes read
// from disk, which in legacy Russian workspaces are Windows-1251.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Every well-formed UTF-8 sequence becomes its character; every other byte becomes its
// Windows-1251 character (0x98, which that code page leaves undefined, becomes U+FFFD). Never
// fails and never drops a byte.
std::u16string BytesToUtf16(std::string_view bytes);
// The same, appended to `text`.
void AppendBytesAsUtf16(std::string_view bytes, std::u16string& text);

}  // namespace korvane

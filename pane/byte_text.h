// Turning the byte strings of the engine and the report into text for Qt's controls. Our own texts
// are UTF-8, while file names and block ids arrive as the bytes read from disk, which in legacy
// Russian workspaces are Windows-1251.
#pragma once

#include <string_view>

#include <QString>

namespace korvane {

// Every well-formed UTF-8 sequence becomes its character; every other byte becomes its
// Windows-1251 character (0x98, which that code page leaves undefined, becomes U+FFFD). Never
// fails and never drops a byte.
QString BytesToText(std::string_view bytes);

}  // namespace korvane

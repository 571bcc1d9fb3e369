// How the engine's byte-string paths meet the wide (UTF-16) calls of Win32.
//
// Paths inside Korvane are UTF-8. Windows names are UTF-16 and may hold a lone surrogate, which no
// UTF-8 can carry; such a code unit travels as its three-byte generalised form (WTF-8), so that
// every name a listing gives opens again as the same name.
//
// Every path handed to the system is absolute and carries the "\\?\" prefix, so that Windows
// takes it as it is: no trailing dots or blanks trimmed, no device names such as NUL or COM1
// mapped, no MAX_PATH limit. The prefix also turns off "." and ".." and "/" as a separator,
// which is why a workspace is made absolute once (FullPath) before any path is joined to it.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// UTF-16 (lone surrogates included) as WTF-8, and back. A byte sequence that is no UTF-8 at all
// becomes U+FFFD for each bad byte, as Windows' own conversion does.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// `path` as the wide calls take it: "\\?\C:\..." or "\\?\UNC\server\share\...". A path that is
// not absolute yet is first made so against the current folder, which also settles "." and "..".
std::wstring SystemPath(const std::string& path);

// `path` without the "\\?\" or "\\?\UNC\" prefix, as a user writes it.
std::string DisplayPath(std::string path);

}  // namespace korvane

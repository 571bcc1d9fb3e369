// Text for a Windows console, which takes UTF-16 whatever its code page. The runner's bytes are
// UTF-8 where they are its own, while file names and block ids come as read from disk, in legacy
// workspaces in the system's ANSI code page (Windows-1251 for Russian ones).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvane {

// Appends `bytes`, read in some legacy code page, to `text` as UTF-16.
using LegacyDecoder = std::function<void(std::string_view bytes, std::u16string& text)>;

// `bytes` as UTF-16: each well-formed UTF-8 sequence as its character, and each stretch that is not
// UTF-8 as `decodeLegacy` reads it. Such a stretch starts at a byte that begins no well-formed
// sequence and runs on over ASCII up to the next well-formed multi-byte sequence, so that a
// double-byte code page gets a trail byte in the ASCII range with its lead byte.
std::u16string ConsoleText(std::string_view bytes, const LegacyDecoder& decodeLegacy);

}  // namespace korvane

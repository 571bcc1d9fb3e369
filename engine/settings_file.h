// Settings.txt: the interface language and the details flag, kept beside the executable.
// Written as exactly two lines, "lang=<language>" and "details=-1" or "details=0"; read leniently
// (any lines, any order, last one wins).
#pragma once

#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kLangKey = "lang";
inline constexpr std::string_view kDetailsKey = "details";

// The settings file of the running program: Settings.txt in the executable's folder.
std::string SettingsPath();

// The boolean a settings value stands for: a number (integer or decimal, "." as separator,
// surrounding blanks allowed) is on when not zero; "true" and "false" in any letter case.
// Throws ConvertError "'<text>' is not a valid boolean value" for anything else.
bool TextToBool(std::string_view text);

// Reads `path` into `language` and `details` when it can be opened, and leaves both unchanged
// when it can't (a missing file is the ordinary case). In each line the key is the first word and
// the value the last when cut at "="; keys other than "lang" and "details" are ignored. On an error
// the values keep what earlier lines gave: an empty line throws RangeError, a bad details value
// ConvertError, an unreadable file FileError.
void LoadSettings(const std::string& path, std::string& language, bool& details);

// The same, and `lineRead` tells which line (from 1) was being read when an error was thrown; 0
// when none was, as for a file that cannot be read at all.
void LoadSettings(const std::string& path, std::string& language, bool& details, int& lineRead);

// Replaces the content of `path` with "lang=<language>" and "details=-1"/"details=0", each ended
// by CR LF. Throws SaveLines' FileError; the file then keeps its previous content.
void SaveSettings(const std::string& path, const std::string& language, bool details);

}  // namespace korvane

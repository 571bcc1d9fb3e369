#include "engine/settings_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/errors.h"
#include "engine/folder.h"
#include "engine/line_list.h"
#include "engine/platform.h"
#include "engine/words.h"
#include "engine/workspace.h"

namespace korvane {
namespace {

constexpr std::string_view kSettingsDelimiter = "=";

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
  return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Parses a decimal number ("12", "-0.5", "+3.", "1e3"): the whole text must be the number.
bool ParseNumber(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  // from_chars would also take "inf" and "nan", which are no numbers to a user.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::general);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// An error's message ends at its first NUL byte wherever it is shown, so a NUL in a value is
// written as "\x00" to keep the rest of the message.
std::string ValueForMessage(std::string_view text) {
  std::string shown;
  for (const char byte : text) {
    if (byte == '\0') {
      shown += "\\x00";
    } else {
      shown += byte;
    }
  }
  return shown;
}

}  // namespace

std::string SettingsPath() { return MakeWorkspacePaths(WorkspaceFolderOf(ExecutablePath())).SettingsFile; }

bool TextToBool(std::string_view text) {
  double number = 0;
  if (ParseNumber(TrimBlanks(text), number)) return number != 0;
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  throw ConvertError("'" + ValueForMessage(text) + "' is not a valid boolean value");
}

void LoadSettings(const std::string& path, std::string& language, bool& details) {
  if (!CanOpenFile(path)) return;
  LineList lines;
  LoadLines(path, lines);
  for (const std::string& line : lines) {
    const std::string key = ExtractWord(line, kSettingsDelimiter, kFirstWord);
    if (key == kLangKey) language = ExtractWord(line, kSettingsDelimiter, kLastWord);
    if (key == kDetailsKey) details = TextToBool(ExtractWord(line, kSettingsDelimiter, kLastWord));
  }
}

void SaveSettings(const std::string& path, const std::string& language, bool details) {
  const std::string delimiter(kSettingsDelimiter);
  SaveLines(path, {std::string(kLangKey) + delimiter + language,
                   std::string(kDetailsKey) + delimiter + (details ? "-1" : "0")});
}

}  // namespace korvane

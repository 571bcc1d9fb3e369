// The settings reader on any bytes: it either succeeds or throws exactly ConvertError or
// RangeError with its documented message, and the two values end as the lines read up to then
// give them. The file is always readable here, so a FileError is a finding too. Every details
// value met on the way also goes through TextToBool on its own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/errors.h"
#include "engine/settings_file.h"
#include "tests/engine/reference/literal_lines.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/files.h"

namespace korvane::fuzz {
namespace {

struct Settings {
  std::string language = "start";
  bool details = true;
  std::string error;  // empty, or the exception's type and message
};

std::string Show(const Settings& s) {
  return "lang [" + Escape(s.language) + "] details " + (s.details ? "on" : "off") + " error [" +
         Escape(s.error) + "]";
}

std::string Describe(const std::exception& error) {
  return std::string(typeid(error).name()) + ": " + error.what();
}

// A NUL byte of the value shows as "\x00", since a message ends at its first NUL.
std::string ConvertMessage(std::string_view value) {
  std::string shown;
  for (const char byte : value) shown += byte == '\0' ? std::string("\\x00") : std::string(1, byte);
  return "'" + shown + "' is not a valid boolean value";
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char byte = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a')
                                                        : text[i];
    if (byte != lowerCase[i]) return false;
  }
  return true;
}

// TextToBool throws nothing but ConvertError, with the value in its message, and reads plain
// integers (surrounded by blanks, with one sign) and "true"/"false" in any case as they read.
void CheckTextToBool(std::string_view value) {
  bool result = false;
  try {
    result = TextToBool(value);
  } catch (const std::exception& error) {
    if (typeid(error) != typeid(ConvertError) || error.what() != ConvertMessage(value)) {
      Fail("TextToBool of [" + Escape(value) + "] threw " + Describe(error));
    }
    if (EqualsIgnoringCase(value, "true") || EqualsIgnoringCase(value, "false")) {
      Fail("TextToBool refused [" + Escape(value) + "]");
    }
    return;
  }
  std::string_view number = value;
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
  bool expected = result;
  if (AllDigits(number) && number.size() <= 18) {
    expected = number.find_first_not_of('0') != std::string_view::npos;
  } else if (EqualsIgnoringCase(value, "true")) {
    expected = true;
  } else if (EqualsIgnoringCase(value, "false")) {
    expected = false;
  }
  if (result != expected) Fail("TextToBool of [" + Escape(value) + "] gave the wrong value");
}

// What reading the lines one by one gives: the key is the first word and the value the last
// when cut at '='; an empty line stops with the range error, a bad details value with the
// conversion error, and the values keep what the lines before gave.
Settings Expected(std::string_view bytes) {
  Settings settings;
  for (const std::string& line : reference::SplitLinesLiterally(bytes)) {
    if (line.empty()) {
      settings.error = Describe(RangeError());
      return settings;
    }
    const std::vector<std::string_view> words = SplitWords(line, '=');
    const std::string_view key = words.empty() ? std::string_view() : words.front();
    const std::string_view value = words.empty() ? std::string_view() : words.back();
    if (key == kLangKey) settings.language = std::string(value);
    if (key == kDetailsKey) {
      CheckTextToBool(value);
      try {
        settings.details = TextToBool(value);
      } catch (const ConvertError& error) {
        settings.error = Describe(error);
        return settings;
      }
    }
  }
  return settings;
}

void CheckSettings(std::string_view bytes) {
  const std::filesystem::path path = ScratchFolder() / "Settings.txt";
  test::WriteBytes(path, bytes);
  Settings actual;
  try {
    LoadSettings(path.string(), actual.language, actual.details);
  } catch (const std::exception& error) {
    if (typeid(error) != typeid(ConvertError) && typeid(error) != typeid(RangeError)) {
      Fail("LoadSettings threw " + Describe(error) + " on\n" + Escape(bytes));
    }
    actual.error = Describe(error);
  }
  const Settings expected = Expected(bytes);
  if (actual.language != expected.language || actual.details != expected.details ||
      actual.error != expected.error) {
    Fail("LoadSettings gave " + Show(actual) + "\nexpected " + Show(expected) + "\non\n" +
         Escape(bytes));
  }
}

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvane::fuzz::SetUpProcess("settings");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::fuzz::CheckSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

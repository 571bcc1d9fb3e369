#include "engine/settings_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The message of the exception that `action` throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// `ascii` as UTF-16LE text behind its byte-order mark, as some Windows editors save files.
std::string Utf16LittleEndian(std::string_view ascii) {
  std::string wide = "\xFF\xFE";
  for (const char c : ascii) wide += {c, '\0'};
  return wide;
}

class SettingsFileTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.Path(name); }

  std::string WriteSettings(const std::string& bytes) const {
    folder_.Write("Settings.txt", bytes);
    return PathOf("Settings.txt");
  }

  test::TempFolder folder_;
};

TEST_F(SettingsFileTest, ReadsTheReadForm) {
  struct Case {
    std::string bytes;
    std::string language;         // after reading, starting from "EN"
    std::optional<bool> details;  // after reading; nullopt: left as it was
    std::string error;
  };
  const Case cases[] = {
      {"lang=RU\r\ndetails=-1\r\n", "RU", true, ""},
      {"details=0\nlang=RU", "RU", false, ""},  // any order, any line breaks
      {"lang=RU\rdetails=0", "RU", false, ""},
      // Runs of "=" separate like one; "=" at either end separates nothing.
      {"lang==RU", "RU", std::nullopt, ""},
      {"=lang=RU", "RU", std::nullopt, ""},
      {"lang=RU=EN", "EN", std::nullopt, ""},
      {"lang", "lang", std::nullopt, ""},
      {"lang=", "lang", std::nullopt, ""},
      // Keys are exact bytes, blanks included; the language is taken as it is.
      {"LANG=RU", "EN", std::nullopt, ""},
      {"lang = RU", "EN", std::nullopt, ""},
      {"lang=RU ", "RU ", std::nullopt, ""},
      {"lang=de\r\ncolour=blue", "de", std::nullopt, ""},
      {"lang=RU\r\nlang=EN\r\n", "EN", std::nullopt, ""},  // the last line wins
      {"details=1\r\ndetails=0", "EN", false, ""},
      // Booleans: a number is on unless zero; true and false in any case.
      {"details=1", "EN", true, ""},
      {"details=-1", "EN", true, ""},
      {"details=true", "EN", true, ""},
      {"details=TRUE", "EN", true, ""},
      {"details=0.5", "EN", true, ""},
      {"details=1.0", "EN", true, ""},
      {"details=0", "EN", false, ""},
      {"details=0.0", "EN", false, ""},
      {"details=False", "EN", false, ""},
      {"details=maybe", "EN", std::nullopt, "'maybe' is not a valid boolean value"},
      {"details=", "EN", std::nullopt, "'details' is not a valid boolean value"},
      // NUL bytes are part of the value; the message shows them rather than end there.
      {std::string("lang=RU\0\r\n", 10), std::string("RU\0", 3), std::nullopt, ""},
      {std::string("details=1\0x", 11), "EN", std::nullopt, "'1\\x00x' is not a valid boolean value"},
      // Bytes, not text: a UTF-8 byte-order mark is part of the key on line 1, and in UTF-16 no
      // key is ever spelled as it is looked for, not even on an empty line.
      {"\xEF\xBB\xBFlang=RU\r\ndetails=0\r\n", "EN", false, ""},
      {"\xEF\xBB\xBF\r\nlang=RU\r\n", "RU", std::nullopt, ""},
      {Utf16LittleEndian("lang=RU\r\ndetails=maybe\r\n\r\n"), "EN", std::nullopt, ""},
      // A failure keeps what the lines before it gave and reads no line after it.
      {"details=0\r\ndetails=yes\r\nlang=RU", "EN", false, "'yes' is not a valid boolean value"},
      {"lang=RU\r\n\r\ndetails=0\r\nlang=EN", "RU", std::nullopt, "Range check error"},
      {"lang=RU\r\n\r\n", "RU", std::nullopt, "Range check error"},
  };
  for (const Case& c : cases) {
    for (const bool detailsBefore : {true, false}) {
      SCOPED_TRACE(testing::Message() << "file \"" << c.bytes << "\", details before: " << detailsBefore);
      const std::string path = WriteSettings(c.bytes);
      std::string language = "EN";
      bool details = detailsBefore;
      EXPECT_EQ(ErrorOf([&] { LoadSettings(path, language, details); }), c.error);
      EXPECT_EQ(language, c.language);
      EXPECT_EQ(details, c.details.value_or(detailsBefore));
    }
  }
}

TEST_F(SettingsFileTest, NoFileLeavesTheValues) {
  fs::create_directory(PathOf("Settings.txt"));  // a folder where the file belongs
  for (const std::string& path : {PathOf("missing.txt"), PathOf("Settings.txt")}) {
    SCOPED_TRACE(path);
    std::string language = "de";
    bool details = false;
    EXPECT_EQ(ErrorOf([&] { LoadSettings(path, language, details); }), "");
    EXPECT_EQ(language, "de");
    EXPECT_FALSE(details);
  }
}

TEST_F(SettingsFileTest, WritesExactlyTwoLines) {
  const std::string path = PathOf("Settings.txt");
  SaveSettings(path, "RU", true);
  EXPECT_EQ(test::ReadBytes(path), "lang=RU\r\ndetails=-1\r\n");
  WriteSettings("lang=RU\r\ndetails=-1\r\ncolour=blue\r\n");
  SaveSettings(path, "EN", false);
  EXPECT_EQ(test::ReadBytes(path), "lang=EN\r\ndetails=0\r\n");
}

TEST_F(SettingsFileTest, WrittenFormReadsBack) {
  const std::string path = PathOf("Settings.txt");
  SaveSettings(path, "de", false);
  std::string language = "EN";
  bool details = true;
  LoadSettings(path, language, details);
  EXPECT_EQ(language, "de");
  EXPECT_FALSE(details);
}

TEST_F(SettingsFileTest, WritingIntoAMissingFolderFails) {
  const std::string path = PathOf("gone/Settings.txt");
  EXPECT_EQ(ErrorOf([&] { SaveSettings(path, "EN", true); }),
            "Cannot create file \"" + path + "\". No such file or directory");
}

}  // namespace
}  // namespace korvane

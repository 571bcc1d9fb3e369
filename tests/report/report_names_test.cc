/*
 * Checks that the file name or block id can be found again inside a finished report line. One test
 * uses a table of hand-written lines, including lines that carry no name. The other feeds in the
 * lines RunReport really writes, so a change to the report's wording or indentation that the
 * finder does not follow fails here.
 */
#include "report/report_names.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/recording_pane.h"
#include "report/run_report.h"

namespace korvane {
namespace {

// UTF-8 as UTF-16, for the characters these tests use (none beyond U+FFFF).
std::u16string Utf16(const std::string& utf8) {
  std::u16string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // The lead byte alone gives the length, so the input must be well-formed and without four-byte
    // sequences.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    char16_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
    // Each continuation byte adds six bits: for D0 BD, 0x10 shifted by six is 0x400, and 0x3D
    // makes it U+043D.
    for (int i = 1; i < length; ++i) code = (code << 6) | (utf8[at + i] & 0x3F);
    text += code;
    at += static_cast<std::size_t>(length);
  }
  return text;
}

// The name FindReportName finds in `line`, or nothing.
std::optional<std::u16string> NameIn(const std::u16string& line) {
  const std::optional<NameSpan> span = FindReportName(line);
  if (!span) return std::nullopt;
  // `End` is one past the last unit of the name.
  return line.substr(span->Begin, span->End - span->Begin);
}

TEST(FindReportName, FindsTheNameOrIdOfAReportLine) {
  struct Case {
    std::u16string line;
    std::optional<std::u16string> name;
  };
  // Only the last outcome text is cut off, so an id may itself contain " - not". With five leading
  // spaces the id is empty but present; with four, the space that belongs to " - not" is missing
  // and nothing is found.
  const Case cases[] = {
      {u"1. a.txt", u"a.txt"},
      {u"12. שלום.txt", u"שלום.txt"},
      {u"3. \u202e - not", u"\u202e - not"},
      {u"    7 - found & replaced", u"7"},
      {u"    \u202eton - not", u"\u202eton"},
      {u"    x - not - found & replaced", u"x - not"},
      {u"    a b - нет", u"a b"},
      {u"    1 - найдено и заменено", u"1"},
      {u"     - not", u""},
      // Lines of our own.
      {u"2 of 3 files were updated", std::nullopt},
      {u"Fully updated files:", std::nullopt},
      {u"---", std::nullopt},
      {u"", std::nullopt},
      {u"    - not", std::nullopt},
      {u"    7 - maybe", std::nullopt},
      {u". a.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    // Keeps only the low byte of each unit, which is enough to label a failure.
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    EXPECT_EQ(NameIn(c.line), c.name);
  }
}

// Every line that RunReport writes with a name or an id, in both languages, gives back exactly
// that name or id.
TEST(FindReportName, AgreesWithTheRunReport) {
  for (const char* language : {"EN", "RU"}) {
    SCOPED_TRACE(language);
    test::RecordingPane pane;
    RunReport report(pane, language, true);
    report.RunStarted(1);
    // The name and the first id end in outcome texts on purpose, to tempt the finder into cutting
    // too early.
    report.FileStarted(1, "x - not");
    report.BlockChecked("id - нет", true);
    report.BlockChecked("7", false);
    report.FileFinished();
    report.RunFinished({1, 1, 1, 2});
    std::vector<std::optional<std::u16string>> names;
    // Drops the two-character style mark, which is not part of the line.
    for (const std::string& line : pane.Lines()) names.push_back(NameIn(Utf16(line.substr(2))));
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], u"x - not");
    EXPECT_EQ(names[1], u"id - нет");
    EXPECT_EQ(names[2], u"7");
    for (std::size_t i = 3; i < names.size(); ++i) {
      const std::string& line = pane.Lines()[i];
      // After the first three lines, only the section entry repeats the file name; totals, headers
      // and separators must give nothing.
      EXPECT_EQ(names[i], line == "P|1. x - not" ? std::optional<std::u16string>(u"x - not")
                                                 : std::nullopt)
          << line;
    }
  }
}

}  // namespace
}  // namespace korvane

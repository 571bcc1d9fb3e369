/*
 * Checks the warning for glob patterns that arrive still wrapped in single quotes, in both
 * languages, and that other patterns raise none.
 */
#include "findings/glob_quotes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(QuotedGlobFindings, WarnsOfAGlobWrappedInSingleQuotes) {
  const std::vector<Finding> findings =
      QuotedGlobFindings("--include", {"'*.ini'", "*.txt", "''", "'a'b'"});
  // Three of the four patterns are wrapped, and *.txt yields nothing, so findings[1] belongs to
  // the empty pair. The assertion also guards the indexing below.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(FormatFinding(findings[0], "EN"),
            "--include '*.ini': the single quotes are part of the pattern (the shell passed them "
            "on, as cmd does), so it matches only names that start and end with a quote; quote "
            "the pattern with double quotes instead: \"*.ini\"");
  EXPECT_EQ(FormatFinding(findings[0], "RU"),
            "--include '*.ini': одинарные кавычки вошли в шаблон (оболочка передала их как есть, "
            "как это делает cmd), и он подходит только к именам, которые начинаются и кончаются "
            "кавычкой; заключите шаблон в двойные кавычки: \"*.ini\"");
  EXPECT_TRUE(findings[0].ChangesOutcome);
  EXPECT_EQ(findings[1].What.English.substr(0, 13), "--include '':");
  EXPECT_EQ(findings[2].What.English.substr(0, 16), "--include 'a'b':");
}

// A lone quote both starts and ends its pattern, yet it is no pair, so a check of the first and
// last character needs a length of at least two.
TEST(QuotedGlobFindings, LeavesOtherGlobsAlone) {
  EXPECT_TRUE(
      QuotedGlobFindings("--exclude", {"*.ini", "'", "'*.ini", "*.ini'", "\"*.ini\"", "a'b'c"})
          .empty());
}

}  // namespace
}  // namespace korvane

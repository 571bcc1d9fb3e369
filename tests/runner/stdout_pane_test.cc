/*
 * Checks when bold is wanted and which bytes a pane writes, by running one call sequence into a
 * temporary file with bold off and on.
 */
#include "runner/stdout_pane.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(WantsBold, OnlyOnATerminalWithoutNoColor) {
  EXPECT_TRUE(WantsBold(true, nullptr));
  EXPECT_TRUE(WantsBold(true, ""));  // an empty NO_COLOR does not count as set
  EXPECT_FALSE(WantsBold(true, "1"));
  EXPECT_FALSE(WantsBold(false, nullptr));
}

std::string Written(bool useBold) {
  std::FILE* stream = std::tmpfile();
  StdoutPane pane(stream, useBold);
  pane.SetStyle(TextStyle::Bold);
  pane.AddBilingual({"1 of 1 files were updated", ""}, "EN");
  pane.AddLine("1. a.txt");
  // Neither this call nor MoveToTop may add bytes: the expected texts go straight from the a.txt
  // line to the blank one.
  pane.Clear();
  pane.MoveToTop();
  pane.AddBilingual({"", ""}, "EN");
  pane.Finish();
  // The position after the last write is the text's length, so it is taken before the rewind.
  std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  text.resize(std::fread(text.data(), 1, text.size(), stream));
  std::fclose(stream);
  return text;
}

TEST(StdoutPane, WritesEveryLineAndMarksBoldOnlyWhenAsked) {
  EXPECT_EQ(Written(false), "1 of 1 files were updated\n1. a.txt\n\n");
  EXPECT_EQ(Written(true), "\x1b[1m1 of 1 files were updated\x1b[0m\n1. a.txt\n\n");
}

}  // namespace
}  // namespace korvane

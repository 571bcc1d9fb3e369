/*
 * Pins how a message is cut to fit a message box: at most 20 lines and at most 2000 characters,
 * whichever limit is met first, with an ellipsis marking the cut. Characters are counted, not
 * bytes.
 */
#include "report/box_text.h"

#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(BoxText, KeepsAScreenfulWithoutBreakingLines) {
  // U+2026 in UTF-8: three bytes that count as one character.
  const std::string ellipsis = "\xe2\x80\xa6";
  // The last line carries no break, so 19 breaks make exactly 20 lines.
  const std::string twenty = Repeat("line\n", 19) + "line";
  const std::string path = "Cannot open file \"C:\\" + Repeat("folder\\", 30) +
                           "Replacement\\ItemsToBeReplaced.txt\". File not found.";
  struct Case {
    std::string name;
    std::string message;
    std::string shown;  // empty: shown as it is
  };
  // The ellipsis takes one of the 2000 places, so 2001 characters are cut to 1999 plus the
  // ellipsis. In the case cut by characters, nine lines of 201 with their breaks make 1809, and
  // 190 more reach 1999.
  const Case cases[] = {
      {"empty", "", ""},
      {"a long path stays one line", path, ""},
      {"twenty lines", twenty, ""},
      {"a full box", Repeat("x", 2000), ""},
      {"full in lines and characters", Repeat(Repeat("x", 99) + "\n", 19) + Repeat("x", 100), ""},
      {"one line too many", twenty + "\nmore", twenty + ellipsis},
      {"one character too many", Repeat("x", 2001), Repeat("x", 1999) + ellipsis},
      {"line breaks count as characters", Repeat("x\n", 10) + Repeat("x", 1981),
       Repeat("x\n", 10) + Repeat("x", 1979) + ellipsis},
      {"cut by characters before the lines run out", Repeat(Repeat("x", 200) + "\n", 21),
       Repeat(Repeat("x", 200) + "\n", 9) + Repeat("x", 190) + ellipsis},
      {"characters, not bytes", Repeat("я", 2001), Repeat("я", 1999) + ellipsis},
      {"a sequence is never split", "x" + Repeat("я", 2000), "x" + Repeat("я", 1998) + ellipsis},
      {"Windows-1251 bytes", Repeat("\xa8", 2001), Repeat("\xa8", 1999) + ellipsis},
      {"megabytes of one value", "'" + Repeat("x", 3000000) + "' is not a valid boolean value",
       "'" + Repeat("x", 1998) + ellipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty `shown` expects the message back unchanged, which also suits the empty message.
    EXPECT_EQ(BoxText(c.message), c.shown.empty() ? c.message : c.shown);
  }
}

}  // namespace
}  // namespace korvane

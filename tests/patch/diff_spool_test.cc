// DiffSpool gives back the lines it was given, whether they stayed in memory or went through its
// temporary file, lines longer than a piece of that file included; the file goes where TMPDIR
// says, without a name.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "patch/diff_spool.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> Spooled(const std::vector<std::string>& pieces, std::size_t limit) {
  DiffSpool spool(limit);
  for (const std::string& piece : pieces) {
    if (piece.size() == 1) {
      spool += piece[0];
    } else {
      spool += piece;
    }
  }
  std::vector<std::string> lines;
  spool.ForEachLine([&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(DiffSpool, GivesBackEveryLineInMemoryOrThroughItsFile) {
  const std::string longLine(3 << 20, 'x');  // spans pieces of the file
  const std::vector<std::vector<std::string>> texts = {
      {},
      {"--- Input/a\n", "+++ Output/a\n", "@@ -1 +1 @@\n", "-old\r\n", "+new\r\n"},
      {"\n", "\n", "middle", "\n", "\n"},
      {"no line feed at the end"},
      {"a", "\n", longLine, "\n", "b", "\n", longLine},
  };
  for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, std::size_t{64} << 20}) {
    for (const std::vector<std::string>& pieces : texts) {
      std::string whole;
      for (const std::string& piece : pieces) whole += piece;
      EXPECT_EQ(Spooled(pieces, limit), LinesOf(whole))
          << "limit " << limit << ", text of " << whole.size() << " bytes";
    }
  }
}

#if defined(__linux__)
// Sets TMPDIR for the life of the object, then puts back what was there.
class TmpdirSetting {
 public:
  explicit TmpdirSetting(const std::string& folder) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TmpdirSetting() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> old_;
};

// The files this process holds open that the system places in `folder`, as /proc shows them.
std::vector<std::string> OpenFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.starts_with(folder + "/")) files.push_back(target);
  }
  return files;
}

// A small /tmp must not fail a large diff when TMPDIR names a folder with room.
TEST(DiffSpool, SpillsIntoTmpdirWithoutAName) {
  const test::TempFolder temp;
  const TmpdirSetting tmpdir(temp.Folder());
  DiffSpool spool(1);
  spool += "spilled\n";
  const std::vector<std::string> open = OpenFilesIn(temp.Folder());
  ASSERT_EQ(open.size(), 1u) << "the spool's file is not in TMPDIR";
  EXPECT_TRUE(open[0].ends_with(" (deleted)")) << open[0];
  EXPECT_TRUE(std::filesystem::is_empty(temp.Folder()));
  std::vector<std::string> lines;
  spool.ForEachLine([&lines](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines, std::vector<std::string>{"spilled"});
}

// The files being compared are in memory beside the text and count towards its limit: the text
// goes to the file once it and they would pass the limit together, and what is held already goes
// as soon as they are. Once they are gone, the limit is the text's alone again.
TEST(DiffSpool, CountsTheFilesComparedTowardsTheLimit) {
  struct Case {
    std::string name;
    std::size_t before, held, during, after;  // bytes of text, and of the files held
    bool spilled;
  };
  const Case cases[] = {
      {"AllWithinTheLimit", 10, 50, 39, 0, false},
      {"TextReachesTheLimitWithTheFiles", 10, 50, 40, 0, true},
      {"FilesAloneReachTheLimit", 0, 100, 1, 0, true},
      {"TextHeldAlreadyGoesAtOnce", 60, 50, 0, 0, true},
      {"LimitIsTheTextsAloneAfterwards", 10, 50, 30, 59, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder temp;
    const TmpdirSetting tmpdir(temp.Folder());
    DiffSpool spool(100);
    std::string whole;
    const auto add = [&](std::size_t bytes, char letter) {
      if (bytes == 0) return;
      const std::string line = std::string(bytes - 1, letter) + "\n";
      spool += line;
      whole += line;
    };
    add(c.before, 'b');
    {
      const DiffSpool::HeldBeside files(spool, c.held);
      add(c.during, 'd');
    }
    add(c.after, 'a');
    EXPECT_EQ(OpenFilesIn(temp.Folder()).size(), c.spilled ? 1u : 0u);
    std::vector<std::string> lines;
    spool.ForEachLine([&lines](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, LinesOf(whole));
  }
}
#endif

}  // namespace
}  // namespace korvane

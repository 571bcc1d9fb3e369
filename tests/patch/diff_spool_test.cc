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
#endif

}  // namespace
}  // namespace korvane

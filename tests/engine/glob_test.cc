// Globs of --include and --exclude: what one pattern matches, and which entries a filter takes.
#include "engine/glob.h"

#include <gtest/gtest.h>

#include <ostream>

namespace korvane {
namespace {

struct GlobCase {
  const char* text;
  const char* pattern;
  bool matches;
};

void PrintTo(const GlobCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" ~ \"" << c.pattern << '"';
}

const GlobCase kGlobCases[] = {
    {"a.txt", "*.txt", true},
    {"a.txt.bak", "*.txt", false},
    {"noext", "*.*", false},  // no ".*" rule here: a dot must be there
    {".hidden", "*", true},
    {"", "*", true},
    {"", "?", false},
    {"ab", "a?", true},
    {"abc", "a?", false},
    {"abcbd", "a*bd", true},  // the star must give back what it took
    {"abcbe", "a*bd", false},
    {"b.md", "[abc].md", true},
    {"d.md", "[abc].md", false},
    {"k.md", "[a-m].md", true},
    {"z.md", "[a-m].md", false},
    {"z.md", "[!a-m].md", true},
    {"z.md", "[^a-m].md", true},
    {"k.md", "[!a-m].md", false},
    {"].md", "[]].md", true},  // a "]" first in the set stands for itself
    {"-", "[a-]", true},       // a "-" last in the set stands for itself
    {"[x", "[x", true},        // a "[" never closed is an ordinary byte
    {"\xe9t\xe9.txt", "?t?.txt", true},  // one byte each, whatever the encoding
    {"\xe9.txt", "[\xe0-\xef].txt", true},  // bytes compare unsigned
    {"a b.txt", "a b.*", true},
    {"Doc/a.txt", "Doc/*.txt", true},
    {"Doc/sub/a.txt", "Doc/*.txt", false},  // no star crosses a "/"
    {"Doc/sub/a.txt", "Doc/*/*.txt", true},
    {"Doc/a.txt", "Doc?a.txt", false},
    {"Doc/a.txt", "Doc[/]a.txt", false},
    {"x/y/z", "*/z", false},
    {"x/y", "*/*", true},
    {"ab/cd/ef", "a*/c*/e*", true},
    {"ab/cd/ex", "a*/c*/e*f", false},
};

class MatchesGlobTable : public ::testing::TestWithParam<GlobCase> {};

TEST_P(MatchesGlobTable, Matches) {
  EXPECT_EQ(MatchesGlob(GetParam().text, GetParam().pattern), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchesGlobTable, ::testing::ValuesIn(kGlobCases));

TEST(EntryFilter, PatternsWithASlashMatchThePathOthersTheName) {
  const EntryFilter filter({"*.txt", "docs/*.md"}, {"skip*", "docs/old/*"});
  EXPECT_TRUE(filter.TakesFile("a.txt", "a.txt"));
  EXPECT_TRUE(filter.TakesFile("deep/down/a.txt", "a.txt"));  // a name pattern, at any depth
  EXPECT_FALSE(filter.TakesFile("a.md", "a.md"));
  EXPECT_TRUE(filter.TakesFile("docs/a.md", "a.md"));
  EXPECT_FALSE(filter.TakesFile("more/docs/a.md", "a.md"));  // a path pattern, from Input down
  EXPECT_FALSE(filter.TakesFile("x/skip.txt", "skip.txt"));  // excluded though included
  EXPECT_FALSE(filter.TakesFile("docs/old/a.txt", "a.txt"));
  // Folders are not chosen by the include patterns, only left out by the exclude patterns.
  EXPECT_TRUE(filter.WalksFolder("docs", "docs"));
  EXPECT_FALSE(filter.WalksFolder("x/skipped", "skipped"));
  EXPECT_FALSE(filter.WalksFolder("docs/old/older", "older"));
  EXPECT_TRUE(filter.WalksFolder("docs/old", "old"));
}

TEST(EntryFilter, WithoutPatternsTakesEverything) {
  const EntryFilter filter;
  EXPECT_TRUE(filter.TakesFile("a/b/c", "c"));
  EXPECT_TRUE(filter.WalksFolder("a/b", "b"));
}

}  // namespace
}  // namespace korvane

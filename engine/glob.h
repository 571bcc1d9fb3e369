// Globs that choose the Input files of a run (--include, --exclude): what a pattern matches and
// which entries a set of patterns keeps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// True when `text` matches `pattern` as a whole: "*" matches any run of bytes, "?" exactly one,
// "[...]" one byte of the set ("a-z" ranges, "!" or "^" first negates it, a "]" right after the
// opening bracket or its negation stands for itself); none of the three matches a "/". Every
// other byte matches itself; a "[" without its closing "]" is an ordinary byte. Bytes compare
// unsigned, without regard to any encoding.
bool MatchesGlob(std::string_view text, std::string_view pattern);

// The --include and --exclude patterns of a run, applied to the entries of Input's tree. A
// pattern that holds a "/" is matched against an entry's path relative to Input (folders joined
// by "/"), any other against the entry's name alone. Where the system separates folders by
// another character, that character in a pattern stands for "/" too.
class EntryFilter {
 public:
  EntryFilter() = default;
  EntryFilter(std::vector<std::string> include, std::vector<std::string> exclude);

  // Whether a file is taken: no exclude pattern matches it, and either there is no include
  // pattern or one of them matches it.
  bool TakesFile(std::string_view relativePath, std::string_view name) const;
  // Whether a subfolder is walked: no exclude pattern matches it. Include patterns speak of files
  // only, so that they can pick files anywhere in the tree.
  bool WalksFolder(std::string_view relativePath, std::string_view name) const;

 private:
  static bool AnyMatches(const std::vector<std::string>& patterns, std::string_view relativePath,
                         std::string_view name);

  std::vector<std::string> include_;
  std::vector<std::string> exclude_;
};

}  // namespace korvane

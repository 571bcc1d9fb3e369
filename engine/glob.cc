#include "engine/glob.h"

#include <algorithm>
#include <optional>

#include "engine/platform.h"

namespace korvane {
namespace {

// Whether `byte` is in the set that starts at pattern[at], just past its "[", and where the set
// ends (one past its "]"); nothing when the set is never closed, so that the "[" is an ordinary
// byte.
std::optional<std::size_t> MatchSet(std::string_view pattern, std::size_t at, unsigned char byte,
                                    bool& inSet) {
  const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
  if (negated) ++at;
  bool found = false;
  for (std::size_t first = at; at < pattern.size(); ++at) {
    if (pattern[at] == ']' && at != first) {
      inSet = found != negated;
      return at + 1;
    }
    const auto low = static_cast<unsigned char>(pattern[at]);
    auto high = low;
    if (at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']') {
      high = static_cast<unsigned char>(pattern[at + 2]);
      at += 2;
    }
    if (low <= byte && byte <= high) found = true;
  }
  return std::nullopt;
}

}  // namespace

bool MatchesGlob(std::string_view text, std::string_view pattern) {
  // Backtracking to the last "*" alone suffices: no "*" can cross a "/", and everything before
  // the last one has been matched in the shortest way that lets the rest match.
  std::size_t t = 0, p = 0;
  std::size_t starPattern = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starText = t;
      continue;
    }
    if (p < pattern.size() && text[t] != '/') {
      if (pattern[p] == '?') {
        ++t;
        ++p;
        continue;
      }
      if (pattern[p] == '[') {
        bool inSet = false;
        if (const auto end = MatchSet(pattern, p + 1, static_cast<unsigned char>(text[t]), inSet)) {
          if (inSet) {
            ++t;
            p = *end;
            continue;
          }
        } else if (text[t] == '[') {
          ++t;
          ++p;
          continue;
        }
      } else if (pattern[p] == text[t]) {
        ++t;
        ++p;
        continue;
      }
    } else if (p < pattern.size() && pattern[p] == '/' && text[t] == '/') {
      ++t;
      ++p;
      continue;
    }
    // A star stretches over one more byte, but never over a "/".
    if (starPattern == std::string_view::npos || text[starText] == '/') return false;
    p = starPattern + 1;
    t = ++starText;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

std::vector<std::string> WithSlashes(std::vector<std::string> patterns) {
  if constexpr (kPathSeparator != '/') {
    for (std::string& pattern : patterns) {
      std::replace(pattern.begin(), pattern.end(), kPathSeparator, '/');
    }
  }
  return patterns;
}

}  // namespace

EntryFilter::EntryFilter(std::vector<std::string> include, std::vector<std::string> exclude)
    : include_(WithSlashes(std::move(include))), exclude_(WithSlashes(std::move(exclude))) {}

bool EntryFilter::AnyMatches(const std::vector<std::string>& patterns,
                             std::string_view relativePath, std::string_view name) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
    const bool onPath = pattern.find('/') != std::string::npos;
    return MatchesGlob(onPath ? relativePath : name, pattern);
  });
}

bool EntryFilter::TakesFile(std::string_view relativePath, std::string_view name) const {
  if (AnyMatches(exclude_, relativePath, name)) return false;
  return include_.empty() || AnyMatches(include_, relativePath, name);
}

bool EntryFilter::WalksFolder(std::string_view relativePath, std::string_view name) const {
  return !AnyMatches(exclude_, relativePath, name);
}

}  // namespace korvane

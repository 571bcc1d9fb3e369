// Plain file helpers for tests: write and read bytes exactly, list a folder, read a folder's
// files back. Set-up that fails throws, since a fixture that is not what it claims makes every
// later check meaningless.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::test {

// Creates or replaces the file at `path` with `bytes`, making the folders on the way. Throws
// std::runtime_error when it cannot.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Every byte of the file at `path`, or nothing when it cannot be opened.
std::optional<std::string> ReadBytes(const std::filesystem::path& path);

// The names in `folder` in the file system's own order, which is the order of a run ("." and
// ".." left out; nothing when the folder cannot be read).
std::vector<std::string> ListingOf(const std::filesystem::path& folder);

// The same names in byte order, for tests that do not care about the listing order.
std::vector<std::string> SortedListingOf(const std::filesystem::path& folder);

// What `folder` holds, one level deep: name -> bytes for each file, name + "/" -> "" for each
// subfolder, "<unreadable>" for what cannot be read. A link is read through, never taken for a
// folder.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder);

// The same for the whole tree below `folder`: paths relative to it with "/" between names, a
// folder's path ending in "/", a link as "-> " and its target (never followed).
std::map<std::string, std::string> TreeIn(const std::filesystem::path& folder);

}  // namespace korvane::test

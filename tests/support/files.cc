/*
 * Moves exact bytes between tests and the disk and turns folders into plain lists and maps that a
 * test can compare whole. The two map builders read file contents through ReadBytes, and the
 * one-level views share the listing loop in ListingOf. Writing throws on failure, while a folder
 * that cannot be opened reads as empty.
 */
#include "tests/support/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace korvane::test {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, std::string_view bytes) {
  // A bare file name has an empty parent path, which create_directories would refuse.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush pushes buffered bytes out, so a late write error shows here; a failed open ends here
  // too.
  if (!file.flush()) throw std::runtime_error("test set-up cannot write " + path.string());
}

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> ListingOf(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // On an error the iterator becomes the end one, and increment(error) stops the loop where ++
  // would throw.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

std::vector<std::string> SortedListingOf(const fs::path& folder) {
  std::vector<std::string> names = ListingOf(folder);
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : ListingOf(folder)) {
    const fs::path path = folder / name;
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
      files[name + "/"] = "";
    } else {
      files[name] = ReadBytes(path).value_or("<unreadable>");
    }
  }
  return files;
}

std::map<std::string, std::string> TreeIn(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
    const std::string path = entry.path().lexically_relative(folder).generic_string();
    // Links come first because is_directory follows them and would take a link to a folder for a
    // folder.
    if (entry.is_symlink()) {
      entries[path] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[path + "/"] = "";
    } else {
      entries[path] = ReadBytes(entry.path()).value_or("<unreadable>");
    }
  }
  return entries;
}

}  // namespace korvane::test

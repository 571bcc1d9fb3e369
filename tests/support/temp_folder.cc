/*
 * Gives each test a folder under a random name, fills it from a list of entries and deletes it on
 * destruction. Everything else works on paths joined to the stored folder name, with the reading
 * and writing left to the helpers in files.h. Construction throws when no folder can be made,
 * while destruction ignores errors.
 */
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

#include "tests/support/files.h"

namespace korvane::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(const fs::path& base) {
  const fs::path parent = base.empty() ? fs::temp_directory_path() : base;
  std::random_device random;
  // An empty folder_ means no attempt has succeeded yet; a name already taken leads to another
  // draw, up to 100 times.
  for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "korvane-%08x", static_cast<unsigned>(random()));
    std::error_code error;
    // create_directory says false when the name is taken, so two tests never share a folder.
    if (fs::create_directory(parent / name, error)) folder_ = (parent / name).string();
  }
  if (folder_.empty()) throw std::runtime_error("no temporary folder in " + parent.string());
}

// Once the delegated constructor has finished, the destructor runs even if Lay throws, so a
// half-laid folder is still removed.
TempFolder::TempFolder(std::initializer_list<Entry> entries) : TempFolder() { Lay(entries); }

TempFolder::~TempFolder() {
  // A folder left without write permission would keep its entries from being removed.
  std::error_code error;
  // The iterator enters a folder only on the next increment, after the body has opened its
  // permissions.
  for (auto it = fs::recursive_directory_iterator(folder_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Links are left out because permissions would follow them and change a target that may lie
    // outside this folder.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::remove_all(folder_, error);
}

std::string TempFolder::Path(std::string_view relative) const {
  return folder_ + "/" + std::string(relative);
}

void TempFolder::Lay(std::initializer_list<Entry> entries) const {
  for (const Entry& entry : entries) {
    if (entry.path.ends_with('/')) {
      fs::create_directories(Path(entry.path));
    } else {
      WriteBytes(Path(entry.path), entry.bytes);
    }
  }
}

void TempFolder::Write(std::string_view relative, std::string_view bytes) const {
  WriteBytes(Path(relative), bytes);
}

std::optional<std::string> TempFolder::Read(std::string_view relative) const {
  return ReadBytes(Path(relative));
}

std::vector<std::string> Workspace::InputListing() const { return ListingOf(Path("Input")); }

std::map<std::string, std::string> Workspace::Output() const { return FilesIn(Path("Output")); }

}  // namespace korvane::test

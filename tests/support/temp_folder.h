// TempFolder: a fresh folder of a test's own, laid out from a short description such as
// {"Input/a.txt", "x\r\n"}, {"Output/", ""}, and removed with everything in it when it goes.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::test {

// One entry of a description: a path relative to the folder; a path ending in "/" is a folder
// (its bytes unused). Parent folders are made as needed.
struct Entry {
  std::string path;
  std::string bytes;
};

class TempFolder {
 public:
  // A new empty folder in `base`, the system's temporary folder when empty.
  explicit TempFolder(const std::filesystem::path& base = {});
  explicit TempFolder(std::initializer_list<Entry> entries);
  // Removes the folder and all it holds, read-only files and folders without write permission
  // included.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing separator.
  const std::string& Folder() const { return folder_; }
  // `relative` below the folder, joined with "/"; it may hold any bytes.
  std::string Path(std::string_view relative) const;

  void Lay(std::initializer_list<Entry> entries) const;
  // WriteBytes and ReadBytes of `relative` below the folder.
  void Write(std::string_view relative, std::string_view bytes) const;
  std::optional<std::string> Read(std::string_view relative) const;

 private:
  std::string folder_;
};

// A workspace: only what the description names exists, so a test without "Output/" has no
// Output. EmptyWorkspace starts with Input, Output and Replacement, all empty.
class Workspace : public TempFolder {
 public:
  using TempFolder::TempFolder;

  // Input's entry names in the order a run meets them.
  std::vector<std::string> InputListing() const;
  // Output read back as FilesIn gives it.
  std::map<std::string, std::string> Output() const;
};

class EmptyWorkspace : public Workspace {
 public:
  EmptyWorkspace() : Workspace({{"Input/", ""}, {"Output/", ""}, {"Replacement/", ""}}) {}
};

}  // namespace korvane::test

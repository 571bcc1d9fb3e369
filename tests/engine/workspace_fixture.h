// Temporary folders for the engine tests: a Workspace laid out from a short description such as
// {"Input/a.txt", "x\r\n"}, {"Output/", ""}, and plain helpers to write, read and list files.
// Every folder made here is removed with its content when its owner goes.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::test {

// The bytes the engine writes for `lines`: each line followed by CR LF.
std::string Crlf(std::initializer_list<std::string_view> lines);

// One block of a block list file: its begin marker, `lines` and its end marker, in CR LF lines.
std::string Block(std::string_view id, std::initializer_list<std::string_view> lines);

// Creates or replaces the file at `path` with `bytes`.
void WriteBytes(const std::string& path, std::string_view bytes);

// Every byte of the file at `path`, or nothing when there is no such file.
std::optional<std::string> ReadBytes(const std::string& path);

// The names in `folder` in the file system's own order ("." and ".." left out).
std::vector<std::string> ListingOf(const std::string& folder);

// The same names in byte order, for tests that do not care about the listing order.
std::vector<std::string> SortedListingOf(const std::string& folder);

// The names that start with the prefix of SaveLines' temporary files.
std::vector<std::string> PartialFilesIn(const std::string& folder);

// Each makes one kind of entry at `path` and throws std::runtime_error when it cannot.
void MakeFolder(const std::string& path);
void MakeFifo(const std::string& path);
void MakeSocket(const std::string& path);
void MakeLink(const std::string& target, const std::string& path);
// A file whose mode grants write permission to nobody (0444): what the engine calls read-only,
// even though root could still write it.
void MakeReadOnlyFile(const std::string& path, std::string_view bytes);

// Something a test puts at a path for the engine to refuse, and the reason the refusal names.
struct Obstacle {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* reason;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out);

// Opening a FIFO without a writer or reading a device endlessly would hang a test; while a guard
// lives, an alarm ends such a hang as a failed test instead.
class HangGuard {
 public:
  HangGuard();
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

// One entry of a description: a path relative to the folder; a path ending in "/" is a folder
// (its bytes unused). Parent folders are made as needed.
struct Entry {
  std::string path;
  std::string bytes;
};

// A fresh, empty folder under the test's temporary directory.
class TempFolder {
 public:
  TempFolder();
  explicit TempFolder(std::initializer_list<Entry> entries);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing separator.
  const std::string& Folder() const { return folder_; }
  // `relative` below the folder.
  std::string Path(std::string_view relative) const;
  void Lay(std::initializer_list<Entry> entries) const;

 private:
  std::string folder_;
};

// A workspace: only what the description names exists, so a test without "Output/" has no Output.
class Workspace : public TempFolder {
 public:
  using TempFolder::TempFolder;

  // Input's entry names in the order a run meets them.
  std::vector<std::string> InputListing() const { return ListingOf(Path("Input")); }
  // Output read back: name -> bytes for files, name + "/" -> "" for subfolders.
  std::map<std::string, std::string> Output() const;
};

}  // namespace korvane::test

// Entries other than plain files and folders, made with POSIX calls for the suites that run on
// POSIX systems only: FIFOs, sockets, links, read-only files, and a guard against the hangs a
// FIFO can cause.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::test {

// Each makes one kind of entry at `path` and throws std::runtime_error when it cannot.
void MakeFolder(const std::string& path);
void MakeFifo(const std::string& path);
// A bound socket leaves its file behind when it is closed.
void MakeSocket(const std::string& path);
void MakeLink(const std::string& target, const std::string& path);
// A file whose mode grants write permission to nobody (0444): what the engine calls read-only,
// even though root could still write it.
void MakeReadOnlyFile(const std::string& path, std::string_view bytes);

// Files below `folder` at a path that may outgrow the system's limit on path length (PATH_MAX),
// which neither a path nor std::filesystem reaches: everything goes through descriptors, one
// name at a time. `relativePath` has "/" between folders.
// Writes `bytes` to the file at `relativePath`, making the folders on the way.
void WriteDeep(const std::string& folder, const std::string& relativePath, std::string_view bytes);
// The bytes of the file at `relativePath`, or nullopt when it is not there.
std::optional<std::string> ReadDeep(const std::string& folder, const std::string& relativePath);
// Removes the entry `name` of `folder`, with everything below it.
void RemoveDeep(const std::string& folder, const std::string& name);

// The names in `folder` that start with the prefix of the engine's temporary files.
std::vector<std::string> PartialFilesIn(const std::string& folder);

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

}  // namespace korvane::test

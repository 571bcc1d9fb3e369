// Snapshots of folder trees for the fault tests of korvane-run, which show entry by entry what a
// run changed. A snapshot owns copies of the bytes it saw; the folders it describes belong to the
// test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// A folder on a memory file system with at least `bytes` free, or an empty path when there is
// none. On a disk mounted with online discard, deleting 100,000 small files whose blocks were
// already written back takes minutes; a case about the number of files need not measure that.
std::filesystem::path RoomInMemory(std::uintmax_t bytes);

// The inputs of the long runs that are killed or stopped part way: about 40 MB in all, far longer
// a run than the wait for its first output. File `file` holds numbered lines, different for every
// file, with "old one" at line 100 + file and "old two" at line 2000 + file.
inline constexpr int kLongRunFiles = 200;
inline constexpr std::size_t kLongRunFileSize = 200 << 10;
std::string LongRunInput(int file);

// One entry of a tree as a snapshot sees it. Links are recorded, never followed.
struct EntryState {
  enum class Kind { File, Folder, Link, Fifo, Socket, Other };
  Kind kind = Kind::Other;
  bool readOnly = false;  // a regular file whose mode grants write permission to nobody
  std::string bytes;      // a file's content or a link's target; empty for the other kinds

  bool operator==(const EntryState&) const = default;
};

// A short description: the kind, and for a file its size and its first bytes, escaped.
std::string Describe(const EntryState& entry);
void PrintTo(const EntryState& entry, std::ostream* out);

EntryState File(std::string bytes);
EntryState ReadOnlyFile(std::string bytes);
EntryState Folder();
EntryState Link(std::string target);

// Path below the root, with "/" between names -> what is there.
using Snapshot = std::map<std::string, EntryState>;

// Every entry below `root`, the root itself not included; folders are walked, links are not.
// A missing root gives an empty snapshot.
Snapshot TakeSnapshot(const std::filesystem::path& root);

// The entries that are `name` or lie below it, and the entries that do not.
Snapshot Within(const Snapshot& snapshot, const std::string& name);
Snapshot Outside(const Snapshot& snapshot, const std::string& name);

// One line per difference ("added", "removed" or "changed" with the path and both descriptions),
// at most `limit` lines; "" when the two are equal.
std::string Differences(const Snapshot& expected, const Snapshot& actual, std::size_t limit = 20);

}  // namespace korvane

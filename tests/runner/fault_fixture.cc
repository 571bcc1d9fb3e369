/*
 * Records folder trees as maps from path to entry state and turns the difference between two such
 * maps into readable lines. TakeSnapshot reads the disk once and keeps copies, so later changes on
 * disk do not alter a snapshot. Within and Outside split a snapshot by path, and Differences
 * compares two of them, whether taken from disk or put together with File, Folder and the like.
 * Two more helpers serve large runs, with generated input text and a folder in memory.
 */
#include "tests/runner/fault_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "tests/support/files.h"

namespace korvane {

namespace fs = std::filesystem;

std::string LongRunInput(int file) {
  std::string text;
  text.reserve(kLongRunFileSize + 64);
  const std::string prefix = "file " + std::to_string(file) + " line ";
  for (int line = 0; text.size() < kLongRunFileSize; ++line) {
    if (line == 100 + file) text += "old one\n";
    if (line == 2000 + file) text += "old two\n";
    text += prefix + std::to_string(line) + "\n";
  }
  return text;
}

fs::path RoomInMemory(std::uintmax_t bytes) {
  const fs::path shared = "/dev/shm";
  std::error_code error;
  const fs::space_info space = fs::space(shared, error);
  // `error` has to be tested first: a failed fs::space sets `available` to the largest value,
  // which would pass as plenty of room.
  if (error || space.available < bytes || ::access(shared.c_str(), W_OK) != 0) return {};
  return shared;
}

namespace {

std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    // Without the cast, a byte such as 0xff could be negative as a char and print as more than two
    // hex digits, which `hex` has no room for.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      text += hex;
    } else {
      text += c;
    }
  }
  return text;
}

// `info` must come from lstat, or a link would be recorded as its target. Types without a branch
// here, such as devices, keep Kind::Other.
EntryState StateOf(const fs::path& path, const struct stat& info) {
  EntryState entry;
  if (S_ISREG(info.st_mode)) {
    entry.kind = EntryState::Kind::File;
    // Looks at the mode bits rather than asking for access, so the answer is the same for a user
    // whom the mode does not bind, such as root.
    entry.readOnly = (info.st_mode & 0222) == 0;
    entry.bytes = test::ReadBytes(path).value_or("");
  } else if (S_ISDIR(info.st_mode)) {
    entry.kind = EntryState::Kind::Folder;
  } else if (S_ISLNK(info.st_mode)) {
    entry.kind = EntryState::Kind::Link;
    entry.bytes = fs::read_symlink(path).string();
  } else if (S_ISFIFO(info.st_mode)) {
    entry.kind = EntryState::Kind::Fifo;
  } else if (S_ISSOCK(info.st_mode)) {
    entry.kind = EntryState::Kind::Socket;
  }
  return entry;
}

void Walk(const fs::path& folder, const std::string& prefix, Snapshot& snapshot) {
  for (const std::string& name : test::ListingOf(folder)) {
    const fs::path path = folder / name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;  // gone between listing and looking
    const std::string key = prefix + name;
    // A folder gets its own entry before its contents, so an empty folder shows too: "sub", then
    // "sub/b.txt".
    snapshot[key] = StateOf(path, info);
    if (S_ISDIR(info.st_mode)) Walk(path, key + "/", snapshot);
  }
}

// The "/" after the name is required, so "Output/a.txt" is within "Output" but "Output2" is not.
bool IsWithin(const std::string& key, const std::string& name) {
  return key == name || (key.size() > name.size() && key.compare(0, name.size(), name) == 0 &&
                         key[name.size()] == '/');
}

}  // namespace

std::string Describe(const EntryState& entry) {
  switch (entry.kind) {
    case EntryState::Kind::File: {
      // Counts bytes before escaping, so the text shown can be longer; "..." appears from 49 bytes
      // on.
      constexpr std::size_t kShown = 48;
      std::string text = entry.readOnly ? "read-only file, " : "file, ";
      text += std::to_string(entry.bytes.size()) + " bytes \"" +
              Escaped(std::string_view(entry.bytes).substr(0, kShown)) + "\"";
      if (entry.bytes.size() > kShown) text += "...";
      return text;
    }
    case EntryState::Kind::Folder:
      return "folder";
    case EntryState::Kind::Link:
      return "link to \"" + Escaped(entry.bytes) + "\"";
    case EntryState::Kind::Fifo:
      return "FIFO";
    case EntryState::Kind::Socket:
      return "socket";
    case EntryState::Kind::Other:
      break;
  }
  return "other";
}

// GoogleTest finds this overload by the argument's type and prints the description when an
// expectation fails.
void PrintTo(const EntryState& entry, std::ostream* out) { *out << Describe(entry); }

EntryState File(std::string bytes) { return {EntryState::Kind::File, false, std::move(bytes)}; }
EntryState ReadOnlyFile(std::string bytes) {
  return {EntryState::Kind::File, true, std::move(bytes)};
}
EntryState Folder() { return {EntryState::Kind::Folder, false, ""}; }
EntryState Link(std::string target) { return {EntryState::Kind::Link, false, std::move(target)}; }

Snapshot TakeSnapshot(const fs::path& root) {
  Snapshot snapshot;
  Walk(root, "", snapshot);
  return snapshot;
}

Snapshot Within(const Snapshot& snapshot, const std::string& name) {
  Snapshot part;
  // Looks at the whole map because a subtree need not be contiguous in it: "Output-x" sorts
  // between "Output" and "Output/a.txt". Keys keep their full path.
  for (const auto& [key, entry] : snapshot) {
    if (IsWithin(key, name)) part.emplace(key, entry);
  }
  return part;
}

Snapshot Outside(const Snapshot& snapshot, const std::string& name) {
  Snapshot part;
  for (const auto& [key, entry] : snapshot) {
    if (!IsWithin(key, name)) part.emplace(key, entry);
  }
  return part;
}

// The first pass finds removed and changed entries, the second those that only `actual` has. Each
// pass follows the map's order, so the text is the same for the same snapshots.
std::string Differences(const Snapshot& expected, const Snapshot& actual, std::size_t limit) {
  std::string text;
  std::size_t lines = 0;
  auto add = [&](const std::string& line) {
    // Counts lines past the limit as well: with 23 differences and a limit of 20, the text ends in
    // "... and 3 more".
    if (lines++ < limit) text += line + "\n";
  };
  for (const auto& [key, entry] : expected) {
    const auto found = actual.find(key);
    if (found == actual.end()) {
      add("removed \"" + Escaped(key) + "\": " + Describe(entry));
    } else if (!(found->second == entry)) {
      std::string line =
          "changed \"" + Escaped(key) + "\": " + Describe(entry) + " -> " + Describe(found->second);
      const auto [mine, theirs] =
          std::mismatch(entry.bytes.begin(), entry.bytes.end(), found->second.bytes.begin(),
                        found->second.bytes.end());
      // Both ends are tested because one content may be the start of the other: "ab" and "abc"
      // differ at byte 2. Where only the kind or the read-only flag differs, no offset is given.
      if (mine != entry.bytes.end() || theirs != found->second.bytes.end()) {
        line += " (first difference at byte " + std::to_string(mine - entry.bytes.begin()) + ")";
      }
      add(line);
    }
  }
  for (const auto& [key, entry] : actual) {
    if (expected.count(key) == 0) add("added \"" + Escaped(key) + "\": " + Describe(entry));
  }
  if (lines > limit) text += "... and " + std::to_string(lines - limit) + " more\n";
  return text;
}

}  // namespace korvane

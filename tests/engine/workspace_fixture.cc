/*
 * Builds real files, folders, FIFOs, sockets and links for a test and reads back what a run left
 * behind. A TempFolder makes its own folder first, then Lay fills it from the entries through
 * WriteBytes, and the destructor removes the tree. Set-up steps that fail throw, so a test does
 * not go on with half a layout, whereas the reading helpers report a missing file or folder as an
 * empty result. Workspace::Output joins the two sides by listing the folder and reading each name
 * in it.
 */
#include "tests/engine/workspace_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/file_io.h"

namespace korvane::test {

namespace fs = std::filesystem;

std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) bytes.append(line).append("\r\n");
  return bytes;
}

std::string Block(std::string_view id, std::initializer_list<std::string_view> lines) {
  const std::string idText(id);
  return "UPDATE_BEGIN_" + idText + "\r\n" + Crlf(lines) + "UPDATE_END_" + idText + "\r\n";
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One check covers the whole write: a failed open or write leaves the stream in a failed state,
  // which flush does not clear.
  if (!file.flush()) throw std::runtime_error("test set-up cannot write " + path);
}

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> ListingOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code form a folder that cannot be opened gives an empty list instead of an
  // exception, so Output() of a workspace without that folder is an empty map.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::vector<std::string> SortedListingOf(const std::string& folder) {
  std::vector<std::string> names = ListingOf(folder);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> PartialFilesIn(const std::string& folder) {
  std::vector<std::string> partial;
  for (const std::string& name : ListingOf(folder)) {
    if (name.starts_with(kPartialFilePrefix)) partial.push_back(name);
  }
  return partial;
}

namespace {

void Check(bool done, const std::string& what, const std::string& path) {
  if (!done) throw std::runtime_error("test set-up cannot " + what + " " + path);
}

}  // namespace

void MakeFolder(const std::string& path) {
  Check(::mkdir(path.c_str(), 0755) == 0, "make folder", path);
}

void MakeFifo(const std::string& path) {
  Check(::mkfifo(path.c_str(), 0644) == 0, "make FIFO", path);
}

void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, to leave room for the closing NUL: copy below writes none, and the zeroed
  // address supplies it.
  Check(path.size() < sizeof(address.sun_path), "bind a socket at so long a path", path);
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  Check(fd >= 0, "open a socket for", path);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  ::close(fd);  // the socket file stays
  // Checked after the close, so that a failed bind does not leak the descriptor when Check throws.
  Check(bound == 0, "bind a socket at", path);
}

void MakeLink(const std::string& target, const std::string& path) {
  Check(::symlink(target.c_str(), path.c_str()) == 0, "make link", path);
}

void MakeReadOnlyFile(const std::string& path, std::string_view bytes) {
  // The bytes go in before the mode changes, since a 0444 file could no longer be opened for
  // writing except by root.
  WriteBytes(path, bytes);
  Check(::chmod(path.c_str(), 0444) == 0, "make read-only", path);
}

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

// After 30 seconds SIGALRM ends the whole test process. A process has one such alarm, so guards do
// not nest: the end of an inner one also cancels the outer one's.
HangGuard::HangGuard() { ::alarm(30); }
HangGuard::~HangGuard() { ::alarm(0); }

TempFolder::TempFolder() {
  std::string pattern = ::testing::TempDir() + "korvane-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
}

// Once the delegated constructor has finished, the object counts as constructed: if Lay throws,
// the destructor still runs and removes the folder.
TempFolder::TempFolder(std::initializer_list<Entry> entries) : TempFolder() { Lay(entries); }

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string TempFolder::Path(std::string_view relative) const {
  return folder_ + "/" + std::string(relative);
}

void TempFolder::Lay(std::initializer_list<Entry> entries) const {
  for (const Entry& entry : entries) {
    const fs::path path = Path(entry.path);
    if (entry.path.ends_with('/')) {
      fs::create_directories(path);
    } else {
      fs::create_directories(path.parent_path());
      WriteBytes(path.string(), entry.bytes);
    }
  }
}

std::map<std::string, std::string> Workspace::Output() const {
  std::map<std::string, std::string> files;
  for (const std::string& name : ListingOf(Path("Output"))) {
    const std::string path = Path("Output/" + name);
    // symlink_status does not follow links, so a link to a folder is not listed as a subfolder.
    if (fs::is_directory(fs::symlink_status(path))) {
      files[name + "/"] = "";
    } else {
      files[name] = ReadBytes(path).value_or("<unreadable>");
    }
  }
  return files;
}

}  // namespace korvane::test

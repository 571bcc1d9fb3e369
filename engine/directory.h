// A folder held open by the system while a run works in it, and the identity of folders: what
// keeps the emptying and the writing of Output inside the folder that was checked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// What makes a folder or file itself, whatever path leads to it: device and inode on POSIX,
// volume serial number and file index on Windows. Two paths name the same folder exactly when
// their identities are equal, through links, bind mounts and other spellings alike.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Index = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// A walk through folders that could not be finished, so that what it was to find may lie past the
// point where it stopped: a folder on the way could not be opened or listed, or was no longer the
// folder it had been. what() says where and why, in words that follow a colon.
class FolderWalkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An entry of a folder as Directory::ListEntries gives it.
struct FolderEntry {
  std::string Name;
  bool IsFolder = false;  // a folder itself; a link to a folder is not one
  // A regular file itself (a link to one is not), where the listing tells so without a question
  // to the file system per entry; false where it does not tell.
  bool IsFile = false;
};

// One open folder. Files are created, replaced and deleted in the very folder that was opened,
// whatever becomes of its path meanwhile (a link swapped in, a rename), and only a name inside it
// counts against the system's limit on path length. Nothing below it is reached through a link.
class Directory {
 public:
  // Opens the folder at `path`, following links on the way. Never throws: when there is no folder
  // to open, IsOpen() is false and writing into it fails with the reason it could not be opened.
  explicit Directory(std::string path);
  ~Directory();
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  bool IsOpen() const { return openError_ == 0; }
  // The path as it was given, for messages.
  const std::string& Path() const { return path_; }
  // The system's reason the folder could not be opened (an errno value or a Win32 error code).
  int OpenError() const { return openError_; }

  // Opens the subfolder `name` of this folder, never through a link, creating it first when
  // `create` is set and nothing stands at `name`; a folder it creates gets the POSIX bits
  // `permissions` with rwx for its owner added, whatever the umask, so that files can go into it.
  // Never throws: when there is no such folder (or a link, a file or anything else is there), the
  // result is not open and says why; its Path() is this folder's path joined with `name`.
  std::unique_ptr<Directory> Subfolder(const std::string& name, bool create,
                                       unsigned permissions = 0700) const;

  // The folder's POSIX permission bits (rwx for owner, group and others); 0 where the system has
  // none or the folder is not open.
  unsigned Permissions() const;

  // True when nothing stands at the path, or something that is not a folder: the folder is not
  // open because there is none, not because the system would not open it.
  bool IsMissing() const;

  // The identity of this folder, then of each folder above it up to the root, nearest first:
  // the real location, however the path reached it. Empty when the folder is missing (see
  // IsMissing). However deep the folder, the walk holds two folders open at a time. Throws
  // FolderWalkError when the folder is there but could not be opened, when a folder on the way up
  // cannot be opened, or when the way up comes back to a folder it has passed.
  std::vector<FileIdentity> Ancestry() const;

  // True when `folder` is one of the folders anywhere below this one (not this one itself). Links
  // are not followed; mount points are crossed, so a folder bind-mounted elsewhere is found by
  // what it is. Throws FolderWalkError as VisitFoldersBelow does.
  bool HasBelow(const FileIdentity& folder) const;

  // Calls `visit` with the path and the identity of every folder below this one, depth first,
  // each folder before what it holds; the path is relative to this folder, with "/" between
  // folders. Links are not followed, mount points are crossed; a folder that is also one of the
  // folders on the way down to it (a bind mount can do that) is visited but not entered. However
  // deep the tree, the walk holds a few folders open and one path. Stops when `visit` returns
  // false. Throws FolderWalkError when a folder cannot be opened or listed, or the folder the walk
  // comes back up to is not the one it went down from: what lies below it is not known.
  void VisitFoldersBelow(const std::function<bool(const std::string& relativePath,
                                                  const FileIdentity& identity)>& visit) const;

  // Appends the names of the entries, in the file system's own order, without "." and "..";
  // adds nothing when the folder cannot be listed.
  void List(std::vector<std::string>& names) const;

  // Appends every entry but "." and "..", in the file system's own order, and whether it is a
  // folder. Returns 0, or the system's reason the folder could not be listed (as OpenError());
  // adds nothing then.
  int ListEntries(std::vector<FolderEntry>& entries) const;

  // The system's description of `error`, a reason as OpenError() and ListEntries give it.
  static std::string ErrorText(int error);

  // Deletes the entries as far as they can be deleted: subfolders and read-only files stay, and a
  // link is removed itself and never followed. Returns the entries that were to go and stayed,
  // read-only files among them, by name; subfolders, which are never to go, are not among them,
  // nor entries gone meanwhile.
  std::vector<std::string> Clear() const;

  // Deletes every file in this folder and in every folder below it, and then every subfolder
  // left empty; read-only files, and the folders that hold them, stay. A link, to a folder too,
  // is removed itself and never followed. The emptying stops where the folder it comes back up to
  // is not the one it went down from. However deep the tree, it holds a few folders open and one
  // path. Returns the entries that stayed, each as its path below this folder with "/" between
  // folders: every file that stayed, and a folder (its path ended by "/") only where it stayed
  // with nothing named below it, as one that could not be entered or listed; what was still to
  // be emptied when the emptying stopped is named too.
  std::vector<std::string> ClearTree() const;

  // The system's handle of the open folder: a descriptor on POSIX, a HANDLE on Windows.
  std::intptr_t Handle() const { return handle_; }

 private:
  Directory(std::string path, std::intptr_t handle, int openError)
      : path_(std::move(path)), handle_(handle), openError_(openError) {}

  std::string path_;
  std::intptr_t handle_ = -1;
  int openError_ = 0;
};

}  // namespace korvane

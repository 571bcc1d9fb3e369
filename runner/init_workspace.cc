#include "runner/init_workspace.h"

#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/directory.h"
#include "engine/file_io.h"
#include "engine/folder.h"
#include "engine/platform.h"
#include "engine/workspace.h"
#include "runner/stdout_pane.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// What the example's comments say. No line may hold a marker word, or a run would take it for one.
const char* const kHowBlocksWork[] = {
    "This file lists the blocks of lines to look for in every file of Input. Lines outside",
    "blocks, such as these, are ignored. A block begins with a begin marker line and ends with",
    "an end marker line, both ending in the block's id, as in the example below. Its lines are",
    "looked for whole, exactly and in this order; the first place where they all follow one",
    "another is replaced by the lines of the block with the same id in Replacement.txt.",
};

const char* const kHowReplacementsWork[] = {
    "This file holds, for every block of ItemsToBeReplaced.txt, the lines that take its place:",
    "the block with the same id. Lines outside blocks, such as these, are ignored. A block with",
    "no lines deletes what was found.",
};

template <std::size_t N>
LineList ExampleFile(const char* const (&comments)[N], const char* id,
                     std::initializer_list<const char*> lines) {
  LineList file(std::begin(comments), std::end(comments));
  file.emplace_back();
  file.push_back(std::string("UPDATE_BEGIN_") + id);
  file.insert(file.end(), lines.begin(), lines.end());
  file.push_back(std::string("UPDATE_END_") + id);
  return file;
}

// Makes the folder at `path` unless anything stands at its name: false then.
bool MakeNewFolder(const std::string& path) {
  std::error_code error;
  if (fs::create_directory(path, error)) return true;
  if (!error || error == std::errc::file_exists) return false;
  throw std::runtime_error("Cannot create folder \"" + path + "\". " +
                           TrimErrorText(error.message()));
}

// Writes `lines`, each ending in CR LF, into a new file `name` in `folder`, whole or not at all,
// unless anything stands at the name: false then.
bool MakeNewFile(const Directory& folder, const std::string& name, const LineList& lines) {
  AtomicFileWriter file(NewFile{}, folder, name);
  for (const std::string& line : lines) {
    file.Write(line);
    file.Write("\r\n");
  }
  return file.CommitNew();
}

// `path` as a shell takes it: quoted when it holds anything but plain characters.
std::string ForShell(const std::string& path) {
  if (path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                             "_-.,/:\\+=@%") == std::string::npos) {
    return path;
  }
  if (kPathSeparator == '\\') return "\"" + path + "\"";
  std::string quoted = "'";
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

LineList ExampleItemsFile() {
  return ExampleFile(kHowBlocksWork, "1", {"an old line to find", "and the line that follows it"});
}

LineList ExampleReplacementFile() {
  return ExampleFile(kHowReplacementsWork, "1", {"the new line that takes their place"});
}

int LayOutWorkspace(const std::string& folder, std::FILE* out, std::FILE* err) {
  StdoutPane pane(out, false);
  const std::string sep(1, kPathSeparator);
  pane.AddLine("Workspace " + folder + ":");
  int status = 0;
  // Makes one part by `make`, which returns false when something is there already, and says
  // which. Each part is made in one step that fails on a name that is taken, so that nothing
  // that appears meanwhile is ever replaced.
  auto lay = [&](const std::string& part, bool isFolder, const std::function<bool()>& make) {
    try {
      if (make()) {
        pane.AddLine("  created  " + part + (isFolder ? sep : ""));
      } else {
        pane.AddLine("  kept     " + part + " (it is there already)");
      }
    } catch (const std::exception& failure) {
      std::fprintf(err, "%s\n", failure.what());
      status = 1;
    }
  };
  std::error_code ignored;
  fs::create_directories(folder, ignored);  // when it cannot be made, each part says why
  for (const char* name : {kInputFolderName, kOutputFolderName, kReplacementFolderName}) {
    lay(name, true, [&] { return MakeNewFolder(JoinPath(folder, name)); });
  }
  const Directory replacement(JoinPath(folder, kReplacementFolderName));
  for (const std::pair<const char*, LineList>& file :
       {std::pair(kItemsFileName, ExampleItemsFile()),
        std::pair(kReplacementFileName, ExampleReplacementFile())}) {
    lay(kReplacementFolderName + sep + file.first, false,
        [&] { return MakeNewFile(replacement, file.first, file.second); });
  }

  const std::string shown = ForShell(folder);
  pane.AddLine("");
  pane.AddLine("Next steps:");
  pane.AddLine("  1. Put the files to change into " + JoinPath(folder, kInputFolderName) + ".");
  pane.AddLine(std::string("  2. Write the blocks to find into ") + kReplacementFolderName + sep +
               kItemsFileName + " and their new lines,");
  pane.AddLine(std::string("     under the same ids, into ") + kReplacementFolderName + sep +
               kReplacementFileName + ".");
  pane.AddLine("  3. Check the two files:  korvane-run --check " + shown);
  pane.AddLine("  4. Preview the run:      korvane-run --dry-run --diff " + shown);
  pane.AddLine("  5. Run:                  korvane-run " + shown);
  pane.AddLine("     The changed files are written to " + JoinPath(folder, kOutputFolderName) +
               ", which every run empties first.");
  try {
    pane.Finish();
  } catch (const std::exception& failure) {
    std::fprintf(err, "%s\n", failure.what());
    return 1;
  }
  return status;
}

}  // namespace korvane

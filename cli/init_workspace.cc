#include "cli/init_workspace.h"

#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "cli/stdout_pane.h"
#include "engine/folder.h"
#include "engine/platform.h"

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
  // Makes one part unless something is there already, and says which.
  auto lay = [&](const std::string& part, const LineList* content) {
    const std::string path = JoinPath(folder, part);
    std::error_code error;
    if (fs::symlink_status(path, error).type() != fs::file_type::not_found) {
      pane.AddLine("  kept     " + part + " (it is there already)");
      return;
    }
    try {
      if (content) {
        SaveLines(path, *content);
      } else if (!fs::create_directories(path, error) && error) {
        throw std::runtime_error("Cannot create folder \"" + path + "\". " +
                                 TrimErrorText(error.message()));
      }
      pane.AddLine("  created  " + part + (content ? "" : sep));
    } catch (const std::exception& failure) {
      std::fprintf(err, "%s\n", failure.what());
      status = 1;
    }
  };
  const LineList items = ExampleItemsFile();
  const LineList replacements = ExampleReplacementFile();
  lay("Input", nullptr);
  lay("Output", nullptr);
  lay("Replacement", nullptr);
  lay("Replacement" + sep + "ItemsToBeReplaced.txt", &items);
  lay("Replacement" + sep + "Replacement.txt", &replacements);

  const std::string shown = ForShell(folder);
  pane.AddLine("");
  pane.AddLine("Next steps:");
  pane.AddLine("  1. Put the files to change into " + JoinPath(folder, "Input") + ".");
  pane.AddLine("  2. Write the blocks to find into Replacement" + sep +
               "ItemsToBeReplaced.txt and their new lines,");
  pane.AddLine("     under the same ids, into Replacement" + sep + "Replacement.txt.");
  pane.AddLine("  3. Check the two files:  korvane-run --check " + shown);
  pane.AddLine("  4. Preview the run:      korvane-run --dry-run --diff " + shown);
  pane.AddLine("  5. Run:                  korvane-run " + shown);
  pane.AddLine("     The changed files are written to " + JoinPath(folder, "Output") +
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

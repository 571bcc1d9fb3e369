/*
 * Creates the folders and example block list files of a new workspace, then prints what was
 * created or kept and which commands to run next. Each part goes through one helper that calls a
 * maker function, turns its result into a printed line and turns an exception into exit status 1,
 * so a failed part does not stop the ones after it. The folders have to come first, because the
 * two files are made inside the Replacement folder. The example texts are built in memory and
 * reach the disk in one commit per file.
 */
#include "runner/init_workspace.h"

#include <functional>
#include <iterator>
#include <utility>

#include "engine/directory.h"
#include "engine/file_io.h"
#include "engine/folder.h"
#include "engine/platform.h"
#include "engine/workspace.h"
#include "runner/stdout_pane.h"
#include "runner/terminal.h"

namespace korvane {
namespace {

// What the example's comments say. No line may hold a marker word, or a run would take it for one.
const char* const kHowBlocksWork[] = {
    "This file lists the blocks of lines to look for in every file of Input. Lines outside",
    "blocks, such as these, are ignored. A block begins with a begin marker line and ends with",
    "an end marker line, both ending in the block's id, as in the example below. Its lines are",
    "looked for whole, exactly and in this order; the first place where they all follow one",
    "another is replaced by the lines of the block with the same id in Replacement.txt.",
};

// The bar on marker words holds here too, since a run reads this text from Replacement.txt.
const char* const kHowReplacementsWork[] = {
    "This file holds, for every block of ItemsToBeReplaced.txt, the lines that take its place:",
    "the block with the same id. Lines outside blocks, such as these, are ignored. A block with",
    "no lines deletes what was found.",
};

// Joins the comments, an empty line and one block into the lines of a file, without line breaks. N
// is deduced from the array, so a comment line can be added without keeping a count. The items
// example comes to 10 lines: 5 comments, the empty line, the begin marker, 2 block lines and the
// end marker.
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

// Writes `lines`, each ending in CR LF, into a new file `name` in `folder`, whole or not at all,
// unless anything stands at the name: false then.
bool MakeNewFile(const Directory& folder, const std::string& name, const LineList& lines) {
  // Nothing stands under the name until the commit below; an exception from a write leaves the
  // function before it.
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
  // File names on Windows cannot hold a double quote, so nothing inside needs escaping, and cmd
  // does not take single quotes as quoting.
  if (kPathSeparator == '\\') return "\"" + path + "\"";
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the path closes them, adds an
  // escaped quote and opens them again: it's becomes 'it'\''s'.
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

// The id has to be the one ExampleReplacementFile uses, because blocks of the two files are paired
// by id.
LineList ExampleItemsFile() {
  return ExampleFile(kHowBlocksWork, "1", {"an old line to find", "and the line that follows it"});
}

LineList ExampleReplacementFile() {
  return ExampleFile(kHowReplacementsWork, "1", {"the new line that takes their place"});
}

// Creates the parts in order of dependence, then prints the steps. A part that is there already
// does not change the status; only an exception from making a part or from the final output does.
int LayOutWorkspace(const std::string& folder, const LanguageCode& language, std::FILE* out,
                    std::FILE* err) {
  StdoutPane pane(out, false);
  const auto say = [&](const std::string& english, const std::string& russian) {
    pane.AddBilingual({english, russian}, language);
  };
  const std::string sep(1, kPathSeparator);
  say("Workspace " + folder + ":", "Рабочая папка " + folder + ":");
  int status = 0;
  // Makes one part by `make`, which returns false when something is there already, and says
  // which. Each part is made in one step that fails on a name that is taken, so that nothing
  // that appears meanwhile is ever replaced.
  auto lay = [&](const std::string& part, bool isFolder, const std::function<bool()>& make) {
    // Caught per part, so that one failure is told and the remaining parts are still tried. The
    // status is never set back to 0.
    try {
      if (make()) {
        const std::string shown = part + (isFolder ? sep : "");
        say("  created  " + shown, "  создано    " + shown);
      } else {
        say("  kept     " + part + " (it is there already)",
            "  оставлено  " + part + " (уже есть)");
      }
    } catch (const std::exception& failure) {
      WriteText(err, std::string(failure.what()) + '\n');
      status = 1;
    }
  };
  // Stands outside `lay`: without the workspace folder no part can be made, so an exception here
  // goes to the caller.
  MakeFolderAndParents(folder);
  for (const char* name : {kInputFolderName, kOutputFolderName, kReplacementFolderName}) {
    lay(name, true, [&] { return MakeFolder(JoinPath(folder, name)); });
  }
  // Opened only after the loop above, which creates this folder when it is missing.
  const Directory replacement(JoinPath(folder, kReplacementFolderName));
  for (const std::pair<const char*, LineList>& file :
       {std::pair(kItemsFileName, ExampleItemsFile()),
        std::pair(kReplacementFileName, ExampleReplacementFile())}) {
    // The path with the separator is only for display; the file is made by its bare name inside
    // `replacement`. The lambda runs before `lay` returns, so capturing the loop variable by
    // reference is enough.
    lay(kReplacementFolderName + sep + file.first, false,
        [&] { return MakeNewFile(replacement, file.first, file.second); });
  }

  // Only the commands to be typed take the quoted form; the paths within sentences are shown
  // plain.
  const std::string shown = ForShell(folder);
  const std::string input = JoinPath(folder, kInputFolderName);
  const std::string output = JoinPath(folder, kOutputFolderName);
  const std::string items = kReplacementFolderName + sep + kItemsFileName;
  const std::string replacements = kReplacementFolderName + sep + kReplacementFileName;
  say("", "");
  say("Next steps:", "Что дальше:");
  say("  1. Put the files to change into " + input + ".",
      "  1. Положите файлы, которые нужно изменить, в " + input + ".");
  say("  2. Write the blocks to find into " + items + " and their new lines,",
      "  2. Впишите искомые блоки в " + items + ", а их новые строки");
  say("     under the same ids, into " + replacements + ".",
      "     под теми же идентификаторами в " + replacements + ".");
  say("  3. Check the two files:  korvane-run --check " + shown,
      "  3. Проверьте оба файла:  korvane-run --check " + shown);
  say("  4. Preview the run:      korvane-run --dry-run --diff " + shown,
      "  4. Посмотрите замену:    korvane-run --dry-run --diff " + shown);
  say("  5. Run:                  korvane-run " + shown,
      "  5. Запустите:            korvane-run " + shown);
  say("     The changed files are written to " + output + ", which every run empties first.",
      "     Измененные файлы пишутся в " + output + ", которую каждый запуск сначала очищает.");
  // A failure to print gives status 1 even when every part was made.
  try {
    pane.Finish();
  } catch (const std::exception& failure) {
    WriteText(err, std::string(failure.what()) + '\n');
    return 1;
  }
  return status;
}

}  // namespace korvane

#include "findings/input_check.h"

#include "engine/folder.h"
#include "engine/folder_chain.h"
#include "engine/workspace.h"

namespace korvane {

std::vector<Finding> InputFindings(const std::string& inputFolder,
                                   const InputSelection& selection) {
  const std::string folder = WithoutTrailingSeparators(inputFolder);
  std::vector<Finding> findings;
  LineList entries;
  ListFolder(folder, entries);
  if (entries.empty()) {
    if (KindOfEntry(folder) == EntryKind::Folder) {
      findings.push_back(
          {"",
           0,
           {"Input folder \"" + folder + "\" is empty", "Папка Input \"" + folder + "\" пуста"},
           true});
    } else {
      findings.push_back({"",
                          0,
                          {"Input folder \"" + folder + "\" does not exist",
                           "Папка Input \"" + folder + "\" не существует"},
                          true});
    }
    return findings;
  }
  const Directory input(folder);
  const InputListing listing = ListInput(input, selection);
  for (const UnreadFolder& unread : listing.UnreadFolders) {
    findings.push_back({NativePath(kInputFolderName + ("/" + unread.Path)),
                        0,
                        {"is a folder that cannot be opened or listed (" + unread.Reason +
                             "); the run stops with an error before it changes anything",
                         "это папка, которую не удается открыть или прочитать (" + unread.Reason +
                             "); прогон остановится с ошибкой, ничего не изменив"},
                        true});
  }
  if (!findings.empty()) return findings;  // the run takes no file
  const std::vector<std::string>& taken = listing.Files;
  if (taken.empty()) {
    findings.push_back(
        {"",
         0,
         {"Input folder \"" + folder +
              "\" holds no file that the run takes (see --recursive, --include and --exclude)",
          "В папке Input \"" + folder +
              "\" нет файлов, которые возьмет прогон (см. --recursive, --include и --exclude)"},
         true});
    return findings;
  }
  FolderChain tree(input);
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (listing.KnownFiles[i]) continue;
    const std::string& entry = taken[i];
    BilingualText what;
    switch (KindOfEntry(tree.FolderOf(entry), NameInFolder(entry))) {
      case EntryKind::File:
        continue;
      case EntryKind::Folder:
        what = {"is a folder; the run stops at it with an error",
                "это папка; прогон остановится на ней с ошибкой"};
        break;
      case EntryKind::Special:
        what = {
            "is not a regular file (a pipe, device or socket); the run stops at it with an "
            "error",
            "это не обычный файл (канал, устройство или сокет); прогон остановится на нем с "
            "ошибкой"};
        break;
      case EntryKind::Missing:
      case EntryKind::Unknown:
        what = {"cannot be opened (a link to nothing?); the run stops at it with an error",
                "не открывается (ссылка в никуда?); прогон остановится на нем с ошибкой"};
        break;
    }
    findings.push_back({NativePath(kInputFolderName + ("/" + entry)), 0, what, true});
  }
  return findings;
}

}  // namespace korvane

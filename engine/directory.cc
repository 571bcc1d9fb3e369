/*
 * Searches the folders below one for a given identity, ending the walk at the first match.
 */
#include "engine/directory.h"

#include <string>

namespace korvane {

bool Directory::HasBelow(const FileIdentity& folder) const {
  bool found = false;
  VisitFoldersBelow([&found, &folder](const std::string&, const FileIdentity& identity) {
    found = identity == folder;
    return !found;
  });
  return found;
}

}  // namespace korvane

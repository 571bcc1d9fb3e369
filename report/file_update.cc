/*
 * Sorts a file by its misses; zero is tested first because without attempts both counts are equal.
 */
#include "report/file_update.h"

namespace korvane {

FileUpdate ClassifyFileUpdate(std::int64_t attempts, std::int64_t missed) {
  if (missed == 0) return FileUpdate::Fully;
  return missed == attempts ? FileUpdate::Not : FileUpdate::Partially;
}

}  // namespace korvane

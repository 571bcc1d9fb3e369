#include "engine/line_list.h"

#include <cerrno>
#include <new>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/line_scanner.h"
#include "engine/platform.h"

namespace korvane {

LineList SplitLines(std::string_view bytes) {
  LineList lines;
  LineScanner scanner(bytes);
  for (std::string_view line; scanner.Next(line);) lines.emplace_back(line);
  return lines;
}

void LoadLines(const std::string& path, LineList& lines) {
  lines.clear();
  const FileBytes bytes = ReadWholeFile(path);
  try {
    lines = SplitLines(bytes);
  } catch (const std::bad_alloc&) {
    throw FileError("Cannot open file \"" + path + "\". " + SystemErrorText(ENOMEM));
  }
}

void SaveLines(const std::string& path, const LineList& lines) {
  AtomicFileWriter file(path);
  for (const std::string& line : lines) {
    file.Write(line);
    file.Write("\r\n");
  }
  // Settings.txt is the one file saved this way, and the user's own: it must survive a power loss.
  file.CommitDurably();
}

}  // namespace korvane

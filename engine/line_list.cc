#include "engine/line_list.h"

#include "engine/file_io.h"
#include "engine/line_scanner.h"

namespace korvane {

LineList SplitLines(std::string_view bytes) {
  LineList lines;
  LineScanner scanner(bytes);
  for (std::string_view line; scanner.Next(line);) lines.emplace_back(line);
  return lines;
}

void LoadLines(const std::string& path, LineList& lines) {
  lines.clear();
  lines = SplitLines(ReadWholeFile(path));
}

void SaveLines(const std::string& path, const LineList& lines) {
  AtomicFileWriter file(path);
  for (const std::string& line : lines) {
    file.Write(line);
    file.Write("\r\n");
  }
  file.Commit();
}

}  // namespace korvane

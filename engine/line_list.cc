#include "engine/line_list.h"

#include "engine/file_io.h"

namespace korvane {

LineList SplitLines(std::string_view bytes) {
  LineList lines;
  std::size_t pos = 0;
  while (pos < bytes.size() && bytes[pos] != '\0') {
    const std::size_t end = bytes.find_first_of(std::string_view("\r\n\0", 3), pos);
    const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
    lines.emplace_back(bytes.substr(pos, stop - pos));
    pos = stop;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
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

// LineList, the engine's unit of text: an ordered list of lines, each a byte string without its
// line break. Loading and saving are byte-exact; no encoding is ever converted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

using LineList = std::vector<std::string>;

// Splits bytes into lines: CR LF, lone CR and lone LF each end one line, and a final break makes no
// empty line. A NUL byte is an ordinary byte of its line.
LineList SplitLines(std::string_view bytes);

// Empties `lines` and fills it with the lines of the regular file at `path`.
// Throws FileError "Cannot open file "<path>". <reason>" when the path is missing, is not a
// regular file after following links (a folder, FIFO, socket or device), cannot be read, or does
// not fit in the memory left; `lines` is then empty.
void LoadLines(const std::string& path, LineList& lines);

// Writes every line followed by CR LF (the last one too) to `path`, replacing its content.
// The bytes go to a temporary file beside the target, which is renamed over the target only once
// complete, so the target never holds a partial file. Throws FileError "Cannot create file
// "<path>". <reason>" when the file cannot be created (missing folder, a folder in its place, a
// read-only target) and "Stream write error" when not every byte could be written; the target then
// keeps its previous content or stays absent, and no temporary file remains. A symlinked target
// is written through its link, and the content reaches the disk before the rename.
void SaveLines(const std::string& path, const LineList& lines);

// The temporary files SaveLines writes begin with this prefix; an interrupted save can leave one.
inline constexpr std::string_view kPartialFilePrefix = ".korvane-partial-";

}  // namespace korvane

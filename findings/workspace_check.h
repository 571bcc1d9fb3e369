// --check beyond the structure of the block list files: the entries of Input, and the encodings of
// both block list files and of every file in Input. Each finding names a file, and a line where
// one is to blame, and says what it does to a run in English and in Russian.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/input_listing.h"
#include "engine/workspace.h"
#include "findings/finding.h"

namespace korvane {

struct WorkspaceCheckOptions {
  // The files the run takes: with a walk of subfolders (--recursive) they are no finding, and the
  // files in them are looked at as the walk takes them; what the globs of --include and --exclude
  // leave out is not looked at.
  InputSelection Selection{};
  // How much of the start of each Input file is looked at, so that a huge file costs no more than
  // this in time and memory. Nothing is found in the rest of a file.
  std::size_t SampleBytes = std::size_t{1} << 20;
};

// The findings about how the block list files are encoded: a UTF-8 byte-order mark, or UTF-16 or
// UTF-32 text, which holds no block and so changes the outcome; each says what --utf16 does with
// it. The first findings of CheckWorkspaceFiles. With `decodeUtf16`, for a run with --utf16:
// `items` and `replacements` are the texts it reads, decoded where they are valid UTF-16, and
// UTF-16 left as it is is told with its fault.
std::vector<Finding> BlockFileEncodingFindings(std::string_view items,
                                               std::string_view replacements,
                                               bool decodeUtf16 = false);

// The findings about the workspace at `paths`, whose block list files hold `items` and
// `replacements`: first about ItemsToBeReplaced.txt, then Replacement.txt, then Settings.txt
// (a UTF-8 byte-order mark, which keeps the setting on line 1 from being read, or UTF-16 or
// UTF-32 text, of which no setting is read; none when it is missing), then InputFindings
// (Input missing or empty, entries a run stops at), then the files of Input in the order a run
// takes them, each file's by line:
// - a UTF-8 byte-order mark at the start of a file;
// - UTF-16 or UTF-32 text, by its byte-order mark or by NUL bytes beside ASCII characters;
// - an Input file with NUL bytes that is not such text (probably not text at all);
// - an Input file whose lines beyond ASCII are UTF-8 while those of the blocks to look for are
//   not, or the other way round;
// - an Input file that cannot be read, which a run stops at.
// With a walk of subfolders, subfolders of Input are no finding.
// Those that change the outcome: InputFindings, a file that cannot be read, and a block list file
// in UTF-16 or UTF-32, which holds no block. Nothing in Input makes it throw.
std::vector<Finding> CheckWorkspaceFiles(const WorkspacePaths& paths,
                                         std::string_view items, std::string_view replacements,
                                         const WorkspaceCheckOptions& options = {});

}  // namespace korvane

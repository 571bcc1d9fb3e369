/*
 * Keeps the identity of each output put in place with its input's listing number, and refuses a
 * writer whose file to be replaced is among them.
 */
#include "engine/written_outputs.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/input_listing.h"

namespace korvane {

void WrittenOutputs::CheckReplacesNone(const AtomicFileWriter& writer) const {
  if (!writer.Replaced()) return;
  const auto earlier = std::find_if(written_.begin(), written_.end(), [&writer](const auto& entry) {
    return entry.first == *writer.Replaced();
  });
  if (earlier == written_.end()) return;
  // The entry's number indexes `files_`, which gives back the earlier input's name.
  throw FileError("Cannot create file \"" + writer.Path() + "\". \"" +
                  NativePath(files_[earlier->second]) +
                  "\" was written there already in this run: Output takes the two names for one");
}

void WrittenOutputs::Add(const FileIdentity& output, std::size_t file) {
  written_.emplace_back(output, file);
}

}  // namespace korvane

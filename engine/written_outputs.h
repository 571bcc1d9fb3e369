// The output files a run has written, by what they are rather than by name: a folder may take two
// names for one file (letter case on Windows and on case-folding file systems, a short 8.3 name),
// and then a second input would silently replace the first one's output.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/directory.h"
#include "engine/file_io.h"

namespace korvane {

class WrittenOutputs {
 public:
  // `files` are the run's files as listed (paths below Input with "/" between folders); it must
  // outlive this.
  explicit WrittenOutputs(const std::vector<std::string>& files) : files_(files) {}

  // Throws FileError "Cannot create file "<path>". "<earlier>" was written there already in this
  // run: Output takes the two names for one" when `writer` is about to replace an output that
  // this run wrote (see AtomicFileWriter::BeforeReplacing), before anything of it is replaced.
  void CheckReplacesNone(const AtomicFileWriter& writer) const;

  // After the output of the file numbered `file` in the listing was put in place as `output`.
  void Add(const FileIdentity& output, std::size_t file);

 private:
  const std::vector<std::string>& files_;
  // Looked through only when a writer finds a file at its name, which an emptied Output has only
  // in this very case (or when a file could not be deleted): a list costs least.
  std::vector<std::pair<FileIdentity, std::size_t>> written_;
};

}  // namespace korvane

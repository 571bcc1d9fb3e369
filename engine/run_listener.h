// The contract between a replacement run and whoever reports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_list.h"
#include "engine/utf16_text.h"

namespace korvane {

struct RunTotals {
  std::int64_t FilesUpdated = 0;  // output files written
  std::int64_t FilesTotal = 0;    // entries listed in Input (taken by the run's globs)
  std::int64_t BlocksFound = 0;   // block attempts that found their block, over all files
  std::int64_t BlocksTotal = 0;   // FilesTotal x the block count of Replacement.txt
};

// Told by RunReplacement what happens, in this order: OutputEntriesStayed when the emptying of
// Output left entries it was to delete; RunStarted once; then for every Input file
// FileStarted, FileNotDecoded with RunOptions::DecodeUtf16 when the file stays bytes, zero or
// more BlockChecked (with RunOptions::EveryOccurrence each followed by BlockOccurrences; each not
// found one followed by BlockMissed, and with
// RunOptions::LookForRepeats each found one followed by BlockFound), OutputWritten (when
// WantsOutputs) and FileWritten when its output was written, and FileFinished; last RunFinished.
// When the run fails, the sequence stops where the failure occurred and no later call is made (no
// RunFinished). A stop is checked between files (RunOptions::Stop): right after RunStarted and
// after each FileFinished; a run that sees it ends there with RunStopped instead of RunFinished.
class RunListener {
 public:
  virtual ~RunListener() = default;

  // Right after Output was emptied, when entries it was to delete stayed: read-only files, files
  // the system would not delete (held open without sharing for deletion, say), and in a run over
  // Input's tree the folders that could not be emptied. Each is its path below Output with "/"
  // between folders, a folder's ended by "/" (see Directory::ClearTree); the subfolders that a run
  // without RunOptions::Recursive leaves by design are not among them. A listener that does not
  // tell what stayed keeps this default.
  virtual void OutputEntriesStayed(const std::vector<std::string>& /*paths*/) {}
  // After Output was emptied, Input listed and both block list files read; `inputEntries` is the
  // number of entries listed (the files a run's globs take), the files the run is about to work
  // through.
  virtual void RunStarted(std::int64_t inputEntries) = 0;
  // After the entry's file was loaded; `number` is its 1-based place in the listing, `name` its
  // name as listed, without any folder; in a run over Input's tree (RunOptions::Recursive) its
  // path below Input, folders joined by the system's separator.
  virtual void FileStarted(int number, const std::string& name) = 0;
  // With RunOptions::DecodeUtf16, right after the FileStarted of a file that is matched as the
  // bytes it holds, not decoded from UTF-16: those `bytes` (valid until the file's FileFinished),
  // and where a file that starts with a UTF-16 byte-order mark breaks the rules of UTF-16. A
  // listener that does not warn about such files keeps this default.
  virtual void FileNotDecoded(std::string_view /*bytes*/,
                              const std::optional<Utf16Fault>& /*fault*/) {}
  // Right after each block attempt on the current file, in the order of the attempts.
  virtual void BlockChecked(const std::string& id, bool found) = 0;
  // Right after the BlockChecked of an attempt that did not find its block: the current file's
  // bytes as the run read them (a file decoded from UTF-16: its UTF-8 text) and the lines it
  // looked for. `input` stays valid until the file's FileFinished, `blockLines` until the run
  // returns. A listener that does not ask why a block was missed keeps this default.
  virtual void BlockMissed(std::string_view /*input*/, const LineList& /*blockLines*/) {}
  // With RunOptions::LookForRepeats, right after the BlockChecked of an attempt that found its
  // block: `line`, the file line where the block was found, and `againLine`, where it occurs
  // again next without overlapping that place, or 0 when it does not (nor is looked for, as for a
  // block that changes no line). Lines count from 1.
  virtual void BlockFound(std::int64_t /*line*/, std::int64_t /*againLine*/) {}
  // With RunOptions::EveryOccurrence, right after each BlockChecked: how many occurrences of the
  // block the attempt found (and replaced, unless later attempts painted over them), 0 when it
  // found none.
  virtual void BlockOccurrences(std::int64_t /*count*/) {}
  // Whether OutputWritten is to be called. Asked once, as the run starts. The run then builds each
  // output file in memory as a whole, so a listener says yes only when it needs the bytes.
  virtual bool WantsOutputs() const { return false; }
  // When WantsOutputs, right before the FileWritten of each output file: its `name` as
  // FileStarted gave it, the input file's bytes as read and the output's bytes; for a file decoded
  // from UTF-16 (RunOptions::DecodeUtf16), both as UTF-8 text, the output as it was before it was
  // encoded back. The output is in Output already, unless in a dry run. Both texts stay valid until
  // the call returns.
  virtual void OutputWritten(const std::string& /*name*/, std::string_view /*input*/,
                             std::string_view /*output*/) {}
  // After the current file's output was written (in a dry run: found to be needed), before its
  // FileFinished.
  virtual void FileWritten() {}
  // After the entry's output file was written, or found not to be needed.
  virtual void FileFinished() = 0;
  // After the last FileFinished, or right after RunStarted when Input has no entries.
  virtual void RunFinished(const RunTotals& totals) = 0;
  // Instead of RunFinished, when the run was asked to stop: right after RunStarted or after a
  // FileFinished. `filesDone` files were finished, of the `filesTotal` entries listed.
  virtual void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) = 0;
};

}  // namespace korvane

// The warnings before a run: every finding of the checks that changes what the run does, so that
// a mistake in the workspace is said before the run acts on it rather than found out after.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/forwarding_listener.h"
#include "engine/input_listing.h"
#include "engine/workspace.h"
#include "findings/finding.h"

namespace korvane {

// The findings of `findings` that change the outcome, in their order.
std::vector<Finding> OutcomeFindings(const std::vector<Finding>& findings);

// The warnings for a run over `paths` that takes Input's files as `selection` says: Input's
// findings, then without a walk of subfolders the subfolders Output holds (a plain run leaves
// them as they are), then those of the block list files' encoding and structure that change the
// outcome.
// When a block list file cannot be read its findings are left out, since the run stops with that
// error itself. With `decodeUtf16`, for a run with --utf16: the block list files are looked at as
// that run reads them (BlockFileEncodingFindings).
std::vector<Finding> WarningsBeforeRun(const WorkspacePaths& paths,
                                       const InputSelection& selection = {},
                                       bool decodeUtf16 = false);

// The warning that the emptying of Output left `paths` (as RunListener::OutputEntriesStayed gives
// them) beside the files the run writes, each named in the system's own form.
Finding OutputEntriesStayedWarning(std::vector<std::string> paths);

// Passes a run on to another listener, and hands `warn` the warning of OutputEntriesStayedWarning
// when the emptying of Output left entries: known only once the run has begun, it comes after the
// warnings before the run, still before the run's first file.
class StayedEntriesWarner : public ForwardingListener {
 public:
  StayedEntriesWarner(RunListener& inner, std::function<void(const Finding&)> warn)
      : ForwardingListener(inner), warn_(std::move(warn)) {}

  void OutputEntriesStayed(const std::vector<std::string>& paths) override {
    warn_(OutputEntriesStayedWarning(paths));
    ForwardingListener::OutputEntriesStayed(paths);
  }

 private:
  std::function<void(const Finding&)> warn_;
};

// Passes a run with RunOptions::DecodeUtf16 on to another listener, and hands `warn` the warning
// of NotDecodedWarning for each Input file in UTF-16 or UTF-32 that the run leaves as bytes, right
// after its FileStarted.
class NotDecodedWarner : public ForwardingListener {
 public:
  NotDecodedWarner(RunListener& inner, std::function<void(const Finding&)> warn)
      : ForwardingListener(inner), warn_(std::move(warn)) {}

  void FileStarted(int number, const std::string& name) override {
    name_ = name;
    ForwardingListener::FileStarted(number, name);
  }
  void FileNotDecoded(std::string_view bytes, const std::optional<Utf16Fault>& fault) override;

 private:
  std::function<void(const Finding&)> warn_;
  std::string name_;  // the current file's
};

// "warning: " and the finding as FormatFinding writes it in `language`.
std::string WarningLine(const Finding& finding, const LanguageCode& language);

}  // namespace korvane

#include "runner/runner.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/fatal_stop.h"
#include "engine/file_io.h"
#include "engine/folder.h"
#include "engine/platform.h"
#include "engine/run.h"
#include "engine/settings_file.h"
#include "engine/workspace.h"
#include "findings/block_check.h"
#include "findings/explaining_report.h"
#include "findings/glob_quotes.h"
#include "findings/warnings.h"
#include "findings/workspace_check.h"
#include "patch/unified_diff.h"
#include "report/run_report.h"
#include "runner/diff_listener.h"
#include "runner/init_workspace.h"
#include "runner/json_report.h"
#include "runner/options.h"
#include "runner/patch_safe_pane.h"
#include "runner/progress.h"
#include "runner/stage_tracker.h"
#include "runner/stdout_pane.h"
#include "runner/stop_keeper.h"
#include "runner/terminal.h"
#include "runner/terminal_text.h"
#include "runner/usage_texts.h"
#include "runner/written_files.h"

namespace korvane {
namespace {

// The exit status of a run stopped by Ctrl+C, SIGINT or SIGTERM, as shells give a program ended
// by SIGINT.
constexpr int kStoppedStatus = 130;

// Report lines come first, then the message, so the two streams read in the order of events
// when they end up in one place. A message names files and values that may hold anything: on a
// terminal it is shown as VisibleText writes it.
void ReportError(const std::string& message) {
  std::fflush(stdout);
  WriteText(stderr, (IsTerminal(stderr) ? VisibleText(message) : message) + '\n');
  std::fflush(stderr);
}

// Writes each of `warnings` to standard error in `language`, before the run.
void ReportWarnings(const std::vector<Finding>& warnings, const LanguageCode& language) {
  for (const Finding& warning : warnings) ReportError(WarningLine(warning, language));
}

// Prints `text` on standard output and returns the exit status: 1 when it could not be written
// whole, with the reason on standard error.
int PrintText(std::string_view text) {
  StdoutPane pane(stdout, false);
  if (text.ends_with('\n')) text.remove_suffix(1);
  pane.AddLine(std::string(text));
  try {
    pane.Finish();
  } catch (const std::exception& error) {
    ReportError(error.what());
    return 1;
  }
  return 0;
}

// Made absolute before any name is joined to it: on Windows "Y:" joined as text would be the
// root of drive Y, not the folder the user stands in there.
std::string WorkspaceOf(const RunnerOptions& options) {
  return options.Workspace ? WithoutTrailingSeparators(FullPath(*options.Workspace))
                           : WorkspaceFolderOf(ExecutablePath());
}

struct ReportChoice {
  LanguageCode language = "EN";
  bool details = true;
};

// The same start as the window's: built-in defaults, then whatever Settings.txt says; then the
// options. When the options decide both, Settings.txt is not read at all, so a damaged one cannot
// stop a run it has no say in. Throws the settings file's errors, naming the file and, for an
// error in a line, the line.
ReportChoice ChooseReport(const RunnerOptions& options, const std::string& workspace) {
  ReportChoice choice;
  if (!options.Language || !options.Details) {
    const std::string path = MakeWorkspacePaths(workspace).SettingsFile;
    int line = 0;
    try {
      LoadSettings(path, choice.language, choice.details, line);
    } catch (const FileError&) {
      throw;  // its message names the file already
    } catch (const std::exception& error) {
      throw std::runtime_error("Settings file \"" + path + "\", line " + std::to_string(line) +
                               ": " + error.what());
    }
  }
  if (options.Language) choice.language = *options.Language;
  if (options.Details) choice.details = *options.Details;
  return choice;
}

// Which files of Input the command line has the run take.
InputSelection InputSelectionOf(const RunnerOptions& options) {
  return {options.Recursive, EntryFilter(options.Include, options.Exclude)};
}

// The warnings about the globs as the command line gave them.
std::vector<Finding> GlobFindings(const RunnerOptions& options) {
  std::vector<Finding> findings = QuotedGlobFindings("--include", options.Include);
  for (Finding& finding : QuotedGlobFindings("--exclude", options.Exclude)) {
    findings.push_back(std::move(finding));
  }
  return findings;
}

// The warnings before a run: first those about the command line, then those about the workspace.
std::vector<Finding> RunWarnings(const RunnerOptions& options, const WorkspacePaths& paths) {
  std::vector<Finding> warnings = GlobFindings(options);
  for (Finding& warning : WarningsBeforeRun(paths, InputSelectionOf(options), options.Utf16)) {
    warnings.push_back(std::move(warning));
  }
  return warnings;
}

// What the command line asks of the run itself; the first Ctrl+C stops it between files.
RunOptions EngineOptionsOf(const RunnerOptions& options) {
  RunOptions runOptions;
  runOptions.Stop = &StopOnInterrupt();
  runOptions.DryRun = options.DryRun;
  runOptions.Selection = InputSelectionOf(options);
  runOptions.KeepLineEndings = options.KeepLineEndings;
  runOptions.DecodeUtf16 = options.Utf16;
  runOptions.EveryOccurrence = options.EveryOccurrence;
  return runOptions;
}

// Runs one replacement over the workspace that `options` names, reporting to `pane`, and with
// --diff prints the diff of every output file after the report: a patch, or on a terminal the
// readable view. The warnings come before the run, the files written after it, also when it
// fails; unless --quiet. A stopped run ends as a failed one does, with the stopped line in place of
// the error. Returns the exit status.
int RunWorkspace(const RunnerOptions& options, StdoutPane& pane) {
  const std::string workspace = WorkspaceOf(options);
  const ReportChoice choice = ChooseReport(options, workspace);
  const LanguageCode& language = choice.language;  // named, not bound: lambdas below take it
  const bool details = choice.details;
  const WorkspacePaths paths = MakeWorkspacePaths(workspace);
  RunOptions runOptions = EngineOptionsOf(options);
  runOptions.LookForRepeats = options.Explain;
  if (!options.Quiet) ReportWarnings(RunWarnings(options, paths), language);

  DiffSpool diffs;  // one text per file, every line ended by LF
  const DiffView view = IsTerminal(stdout) ? DiffView::Readable : DiffView::Patch;
  // Report lines that precede a patch must not hand it lines of a file name's making.
  PatchSafePane patchSafePane(pane);
  ResultsPane& reportPane =
      options.Diff && view == DiffView::Patch ? static_cast<ResultsPane&>(patchSafePane) : pane;
  std::unique_ptr<RunListener> report;
  if (options.Explain) {
    report = std::make_unique<ExplainingReport>(reportPane, language, details);
  } else {
    report = std::make_unique<RunReport>(reportPane, language, details);
  }
  StopKeeper stop(*report);
  // Below the progress line, which is wiped while a warning is written.
  NotDecodedWarner notDecoded(stop, [&options, &language](const Finding& warning) {
    if (!options.Quiet) ReportError(WarningLine(warning, language));
  });
  // The progress line is for a person watching a terminal, never for a pipe or a file.
  std::unique_ptr<ProgressListener> progress;
  if (IsTerminal(stderr)) {
    progress = std::make_unique<ProgressListener>(notDecoded, stderr, IsTerminal(stdout),
                                                  TakesEscapes(stderr));
  }
  WrittenFilesCounter written(progress ? static_cast<RunListener&>(*progress) : notDecoded);
  StageTracker stage(written, paths.InputFolder);
  const auto reportWritten = [&] {
    if (options.Quiet || options.DryRun || written.Count() == 0) return;
    const BilingualText text = FilesWrittenText(written.Count(), paths.OutputFolder);
    ReportError(PickBilingual(text, language).value_or(text.English));
  };
  StayedEntriesWarner warner(stage, [&options, &language](const Finding& warning) {
    if (!options.Quiet) ReportError(WarningLine(warning, language));
  });
  DiffListener diffListener(warner, diffs, view, written, stage);
  RunListener& listener = options.Diff ? static_cast<RunListener&>(diffListener) : warner;
  try {
    RunReplacement(workspace, listener, runOptions);
    progress.reset();
    if (const std::optional<BilingualText>& stopped = stop.StoppedLine()) {
      pane.Finish();
      reportWritten();
      ReportError(PickBilingual(*stopped, language).value_or(stopped->English));
      return kStoppedStatus;
    }
    if (options.Diff) {
      pane.SetStyle(TextStyle::Plain);
      WriteBytesAsTheyAre(stdout);
    }
    const StageTracker::Scope printing(stage, RunStage::PrintingPatch);
    diffs.ForEachLine([&pane](std::string_view line) { pane.AddLine(std::string(line)); });
    pane.Finish();
  } catch (const std::bad_alloc&) {
    progress.reset();
    reportWritten();
    throw std::runtime_error(stage.OutOfMemoryMessage());
  } catch (const std::exception&) {
    progress.reset();
    reportWritten();
    throw;
  }
  reportWritten();
  return 0;
}

// --json: runs as RunWorkspace does and prints the JSON document instead of the report, also
// after a failure (which a fatal stop is too). Returns the exit status.
int RunWorkspaceAsJson(const RunnerOptions& options) {
  StdoutPane pane(stdout, false);
  JsonReport report(options.DryRun, [&pane](std::string_view bytes) { pane.Write(bytes); });
  auto fail = [&report, &pane](const std::string& message) {
    report.Finish(message);
    try {
      pane.Finish();
    } catch (const std::exception&) {
      // Standard error gets the run's message all the same, and that is the one that matters.
    }
    ReportError(message);
  };
  SetFatalPresenter(fail);
  struct PresenterReset {
    ~PresenterReset() { SetFatalPresenter(ReportError); }
  } presenterReset;
  std::optional<StageTracker> stage;
  try {
    const std::string workspace = WorkspaceOf(options);
    ChooseReport(options, workspace);  // a bad settings file fails this run like any other
    const RunOptions runOptions = EngineOptionsOf(options);
    if (!options.Quiet) {
      report.SetWarnings(RunWarnings(options, MakeWorkspacePaths(workspace)));
    }
    stage.emplace(report, MakeWorkspacePaths(workspace).InputFolder);
    StayedEntriesWarner warner(*stage, [&options, &report](const Finding& warning) {
      if (!options.Quiet) report.AddWarning(warning);
    });
    NotDecodedWarner notDecoded(warner, [&options, &report](const Finding& warning) {
      if (!options.Quiet) report.AddFileWarning(warning);
    });
    RunReplacement(workspace, notDecoded, runOptions);
    if (const std::optional<std::string>& stopped = report.StoppedLine()) {
      fail(*stopped);
      return kStoppedStatus;
    }
    report.Finish();
    pane.Finish();
  } catch (const std::bad_alloc&) {
    fail(stage ? stage->OutOfMemoryMessage() : "Out of memory while preparing the run");
    return 1;
  } catch (const std::exception& error) {
    fail(error.what());
    return 1;
  }
  return 0;
}

// The language of --check's findings: --lang, else Settings.txt's; English when the settings file
// cannot be read (a run then stops on it, but a check need not) or names a language without texts.
LanguageCode FindingsLanguage(const RunnerOptions& options, const std::string& workspace) {
  if (options.Language) return *options.Language;
  try {
    return ChooseReport(options, workspace).language;
  } catch (const std::exception&) {
    return "EN";
  }
}

// --check: prints the findings about both block list files and the rest of the workspace, or "No
// findings", and returns the exit status.
int CheckWorkspace(const RunnerOptions& options) {
  const std::string workspace = WorkspaceOf(options);
  const WorkspacePaths paths = MakeWorkspacePaths(workspace);
  const FileBytes items = ReadWholeFile(paths.ItemsFile);
  const FileBytes replacements = ReadWholeFile(paths.ReplacementFile);
  const LanguageCode language = FindingsLanguage(options, workspace);
  LineList findings;
  for (const Finding& finding : GlobFindings(options)) {
    findings.push_back(FormatFinding(finding, language));
  }
  for (const Finding& finding : BlockFileFindings(items.View(), replacements.View())) {
    findings.push_back(FormatFinding(finding, language));
  }
  WorkspaceCheckOptions checkOptions;
  checkOptions.Selection = InputSelectionOf(options);
  for (const Finding& finding : CheckWorkspaceFiles(paths, items, replacements, checkOptions)) {
    findings.push_back(FormatFinding(finding, language));
  }
  StdoutPane pane(stdout, false, IsTerminal(stdout));
  for (const std::string& finding : findings) pane.AddLine(finding);
  if (findings.empty()) {
    pane.AddLine(PickBilingual({"No findings", "Замечаний нет"}, language).value_or("No findings"));
  }
  pane.Finish();
  return findings.empty() ? 0 : 1;
}

// Returns what `work` returns; when it throws, the error's message goes to standard error, or
// `outOfMemory` when memory ran out, and the status is 1.
template <typename Work>
int WithErrorsReported(const Work& work, const char* outOfMemory) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    ReportError(outOfMemory);
    return 1;
  } catch (const std::exception& error) {
    ReportError(error.what());
    return 1;
  }
}

}  // namespace

int RunnerMain(int argc, char** argv) {
  // A file-size limit or a closed pipe then fails a write ("Stream write error") instead of
  // ending the run half-way through Output.
  IgnoreWriteSignals();
  SetFatalPresenter(ReportError);
  // A report can run to millions of lines: into a pipe or a file they go in large writes. A
  // terminal keeps its line by line. The buffer is given, not only its size: asked for a size
  // alone, the C library takes the file's block size instead (4 KiB for /dev/null and pipes).
  static char reportBuffer[std::size_t{64} << 10];
  if (!IsTerminal(stdout)) std::setvbuf(stdout, reportBuffer, _IOFBF, sizeof reportBuffer);

  RunnerOptions options;
  try {
    options = ParseArguments({argv + (argc > 0 ? 1 : 0), argv + argc});
  } catch (const UsageError& error) {
    const std::string message = IsTerminal(stderr) ? VisibleText(error.what()) : error.what();
    WriteText(stderr, "korvane-run: " + message + "\n" + UsageLine() +
                          "Try 'korvane-run --help' for more information.\n");
    return 2;
  }
  switch (options.Mode) {
    case Mode::Help:
      return PrintText(HelpText());
    case Mode::Version:
      return PrintText("korvane-run " KORVANE_VERSION "\n");
    case Mode::Init: {
      const std::string workspace = WorkspaceOf(options);
      return LayOutWorkspace(workspace, FindingsLanguage(options, workspace));
    }
    case Mode::Json:
      return RunWorkspaceAsJson(options);
    case Mode::Check:
      return WithErrorsReported([&options] { return CheckWorkspace(options); },
                                "Out of memory while checking the workspace");
    case Mode::Run:
      break;
  }
  // A run past its start tells its own stage and file when memory runs out.
  return WithErrorsReported(
      [&options] {
        StdoutPane pane(stdout, WantsBold(TakesEscapes(stdout), std::getenv("NO_COLOR")),
                        IsTerminal(stdout));
        return RunWorkspace(options, pane);
      },
      "Out of memory while preparing the run");
}

}  // namespace korvane

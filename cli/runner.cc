#include "cli/runner.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "cli/block_check.h"
#include "cli/explain.h"
#include "cli/json_report.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/stdout_pane.h"
#include "cli/terminal_text.h"
#include "cli/unified_diff.h"
#include "engine/fatal_stop.h"
#include "engine/file_io.h"
#include "engine/folder.h"
#include "engine/platform.h"
#include "engine/run.h"
#include "engine/settings_file.h"
#include "engine/workspace.h"
#include "report/run_report.h"

namespace korvane {
namespace {

// IsTerminal: `stream` is a terminal that a person watches; on Windows a console, and not the NUL
// device, which _isatty takes for one too. TakesEscapes: escape sequences written to `stream` take
// effect; a Windows console prints them as text until it is asked to act on them.
#ifdef _WIN32
HANDLE ConsoleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(ConsoleOf(stream), &mode) != 0;
}

bool TakesEscapes(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(ConsoleOf(stream), &mode) != 0 &&
         ::SetConsoleMode(ConsoleOf(stream), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
#else
bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

bool TakesEscapes(std::FILE* stream) { return IsTerminal(stream); }
#endif

// Report lines come first, then the message, so the two streams read in the order of events
// when they end up in one place. A message names files and values that may hold anything: on a
// terminal it is shown as VisibleText writes it.
void ReportError(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", IsTerminal(stderr) ? VisibleText(message).c_str() : message.c_str());
  std::fflush(stderr);
}

std::string WorkspaceOf(const RunnerOptions& options) {
  return options.Workspace ? *options.Workspace : WorkspaceFolderOf(ExecutablePath());
}

struct ReportChoice {
  LanguageCode language = "EN";
  bool details = true;
};

// The same start as the window's: built-in defaults, then whatever Settings.txt says; then the
// options. Throws the settings file's errors.
ReportChoice ChooseReport(const RunnerOptions& options, const std::string& workspace) {
  ReportChoice choice;
  LoadSettings(MakeWorkspacePaths(workspace).SettingsFile, choice.language, choice.details);
  if (options.Language) choice.language = *options.Language;
  if (options.Details) choice.details = *options.Details;
  return choice;
}

// Runs one replacement over the workspace that `options` names, reporting to `pane`, and with
// --diff prints the diff of every output file after the report.
void RunWorkspace(const RunnerOptions& options, StdoutPane& pane) {
  const std::string workspace = WorkspaceOf(options);
  const auto [language, details] = ChooseReport(options, workspace);

  RunOptions runOptions;
  runOptions.DryRun = options.DryRun;
  LineList diffs;
  if (options.Diff) {
    runOptions.OutputWritten = [&diffs](const std::string& name, std::string_view input,
                                        std::string_view output) {
      const LineList diff = UnifiedFileDiff(name, input, output);
      diffs.insert(diffs.end(), diff.begin(), diff.end());
    };
  }
  std::unique_ptr<RunListener> report;
  if (options.Explain) {
    report = std::make_unique<ExplainingReport>(pane, language, details, workspace);
  } else {
    report = std::make_unique<RunReport>(pane, language, details);
  }
  // The progress line is for a person watching a terminal, never for a pipe or a file.
  std::unique_ptr<ProgressListener> progress;
  if (IsTerminal(stderr)) {
    LineList entries;
    ListFolder(MakeWorkspacePaths(workspace).InputFolder, "*.*", entries);
    progress = std::make_unique<ProgressListener>(*report, stderr,
                                                  static_cast<std::int64_t>(entries.size()),
                                                  IsTerminal(stdout), TakesEscapes(stderr));
  }
  RunReplacement(workspace, progress ? *progress : *report, runOptions);
  progress.reset();
  for (const std::string& line : diffs) pane.AddLine(line);
  pane.Finish();
}

// --json: runs as RunWorkspace does and prints the JSON document instead of the report, also
// after a failure (which a fatal stop is too). Returns the exit status.
int RunWorkspaceAsJson(const RunnerOptions& options) {
  JsonReport report(options.DryRun);
  StdoutPane pane(stdout, false);
  auto fail = [&report, &pane](const std::string& message) {
    pane.AddLine(report.Document(message));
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
  try {
    const std::string workspace = WorkspaceOf(options);
    ChooseReport(options, workspace);  // a bad settings file fails this run like any other
    RunOptions runOptions;
    runOptions.DryRun = options.DryRun;
    runOptions.OutputWritten = [&report](const std::string&, std::string_view, std::string_view) {
      report.FileWritten();
    };
    RunReplacement(workspace, report, runOptions);
    pane.AddLine(report.Document());
    pane.Finish();
  } catch (const std::exception& error) {
    fail(error.what());
    return 1;
  }
  return 0;
}

// --check: prints the findings about both block list files, or "No findings", and returns the
// exit status.
int CheckWorkspace(const RunnerOptions& options) {
  const WorkspacePaths paths = MakeWorkspacePaths(WorkspaceOf(options));
  const LineList findings =
      CheckBlockFiles(ReadWholeFile(paths.ItemsFile), ReadWholeFile(paths.ReplacementFile));
  StdoutPane pane(stdout, false, IsTerminal(stdout));
  for (const std::string& finding : findings) pane.AddLine(finding);
  if (findings.empty()) pane.AddLine("No findings");
  pane.Finish();
  return findings.empty() ? 0 : 1;
}

}  // namespace

int RunnerMain(int argc, char** argv) {
  // A file-size limit then fails the write with "Stream write error" instead of killing the run,
  // and a closed pipe on standard output does not stop a run half-way through Output. Windows has
  // neither signal: a write there just fails.
#ifndef _WIN32
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
#endif
  SetFatalPresenter(ReportError);

  RunnerOptions options;
  try {
    options = ParseArguments({argv + (argc > 0 ? 1 : 0), argv + argc});
  } catch (const UsageError& error) {
    const std::string message = IsTerminal(stderr) ? VisibleText(error.what()) : error.what();
    std::fprintf(stderr, "korvane-run: %s\n%sTry 'korvane-run --help' for more information.\n",
                 message.c_str(), kUsageLine);
    return 2;
  }
  if (options.Help) {
    std::fputs(kHelpText, stdout);
    return 0;
  }
  if (options.Version) {
    std::puts("korvane-run " KORVANE_VERSION);
    return 0;
  }

  if (options.Json) return RunWorkspaceAsJson(options);
  StdoutPane pane(stdout, WantsBold(TakesEscapes(stdout), std::getenv("NO_COLOR")),
                  IsTerminal(stdout));
  try {
    if (options.Check) return CheckWorkspace(options);
    RunWorkspace(options, pane);
  } catch (const std::exception& error) {
    ReportError(error.what());
    return 1;
  }
  return 0;
}

}  // namespace korvane

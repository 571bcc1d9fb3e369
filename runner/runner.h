// The whole of korvane-run behind main(): parse the command line, read the workspace's settings,
// run one replacement and print its report to standard output.
#pragma once

namespace korvane {

// Runs korvane-run with main()'s arguments and returns its exit status: 0 after a completed run
// (and for --help and --version), 1 when the settings or the run failed (the message on standard
// error, the report lines written so far on standard output, or with --json the whole document
// with its "error"), 2 for bad usage. --check returns 0 without findings and 1 with findings or
// when a block list file cannot be read. A fatal stop ends the process with status 1 after
// writing its message to standard error (and with --json the document to standard output).
int RunnerMain(int argc, char** argv);

}  // namespace korvane

/*
 * Ends the program with exit code 1 after handing the message to a replaceable presenter, standard
 * error by default.
 */
#include "engine/fatal_stop.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace korvane {
namespace {

void WriteToStandardError(const std::string& message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

FatalPresenter& InstalledPresenter() {
  static FatalPresenter presenter = WriteToStandardError;
  return presenter;
}

}  // namespace

void SetFatalPresenter(FatalPresenter presenter) {
  // An empty presenter restores the default, so FatalStop still has one to call.
  InstalledPresenter() = presenter ? std::move(presenter) : FatalPresenter(WriteToStandardError);
}

void FatalStop(const std::string& message) {
  InstalledPresenter()(message);
  // Static destructors run here, but locals of the callers are not destroyed.
  std::exit(1);
}

}  // namespace korvane

// FatalStop: the program's one way of ending on a broken precondition of the text operations.
#pragma once

#include <functional>
#include <string>

namespace korvane {

// Shows a fatal message to the user. The window installs its message box; the default writes the
// message and a line break to standard error.
using FatalPresenter = std::function<void(const std::string& message)>;

// Installs `presenter` for every later FatalStop; an empty function restores the default.
void SetFatalPresenter(FatalPresenter presenter);

// Hands `message` to the installed presenter, then ends the process with exit code 1 through the
// ordinary exit path. Never returns.
[[noreturn]] void FatalStop(const std::string& message);

}  // namespace korvane

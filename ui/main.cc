// The entry point of the window program: the application object, the one main window and the
// message loop. Exit code 0 after a normal end and after an error that escaped; 1 only through
// FatalStop.
#include <QApplication>
#include <string>

#include "engine/fatal_stop.h"
#include "engine/platform.h"
#include "ui/byte_text.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"

int main(int argc, char* argv[]) {
  // A write past the file-size limit must fail as "Stream write error", not kill the program.
  korvane::IgnoreWriteSignals();

  // The program takes no command-line arguments, and Qt must not take any either: its own options
  // (-reverse, -qwindowtitle, -platform, ...) would change the window behind the user's back.
  char programName[] = "korvane";
  char* qtArguments[] = {argc > 0 ? argv[0] : programName, nullptr};
  int qtArgumentCount = 1;
  QApplication application(qtArgumentCount, qtArguments);
  QApplication::setApplicationName(korvane::BytesToText(korvane::kApplicationTitle));
  korvane::WidgetMessageBoxes boxes;
  korvane::SetFatalPresenter([&boxes](const std::string& message) { boxes.ShowMessage(message); });

  korvane::RunShowingErrors(boxes, [&boxes] {
    korvane::TfKorvane fKorvane(boxes);
    fKorvane.show();
    QApplication::exec();
  });
  return 0;
}

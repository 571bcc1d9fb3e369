#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/byte_text.h"

namespace korvane {
namespace {

// Over the active window when there is one (start-up has none yet), so that it never hides
// behind it.
void ShowBox(QMessageBox::Icon icon, const std::string& text) {
  QMessageBox box(icon, BytesToText(kApplicationTitle), BytesToText(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  // Messages hold file names and settings values: text that merely looks like markup must show
  // as it is.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void WidgetMessageBoxes::ShowError(const std::string& text) {
  ShowBox(QMessageBox::Critical, text);
}

void WidgetMessageBoxes::ShowMessage(const std::string& text) {
  ShowBox(QMessageBox::NoIcon, text);
}

}  // namespace korvane

#include "ui/message_boxes.h"

#include <cstdio>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "report/box_text.h"
#include "ui/byte_text.h"

namespace korvane {
namespace {

// Over the active window when there is one (start-up has none yet), so that it never hides
// behind it. A message too long for the box is shown cut, and whole on standard error.
void ShowBox(QMessageBox::Icon icon, const std::string& text) {
  const std::string shown = BoxText(text);
  if (shown != text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  QMessageBox box(icon, BytesToText(kApplicationTitle), BytesToText(shown), QMessageBox::Ok,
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

bool WidgetMessageBoxes::AskYesNo(const std::string& question, std::string_view yes,
                                  std::string_view no) {
  QMessageBox box(QMessageBox::Question, BytesToText(kApplicationTitle), BytesToText(question),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  // Captioned in the window's language, which Qt's own Yes and No would not follow.
  QPushButton* const yesButton = box.addButton(BytesToText(yes), QMessageBox::YesRole);
  QPushButton* const noButton = box.addButton(BytesToText(no), QMessageBox::NoRole);
  box.setDefaultButton(noButton);
  box.setEscapeButton(noButton);
  box.exec();
  return box.clickedButton() == yesButton;
}

}  // namespace korvane

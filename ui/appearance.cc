/*
 * Looks up font and colour afresh on each call, so the QApplication must exist first.
 */
#include "ui/appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace korvane {

QFont DesignFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) font.setFamilies({QStringLiteral("Tahoma")});
  font.setPointSize(8);
  return font;
}

// Asked by class name, so no menu need exist.
QColor MenuColour() { return QApplication::palette("QMenu").color(QPalette::Window); }

}  // namespace korvane

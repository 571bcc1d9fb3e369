// The look shared by the window and its results pane.
#pragma once

#include <QColor>
#include <QFont>

namespace korvane {

// Tahoma at 8 points where the system has it; elsewhere the system's general font at 8 points.
QFont DesignFont();

// The background of the system's menus.
QColor MenuColour();

}  // namespace korvane

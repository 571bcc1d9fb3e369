// What assistive technology sees of the results pane: a read-only text with its lines, caret and
// selection, so that a screen reader can read the report.
#pragma once

class QObject;
class QAccessibleInterface;
class QString;

namespace korvane {

// Makes every ResultsMemo answer as accessible text. Installed once, by the first pane made.
void InstallResultsMemoAccessibility();

}  // namespace korvane

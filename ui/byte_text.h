// Byte strings as text for Qt's controls, by the rule of report/byte_text.h.
#pragma once

#include <string_view>

#include <QString>

#include "report/byte_text.h"

namespace korvane {

inline QString BytesToText(std::string_view bytes) {
  return QString::fromStdU16String(BytesToUtf16(bytes));
}

}  // namespace korvane

// Russian nouns after a number take one of three forms: 1 файл, 2 файла, 5 файлов (21 файл,
// 11 файлов).
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

// `one` for 1, 21, 31, ...; `few` for 2-4, 22-24, ...; `many` for the rest (0, 5-20, 25-30, ...).
inline std::string RussianPlural(std::int64_t count, const std::string& one, const std::string& few,
                                 const std::string& many) {
  const std::int64_t lastTwo = count % 100;
  const std::int64_t last = count % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

}  // namespace korvane

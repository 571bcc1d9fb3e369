/*
 * Formats a count once per language, differing only in the separator bytes.
 */
#include "report/grouped_number.h"

#include <string>
#include <string_view>

namespace korvane {
namespace {

std::string Grouped(std::int64_t number, std::string_view separator) {
  const std::string digits = std::to_string(number);
  const std::size_t first = digits.starts_with('-') ? 1 : 0;
  std::string text = digits.substr(0, first);
  for (std::size_t at = first; at < digits.size(); ++at) {
    // A separator precedes a digit when the digits left, itself included, divide by three; the
    // first digit is exempt, so -123456 gives -123,456.
    if (at != first && (digits.size() - at) % 3 == 0) text += separator;
    text += digits[at];
  }
  return text;
}

}  // namespace

BilingualText GroupedNumber(std::int64_t number) {
  return {Grouped(number, ","), Grouped(number, "\xC2\xA0")};
}

}  // namespace korvane

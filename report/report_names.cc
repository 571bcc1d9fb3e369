/*
 * Recognizes report lines by their shape alone, trying the numbered form first and then the
 * indented outcome form, and returns offsets rather than copied text.
 */
#include "report/report_names.h"

#include <array>

namespace korvane {
namespace {

// " - " and the outcome words of RunReport, in both languages.
constexpr std::array<std::u16string_view, 4> kOutcomeEnds = {
    u" - found & replaced", u" - not", u" - найдено и заменено", u" - нет"};

constexpr std::u16string_view kOutcomeIndent = u"    ";

}  // namespace

std::optional<NameSpan> FindReportName(std::u16string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
  if (digits > 0 && line.substr(digits, 2) == u". ") return NameSpan{digits + 2, line.size()};

  if (!line.starts_with(kOutcomeIndent)) return std::nullopt;
  for (const std::u16string_view end : kOutcomeEnds) {
    // The indent and the ending must not share a space: four spaces and "- not" match both tests,
    // but would give Begin 4 and End 3.
    if (line.size() >= kOutcomeIndent.size() + end.size() && line.ends_with(end)) {
      return NameSpan{kOutcomeIndent.size(), line.size() - end.size()};
    }
  }
  return std::nullopt;
}

}  // namespace korvane

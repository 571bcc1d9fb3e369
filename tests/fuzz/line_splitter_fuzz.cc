// The engine's line splitter against the byte-by-byte model: same lines, in the same order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/line_list.h"
#include "tests/engine/reference/literal_lines.h"
#include "tests/fuzz/fuzz_support.h"

namespace korvane::fuzz {
namespace {

// The count and the brackets make an empty line, or blanks at the end of one, visible in the
// report.
std::string Show(const LineList& lines) {
  std::string text = std::to_string(lines.size()) + " lines\n";
  for (const std::string& line : lines) text += "[" + Escape(line) + "]\n";
  return text;
}

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvane::fuzz::SetUpProcess("line_splitter");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  // The length is passed explicitly, so NUL bytes do not cut the input short, and an empty input
  // is checked like the rest.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const LineList expected = reference::SplitLinesLiterally(bytes);
  const LineList actual = SplitLines(bytes);
  // Fail does not return, so reaching the return below means that both splitters agreed on this
  // input.
  if (actual != expected) {
    fuzz::Fail("SplitLines differs from the literal splitter on\n" + fuzz::Escape(bytes) +
               "\nexpected " + fuzz::Show(expected) + "actual " + fuzz::Show(actual));
  }
  return 0;
}

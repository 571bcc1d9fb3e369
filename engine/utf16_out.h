// Writing an output file as UTF-16 from the UTF-8 text a run builds for it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/file_io.h"
#include "engine/utf16_text.h"

namespace korvane {

// Writes an output file in `order`, mark first, from the pieces of UTF-8 it is handed: Text with
// the bytes, Span with a run of `input`, the UTF-8 the file was decoded to. Each piece holds
// whole characters; the encoding goes through a buffer of its own, a piece at a time, so that
// no UTF-16 copy of a large file is ever held whole.
class Utf16Out {
 public:
  Utf16Out(AtomicFileWriter& file, std::string_view input, Utf16Order order);

  // Throws FileError "Cannot write file "<path>" as UTF-16: ..." for bytes that are not UTF-8,
  // which only a line put in from the replacement blocks can hold.
  void Text(std::string_view utf8);
  void Span(std::size_t offset, std::size_t size) { Text(input_.substr(offset, size)); }

 private:
  AtomicFileWriter& file_;
  std::string_view input_;
  Utf16Order order_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace korvane

#include "engine/utf16_out.h"

#include <optional>

#include "engine/errors.h"

namespace korvane {
namespace {

// The UTF-8 encoded at once: small enough for the buffer to stay in the cache, large enough for
// the calls to cost nothing beside the bytes.
constexpr std::size_t kPieceBytes = 32 * 1024;

// How much of `utf8` to encode at once: at most kPieceBytes, cut before a character rather than
// inside one. Bytes that are not UTF-8 may be cut anywhere: they fail either way.
std::size_t PieceSize(std::string_view utf8) {
  if (utf8.size() <= kPieceBytes) return utf8.size();
  std::size_t size = kPieceBytes;
  for (int back = 0; back < 3 && (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80; ++back) {
    --size;
  }
  return size;
}

}  // namespace

Utf16Out::Utf16Out(AtomicFileWriter& file, std::string_view input, Utf16Order order)
    : file_(file),
      input_(input),
      order_(order),
      buffer_(std::make_unique_for_overwrite<char[]>(MostUtf16Bytes(kPieceBytes))) {
  file_.Write(Utf16Mark(order));
}

void Utf16Out::Text(std::string_view utf8) {
  while (!utf8.empty()) {
    const std::size_t size = PieceSize(utf8);
    const std::optional<std::size_t> written =
        EncodeUtf16To(utf8.substr(0, size), order_, buffer_.get());
    if (!written) {
      throw FileError("Cannot write file \"" + file_.Path() +
                      "\" as UTF-16: a line put in from Replacement.txt is not UTF-8 text");
    }
    file_.Write({buffer_.get(), *written});
    utf8.remove_prefix(size);
  }
}

}  // namespace korvane

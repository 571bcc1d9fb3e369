// UTF-8 to UTF-16 and back for fixtures and for checking results, written apart from the engine's
// codec and as plainly as the encodings are defined: bytes to code points to bytes, one at a time.
#pragma once

#include <string>
#include <string_view>

namespace korvane::test {

enum class ByteOrder { Little, Big };

// The UTF-16 of `utf8` in `order`, preceded by its byte-order mark when `mark` is set. Throws
// std::invalid_argument when `utf8` is not UTF-8.
std::string Utf16Of(std::string_view utf8, ByteOrder order, bool mark = true);

// The UTF-8 of `utf16`, which starts with a byte-order mark that gives its order, without the
// mark. Throws std::invalid_argument when it is no such UTF-16.
std::string Utf8Of(std::string_view utf16);

}  // namespace korvane::test

// The small workspace most runner tests start from: two blocks to replace, and an input file that
// holds the first of them but not the second, so it comes out partially updated.
#pragma once

namespace korvane::test {

inline constexpr const char* kItems =
    "UPDATE_BEGIN_1\r\nold one\r\nUPDATE_END_1\r\nUPDATE_BEGIN_2\r\nold two\r\nUPDATE_END_2\r\n";
inline constexpr const char* kReplacement =
    "UPDATE_BEGIN_1\r\nnew one\r\nUPDATE_END_1\r\nUPDATE_BEGIN_2\r\nnew two\r\nUPDATE_END_2\r\n";
inline constexpr const char* kInput = "keep\nold one\nend";
inline constexpr const char* kOutput = "keep\r\nnew one\r\nend\r\n";

}  // namespace korvane::test

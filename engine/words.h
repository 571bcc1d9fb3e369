// Delimited words: a word is a maximal run of bytes that are not in the delimiter set. Runs of
// delimiters separate like one; delimiters at either end separate nothing. Words count from 1.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// The number of words of `text`. FatalStop "Delim list is empty" when `delimiters` is empty;
// throws RangeError when `text` is empty.
int WordCount(std::string_view text, std::string_view delimiters);

// Word `n` of `text`: 0 means the first word, 999 the last; any other n counts from 1. Gives the
// empty text when there is no such word (delimiters only, a negative n). Fails as WordCount does,
// and with FatalStop "Extraction error from string" when n is neither 0 nor 999 and the text has
// fewer than n words.
std::string ExtractWord(std::string_view text, std::string_view delimiters, int n);

inline constexpr int kFirstWord = 0;
inline constexpr int kLastWord = 999;

}  // namespace korvane

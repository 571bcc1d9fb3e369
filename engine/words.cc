/*
 * Counts and extracts words by scanning the bytes; ExtractWord calls WordCount first, so both fail
 * alike on an empty delimiter set or an empty text.
 */
#include "engine/words.h"

#include "engine/errors.h"
#include "engine/fatal_stop.h"

namespace korvane {
namespace {

bool IsDelimiter(char byte, std::string_view delimiters) {
  return delimiters.find(byte) != std::string_view::npos;
}

}  // namespace

int WordCount(std::string_view text, std::string_view delimiters) {
  if (delimiters.empty()) FatalStop("Delim list is empty");
  if (text.empty()) throw RangeError();
  int count = 0;
  bool inWord = false;
  for (const char byte : text) {
    const bool delimiter = IsDelimiter(byte, delimiters);
    if (!delimiter && !inWord) ++count;
    inWord = !delimiter;
  }
  return count;
}

std::string ExtractWord(std::string_view text, std::string_view delimiters, int n) {
  const int count = WordCount(text, delimiters);
  if (n != kFirstWord && n != kLastWord && count < n) FatalStop("Extraction error from string");
  if (n == kFirstWord) n = 1;
  // In a text of 1200 words, 999 therefore gives word 1200, not word 999.
  if (n == kLastWord) n = count;

  int word = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsDelimiter(text[i], delimiters)) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsDelimiter(text[i], delimiters)) ++i;
    // The length test keeps delimiters at the end of the text from counting as a word.
    if (i > start && ++word == n) return std::string(text.substr(start, i - start));
  }
  // A negative n passes the count check above but never equals `word`, which counts from 1.
  return {};
}

}  // namespace korvane

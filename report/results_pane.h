// ResultsPane: the only way anything is written to the results area, line by line. The window
// implements it over its rich-text control; the headless runner over standard output.
#pragma once

#include <string>

#include "report/bilingual.h"

namespace korvane {

enum class TextStyle { Plain, Bold };

class ResultsPane {
 public:
  virtual ~ResultsPane() = default;

  // Removes all text; the style in force is kept.
  virtual void Clear() = 0;
  // The style that lines appended from now on receive; lines already there keep theirs.
  virtual void SetStyle(TextStyle style) = 0;
  // Appends `line` (bytes, no line break) as the new last line, in the current style.
  virtual void AddLine(const std::string& line) = 0;
  // Puts the caret before the first character, selects nothing and brings the first line into view.
  virtual void MoveToTop() = 0;

  // Appends the text picked for `language`, if any, then sets the style back to Plain in every
  // case, so a Bold set before it lasts for exactly this one line.
  void AddBilingual(const BilingualText& text, const LanguageCode& language);
};

}  // namespace korvane

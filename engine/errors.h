// The errors a run or the settings can raise. Each carries the exact text the user is shown;
// callers catch std::exception and show what().
#pragma once

#include <stdexcept>
#include <string>

namespace korvane {

// A file could not be opened, created or written ("Cannot open file ...", "Stream write error").
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text could not be converted ("'x' is not a valid boolean value").
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A character was read from an empty text; the message is always "Range check error".
class RangeError : public std::out_of_range {
 public:
  RangeError() : std::out_of_range("Range check error") {}
};

}  // namespace korvane

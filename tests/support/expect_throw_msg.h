// EXPECT_THROW_MSG(statement, ExceptionType, message): the statement throws ExceptionType whose
// what() is exactly `message`. Errors carry the user's text, so the text is what tests pin.
#pragma once

#include <string>

#include <gtest/gtest.h>

// Runs a statement and checks both the exception it throws and its exact text, reporting each
// mismatch through GoogleTest's non-fatal checks, so the test goes on afterwards. The catch takes
// a const reference, so a type derived from the named one matches too, and the type must offer
// what(). Anything else thrown is reported in the second handler, whose break leaves the do-while
// and so skips the "threw no" report. The message is compared only after a match. A comma outside
// parentheses in the statement would split it into two macro arguments.
#define EXPECT_THROW_MSG(statement, exception, message)                                   \
  do {                                                                                    \
    std::string korvaneThrown_;                                                           \
    bool korvaneCaught_ = false;                                                          \
    try {                                                                                 \
      statement;                                                                          \
    } catch (const exception& korvaneError_) {                                            \
      korvaneCaught_ = true;                                                              \
      korvaneThrown_ = korvaneError_.what();                                              \
    } catch (...) {                                                                       \
      ADD_FAILURE() << #statement " threw something other than " #exception;             \
      break;                                                                              \
    }                                                                                     \
    if (korvaneCaught_) {                                                                 \
      EXPECT_EQ(std::string(message), korvaneThrown_) << "thrown by " #statement;         \
    } else {                                                                              \
      ADD_FAILURE() << #statement " threw no " #exception;                                \
    }                                                                                     \
  } while (false)

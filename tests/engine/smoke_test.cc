/*
 * Checks line splitting with one short text.
 */
#include <gtest/gtest.h>

#include "engine/line_list.h"

// CR LF must count as one break; two would give 3.
TEST(Smoke, Splits) { EXPECT_EQ(korvane::SplitLines("a\r\nb").size(), 2u); }

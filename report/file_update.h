// How far a run updated one file, the classification behind the report's sections of fully,
// partially and not updated files.
#pragma once

#include <cstdint>

namespace korvane {

enum class FileUpdate { Fully, Partially, Not };

// Fully when no block attempt on the file missed (a file without attempts too), Not when every
// one did, Partially otherwise.
FileUpdate ClassifyFileUpdate(std::int64_t attempts, std::int64_t missed);

}  // namespace korvane

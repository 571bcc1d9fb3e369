// Names each case of a parameterised table after its row's `name` field, so a failure says which
// row broke (Cases/LoadLinesSplit.GivesTheLines/LfCrIsTwoBreaks).
#pragma once

#include <string>

namespace korvane::test {

struct CaseName {
  template <class TestParamInfo>
  std::string operator()(const TestParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace korvane::test

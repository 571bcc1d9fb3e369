// A listener that asks the run for its output files and keeps their bytes, passing every other call
// on: the listener behind it hears of no output file, as in a run that nobody asked for them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/forwarding_listener.h"

namespace korvane::test {

class OutputsTaker : public ForwardingListener {
 public:
  using ForwardingListener::ForwardingListener;

  // Each output file handed out so far, by its name as FileStarted gave it.
  const std::map<std::string, std::string>& Outputs() const { return outputs_; }

  bool WantsOutputs() const override { return true; }
  void OutputWritten(const std::string& name, std::string_view /*input*/,
                     std::string_view output) override {
    outputs_[name] = std::string(output);
  }

 private:
  std::map<std::string, std::string> outputs_;
};

}  // namespace korvane::test

// A chain of folders deeper than the longest path the system takes, made, searched and removed
// through descriptors only: no path to its deeper folders could be handed to the system.
#pragma once

#include <filesystem>
#include <functional>

namespace korvane::test {

class DeepChain {
 public:
  // Makes `levels` folders named "d", each inside the one before, in `folder`; calls `atLevel`
  // with the descriptor of each new folder and its level, 1 for the first.
  DeepChain(const std::filesystem::path& folder, int levels,
            const std::function<void(int fd, int level)>& atLevel = {});
  // Removes what is left of the chain, with all the files and links it holds.
  ~DeepChain();
  DeepChain(const DeepChain&) = delete;
  DeepChain& operator=(const DeepChain&) = delete;

  // How many folders of the chain are still there.
  int Levels() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace korvane::test

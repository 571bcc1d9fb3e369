// ReadAhead hands files over in order, holds no more than its budget, stops reading at the first
// file that fails, and can be left at any point.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/read_ahead.h"
#include "tests/support/case_name.h"

namespace korvane {
namespace {

// Prepares file i as a FileBytes holding "file i", failing at `failAt` if that is set, and checks
// on each preparation that the files held then, by the sizes reserved, fit the budget, and that
// no more files wait than may.
class Files {
 public:
  Files(std::vector<std::uint64_t> sizes, std::uint64_t budget, std::size_t failAt = SIZE_MAX)
      : sizes_(std::move(sizes)), budget_(budget), failAt_(failAt) {}

  ReadAhead::Prepare Prepare() {
    return [this](std::size_t index, const ReadAhead::Preparing& ahead) {
      const Preparing preparing(*this);
      ahead.Reserve(sizes_[index]);
      {
        const std::lock_guard lock(mutex_);
        prepared_.push_back(index);
        if (index >= takesBegun_ + ReadAhead::kMostWaiting) {
          overBudget_.push_back("file " + std::to_string(index) + " after " +
                                std::to_string(takesBegun_) + " taken");
        }
        // Held: the file taken last, until the next Take begins, and every file prepared after it.
        const std::size_t firstHeld = takesBegun_ == 0 ? 0 : takesBegun_ - 1;
        std::uint64_t held = 0;
        for (std::size_t i = firstHeld; i < index; ++i) held += sizes_[i];
        if (held != 0 && held + sizes_[index] > budget_) {
          overBudget_.push_back("file " + std::to_string(index) + " with " + std::to_string(held) +
                                " bytes held");
        }
      }
      if (index == failAt_) throw std::runtime_error("cannot read file " + std::to_string(index));
      const std::string text = "file " + std::to_string(index);
      auto data = std::make_unique<char[]>(text.size());
      std::copy(text.begin(), text.end(), data.get());
      return PreparedFile{FileBytes(std::move(data), text.size()), {}, {}, {}, 0, nullptr, {}, {}};
    };
  }
  std::string Take(ReadAhead& ahead) {
    {
      const std::lock_guard lock(mutex_);
      ++takesBegun_;
    }
    return std::string(ahead.Take().Text.View());
  }

  std::vector<std::size_t> Prepared() {
    const std::lock_guard lock(mutex_);
    return prepared_;
  }
  std::vector<std::string> OverBudget() {
    const std::lock_guard lock(mutex_);
    return overBudget_;
  }
  // Preparations begun and not yet returned or thrown.
  int Busy() {
    const std::lock_guard lock(mutex_);
    return busy_;
  }

 private:
  // Counts a preparation in Busy() for as long as it lasts.
  class Preparing {
   public:
    explicit Preparing(Files& files) : files_(files) {
      const std::lock_guard lock(files_.mutex_);
      ++files_.busy_;
    }
    ~Preparing() {
      const std::lock_guard lock(files_.mutex_);
      --files_.busy_;
    }
    Preparing(const Preparing&) = delete;
    Preparing& operator=(const Preparing&) = delete;

   private:
    Files& files_;
  };

  std::vector<std::uint64_t> sizes_;
  std::uint64_t budget_;
  std::size_t failAt_;
  std::mutex mutex_;
  std::size_t takesBegun_ = 0;
  int busy_ = 0;
  std::vector<std::size_t> prepared_;
  std::vector<std::string> overBudget_;
};

struct BudgetCase {
  const char* name;
  std::vector<std::uint64_t> sizes;
  std::uint64_t budget;
};

const BudgetCase kBudgetCases[] = {
    {"ManySmallFiles", std::vector<std::uint64_t>(50, 10), 1000},
    {"MoreThanMayWait", std::vector<std::uint64_t>(5 * ReadAhead::kMostWaiting, 1), 1 << 20},
    {"TwoFitAtOnce", {5, 5, 5, 5, 5, 5}, 10},
    {"OneAtATime", {5, 5, 5, 5}, 1},
    {"LargerThanTheBudgetAlone", {3, 100, 3, 100, 3}, 10},
    {"Empty", {0, 0, 0}, 1},
    {"OneFile", {7}, 1},
};

class ReadAheadBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(ReadAheadBudget, HandsEveryFileOverInOrderWithinTheBudget) {
  Files files(GetParam().sizes, GetParam().budget);
  {
    ReadAhead ahead(GetParam().sizes.size(), files.Prepare(), GetParam().budget);
    for (std::size_t i = 0; i < GetParam().sizes.size(); ++i) {
      EXPECT_EQ(files.Take(ahead), "file " + std::to_string(i));
    }
  }
  std::vector<std::size_t> inOrder(GetParam().sizes.size());
  for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = i;
  EXPECT_EQ(files.Prepared(), inOrder);
  EXPECT_EQ(files.OverBudget(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAheadBudget, ::testing::ValuesIn(kBudgetCases),
                         test::CaseName());

TEST(ReadAhead, AFailingFileIsTheLastOnePreparedAndFailsInItsTurn) {
  for (const std::uint64_t budget : {std::uint64_t{1}, std::uint64_t{1000}}) {
    Files files(std::vector<std::uint64_t>(6, 10), budget, 2);
    ReadAhead ahead(6, files.Prepare(), budget);
    EXPECT_EQ(files.Take(ahead), "file 0");
    EXPECT_EQ(files.Take(ahead), "file 1");
    try {
      files.Take(ahead);
      ADD_FAILURE() << "file 2 was handed over";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "cannot read file 2");
    }
    EXPECT_EQ(files.Prepared(), (std::vector<std::size_t>{0, 1, 2})) << "budget " << budget;
  }
}

// A run that fails while writing leaves the reader wherever it is: waiting for room, or with
// files prepared that are never taken. Leaving it stops the reading thread and waits for it, so
// no preparation is still running, or starts, once it is gone; what it prepared until then is the
// files in order from the first.
TEST(ReadAhead, CanBeLeftBeforeEveryFileIsTaken) {
  for (const std::uint64_t budget : {std::uint64_t{1}, std::uint64_t{1000}}) {
    for (std::size_t taken = 0; taken < 3; ++taken) {
      SCOPED_TRACE("budget " + std::to_string(budget) + ", " + std::to_string(taken) + " taken");
      Files files(std::vector<std::uint64_t>(100, 10), budget);
      {
        ReadAhead ahead(100, files.Prepare(), budget);
        for (std::size_t i = 0; i < taken; ++i) {
          EXPECT_EQ(files.Take(ahead), "file " + std::to_string(i));
        }
      }
      EXPECT_EQ(files.Busy(), 0) << "a preparation outlived the reader";
      const std::vector<std::size_t> prepared = files.Prepared();
      EXPECT_GE(prepared.size(), taken);
      for (std::size_t i = 0; i < prepared.size(); ++i) EXPECT_EQ(prepared[i], i);
      EXPECT_EQ(files.OverBudget(), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace korvane

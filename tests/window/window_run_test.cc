// A run from the window, on its own thread, driven through the recording view with the engine
// held at chosen calls: what the controls, the title and the pane show while it goes on, how it
// stops (Escape, a close, the window going away) and how a failure half-way ends it. The test's
// thread plays the window's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/run.h"
#include "held_engine.h"
#include "recording_view.h"
#include "report/run_report.h"
#include "tests/support/recording_pane.h"
#include "tests/support/temp_folder.h"
#include "window/window_behaviour.h"

namespace korvane {
namespace {

using test::HeldEngine;
using Call = HeldEngine::Call;
using Lines = std::vector<std::string>;

const std::set<Control> kHeldControls{Control::Run, Control::Help, Control::LanguageBox,
                                      Control::DetailsBox};

class WindowRunTest : public testing::Test {
 protected:
  void SetUp() override {
    workspace_.Write("Input/a.txt", "alpha\nold line\n");
    workspace_.Write("Input/b.txt", "beta\n");
    workspace_.Write("Input/c.txt", "old line\ngamma");
    workspace_.Write("Replacement/ItemsToBeReplaced.txt",
                     "UPDATE_BEGIN_1\nold line\nUPDATE_END_1\nUPDATE_BEGIN_2\nbeta\nUPDATE_END_2\n");
    workspace_.Write("Replacement/Replacement.txt",
                     "UPDATE_BEGIN_1\nnew line\nUPDATE_END_1\nUPDATE_BEGIN_2\nbeta 2\nUPDATE_END_2\n");
    // What a run that blocked shows and writes, for the same listing of Input.
    test::RecordingPane pane;
    RunReport report(pane, "EN", true);
    RunReplacement(workspace_.Folder(), report);
    blockingLines_ = pane.Lines();
    blockingOutput_ = workspace_.Output();
    workspace_.Write("Output/stale.txt", "from an earlier run");
  }

  WindowBehaviour& Start(HeldEngine& engine) {
    behaviour_.emplace(view_, view_, WindowFiles{workspace_.Folder(), {}}, engine.Function());
    behaviour_->Created();
    view_.Focus(Control::Run);
    view_.Log.clear();
    return *behaviour_;
  }

  // The report's lines of the first `files` files, as the blocking run showed them.
  Lines FirstFilesLines(int files) const {
    const std::string next = "P|" + std::to_string(files + 1) + ". ";
    const auto end =
        std::find_if(blockingLines_.begin(), blockingLines_.end(),
                     [&](const std::string& line) { return line.starts_with(next); });
    const auto totals = std::find(blockingLines_.begin(), blockingLines_.end(), "P|---");
    return Lines(blockingLines_.begin(), std::min(end, totals - 1));
  }

  // Output as the blocking run left it for the first `files` files of the listing.
  std::map<std::string, std::string> FirstFilesOutput(int files) const {
    std::map<std::string, std::string> output;
    const std::vector<std::string> listing = workspace_.InputListing();
    for (int file = 0; file < files; ++file) {
      output[listing[file]] = blockingOutput_.at(listing[file]);
    }
    return output;
  }

  bool Logged(const std::string& entry) const {
    return std::find(view_.Log.begin(), view_.Log.end(), entry) != view_.Log.end();
  }

  test::EmptyWorkspace workspace_;
  Lines blockingLines_;
  std::map<std::string, std::string> blockingOutput_;
  RecordingView view_;
  std::optional<WindowBehaviour> behaviour_;
};

TEST_F(WindowRunTest, HoldsTheControlsShowsProgressAndGivesEverythingBack) {
  HeldEngine engine(Call::FileStarted, 3);
  WindowBehaviour& window = Start(engine);
  window.RunClicked();
  EXPECT_EQ(view_.Disabled, kHeldControls);
  EXPECT_EQ(view_.Focused, Control::Pane);  // Run had it and cannot keep it
  ASSERT_TRUE(engine.WaitUntilHeld());

  // What arrived is shown as it arrives: the two finished files, nothing of the third yet.
  while (view_.PaneLines.Lines() != FirstFilesLines(2) && window.Running()) {
    window.RunCallsArrived();
  }
  EXPECT_EQ(view_.PaneLines.Lines(), FirstFilesLines(2));

  // Neither a second run nor the help text while this one goes on.
  window.RunClicked();
  window.HelpClicked();
  EXPECT_EQ(view_.PaneLines.Lines(), FirstFilesLines(2));

  window.Ticked();  // a run this short shows nothing yet
  EXPECT_FALSE(view_.Busy);
  EXPECT_EQ(view_.Captions[Control::Window], "Korvane by Quenlow");
  window.Ticked();
  EXPECT_TRUE(view_.Busy);
  EXPECT_EQ(view_.Captions[Control::Window], "Korvane by Quenlow — 2 of 3 files");
  EXPECT_EQ(view_.Progress, (std::pair<std::int64_t, std::int64_t>{2, 3}));

  engine.Release();
  view_.PumpRun(window);
  EXPECT_EQ(view_.PaneLines.Lines(), blockingLines_);
  EXPECT_EQ(workspace_.Output(), blockingOutput_);
  EXPECT_TRUE(view_.Disabled.empty());
  EXPECT_FALSE(view_.Busy);
  EXPECT_EQ(view_.Captions[Control::Window], "Korvane by Quenlow");
  EXPECT_EQ(view_.Focused, Control::Run);
  EXPECT_EQ(view_.Log.back(), RecordingView::FocusOf(Control::Run));
  EXPECT_TRUE(Logged("still"));
  EXPECT_TRUE(view_.Errors.empty());
}

struct StopCase {
  const char* Name;
  Call HeldAt;
  int File;
  int FilesDone;  // the files the stopped run finished
};

class StopTest : public WindowRunTest, public testing::WithParamInterface<StopCase> {};

// Escape and Yes: the files finished stay whole in Output, the pane ends with the stopped line.
TEST_P(StopTest, EscapeAndYesStopAtTheNextFileBoundary) {
  HeldEngine engine(GetParam().HeldAt, GetParam().File);
  WindowBehaviour& window = Start(engine);
  view_.Answer = true;
  window.RunClicked();
  ASSERT_TRUE(engine.WaitUntilHeld());
  window.EscapePressed();
  EXPECT_TRUE(Logged("ask Stop the run? The files already written stay in Output. [&Yes|&No]"));
  view_.PumpRun(window);

  const int done = GetParam().FilesDone;
  Lines expected = FirstFilesLines(done);
  expected.insert(expected.end(), {"P|", "P|---", "P|",
                                   "B|The run was stopped after " + std::to_string(done) +
                                       " of 3 files."});
  EXPECT_EQ(view_.PaneLines.Lines(), expected);
  EXPECT_EQ(workspace_.Output(), FirstFilesOutput(done));  // whole files, nothing half-written
  EXPECT_FALSE(Logged("close"));
  EXPECT_TRUE(view_.Disabled.empty());
  EXPECT_TRUE(view_.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Points, StopTest,
                         testing::Values(StopCase{"BeforeTheFirstFile", Call::RunStarted, 0, 0},
                                         StopCase{"BetweenFiles", Call::FileFinished, 2, 2},
                                         StopCase{"AtTheLastFile", Call::FileStarted, 3, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The run waits at its next boundary between files while the question is open, so Yes stops
// it there, however long the user took to answer.
TEST_F(WindowRunTest, TheRunWaitsForTheAnswer) {
  HeldEngine engine(Call::FileFinished, 1);
  WindowBehaviour& window = Start(engine);
  view_.Answer = true;
  view_.WhileAsking = [&engine] {
    engine.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time to run to the end
  };
  window.RunClicked();
  ASSERT_TRUE(engine.WaitUntilHeld());
  window.EscapePressed();
  view_.PumpRun(window);
  // File 2 was under way when the question came: it is finished, and no other.
  EXPECT_EQ(view_.PaneLines.Lines().back(), "B|The run was stopped after 2 of 3 files.");
  EXPECT_EQ(workspace_.Output(), FirstFilesOutput(2));
}

TEST_F(WindowRunTest, EscapeAnsweredNoLetsTheRunFinish) {
  HeldEngine engine(Call::FileFinished, 1);
  WindowBehaviour& window = Start(engine);
  window.RunClicked();
  ASSERT_TRUE(engine.WaitUntilHeld());
  window.EscapePressed();
  engine.Release();
  view_.PumpRun(window);
  EXPECT_EQ(view_.PaneLines.Lines(), blockingLines_);
  EXPECT_EQ(workspace_.Output(), blockingOutput_);
}

TEST_F(WindowRunTest, CloseAnsweredYesClosesOnceTheRunHasStopped) {
  HeldEngine engine(Call::FileFinished, 1);
  WindowBehaviour& window = Start(engine);
  view_.Answer = true;
  window.RunClicked();
  ASSERT_TRUE(engine.WaitUntilHeld());
  EXPECT_FALSE(window.CloseRequested());  // not yet: the run finishes its file first
  EXPECT_FALSE(window.CloseRequested());  // a second close asks nothing more
  view_.PumpRun(window);
  EXPECT_EQ(std::count_if(view_.Log.begin(), view_.Log.end(),
                          [](const std::string& entry) { return entry.starts_with("ask "); }),
            1);
  EXPECT_EQ(view_.Log.back(), "close");
  EXPECT_EQ(view_.PaneLines.Lines().back(), "B|The run was stopped after 1 of 3 files.");
  EXPECT_EQ(workspace_.Output(), FirstFilesOutput(1));
  EXPECT_TRUE(window.CloseRequested());  // the close CloseWindow makes
}

TEST_F(WindowRunTest, CloseAnsweredNoKeepsTheWindowAndTheRun) {
  HeldEngine engine(Call::FileFinished, 1);
  WindowBehaviour& window = Start(engine);
  window.RunClicked();
  ASSERT_TRUE(engine.WaitUntilHeld());
  EXPECT_FALSE(window.CloseRequested());
  engine.Release();
  view_.PumpRun(window);
  EXPECT_FALSE(Logged("close"));
  EXPECT_EQ(view_.PaneLines.Lines(), blockingLines_);
}

TEST_F(WindowRunTest, TheQuestionSpeaksTheWindowsLanguage) {
  workspace_.Write("Settings.txt", "lang=RU\r\ndetails=-1\r\n");
  HeldEngine engine(Call::FileFinished, 1);
  WindowBehaviour& window = Start(engine);
  window.RunClicked();
  ASSERT_TRUE(engine.WaitUntilHeld());
  window.EscapePressed();
  EXPECT_TRUE(Logged(
      "ask Остановить запуск? Уже записанные файлы останутся в Output. [&Да|&Нет]"));
  engine.Release();
  view_.PumpRun(window);
}

// A failure half-way shows its box after the lines written so far, and gives the window back
// with the focus where it was.
TEST_F(WindowRunTest, AnErrorHalfWayShowsItsBoxAndGivesTheWindowBack) {
  HeldEngine engine(Call::FileFinished, 2, "Cannot write file \"Output/b.txt\". No space left");
  WindowBehaviour& window = Start(engine);
  view_.Focus(Control::DetailsBox);
  window.RunClicked();
  view_.PumpRun(window);
  EXPECT_EQ(view_.Errors, Lines{"Cannot write file \"Output/b.txt\". No space left."});
  EXPECT_EQ(view_.Log[view_.Log.size() - 2], "flush");  // the pane is brought up before the box
  EXPECT_EQ(view_.PaneLines.Lines(), FirstFilesLines(2));
  EXPECT_TRUE(view_.Disabled.empty());
  EXPECT_EQ(view_.Focused, Control::DetailsBox);
  window.RunClicked();  // usable again: the next run goes through
  view_.PumpRun(window);
  EXPECT_EQ(view_.Errors.size(), 2u);
}

// A window that goes away during a run stops it and waits for it: nothing hangs, nothing is left
// half-written.
TEST_F(WindowRunTest, AWindowThatGoesAwayStopsItsRun) {
  HeldEngine engine(Call::FileFinished, 1);
  Start(engine).RunClicked();
  ASSERT_TRUE(engine.WaitUntilHeld());
  behaviour_.reset();
  EXPECT_EQ(workspace_.Output(), FirstFilesOutput(1));
}

}  // namespace
}  // namespace korvane

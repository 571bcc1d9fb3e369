// The window's place at start and the pane's size, on screens of every size.
#include "window/window_fit.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr FrameMargins kFrame{8, 31, 8, 8};

struct FitCase {
  const char* Name;
  int Width;
  int Height;
  ScreenRect Available;
  ScreenRect Expected;  // the client area
};

class FitWindowTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, ClientAreaAndFrameStayInTheFreeArea) {
  const FitCase& c = GetParam();
  const ScreenRect client = FitWindow(c.Width, c.Height, kFrame, c.Available);
  EXPECT_EQ(client, c.Expected);
  // The frame, title bar included, lies wholly in the free area whenever that can hold it.
  EXPECT_GE(client.Left - kFrame.Left, c.Available.Left);
  EXPECT_GE(client.Top - kFrame.Top, c.Available.Top);
  EXPECT_LE(client.Left + client.Width + kFrame.Right, c.Available.Left + c.Available.Width);
  EXPECT_LE(client.Top + client.Height + kFrame.Bottom, c.Available.Top + c.Available.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitWindowTest,
    testing::Values(
        // The designed size, centred, where there is room.
        FitCase{"Roomy", 507, 417, {0, 0, 1920, 1040}, {706, 323, 507, 417}},
        // 200 % on 1366 x 768 with a task bar at the bottom: the window would be 1014 x 834.
        FitCase{"DoubleScaleOnASmallScreen", 1014, 834, {0, 0, 1366, 728}, {176, 31, 1014, 689}},
        // A second monitor left of the primary and a task bar at its top.
        FitCase{"MonitorAtNegativeCoordinates", 1014, 834, {-1280, 40, 1280, 984},
                {-1147, 126, 1014, 834}},
        // Too narrow and too low in both directions.
        FitCase{"SmallerThanTheWindowBothWays", 1014, 834, {0, 0, 800, 600}, {8, 31, 784, 561}}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.Name; });

TEST(FitPaneTest, KeepsTheDesignedSizeWhileThereIsRoom) {
  const ScreenRect designed{8, 27, 491, 335};
  EXPECT_EQ(FitPane(designed, 507, 417, 49, 6), designed);
  EXPECT_EQ(FitPane(designed, 1200, 900, 49, 6), designed);
}

TEST(FitPaneTest, EndsAboveThePanelInASmallerWindow) {
  const ScreenRect pane = FitPane({8, 27, 491, 335}, 400, 300, 49, 6);
  EXPECT_EQ(pane, (ScreenRect{8, 27, 384, 218}));
  EXPECT_LE(pane.Top + pane.Height, 300 - 49);
  // A window too small for any pane leaves it empty rather than negative.
  EXPECT_EQ(FitPane({8, 27, 491, 335}, 10, 40, 49, 6), (ScreenRect{8, 27, 0, 0}));
}

TEST(FitUnderPaneTest, StaysWithinThePane) {
  const ScreenRect list{8, 27, 433, 290};
  struct Case {
    const char* name;
    ScreenRect pane;
    ScreenRect list;
  };
  const Case cases[] = {
      {"designed pane", {8, 27, 491, 335}, list},
      {"larger pane", {8, 27, 900, 700}, list},
      {"lower only", {8, 27, 491, 200}, {8, 27, 433, 200}},
      {"narrower only", {8, 27, 300, 335}, {8, 27, 300, 290}},
      {"both", {8, 27, 384, 218}, {8, 27, 384, 218}},
      {"no pane at all", {8, 27, 0, 0}, {8, 27, 0, 0}},
      {"list placed inside the pane", {0, 0, 100, 100}, {8, 27, 92, 73}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitUnderPane(list, c.pane), c.list);
  }
}

}  // namespace
}  // namespace korvane

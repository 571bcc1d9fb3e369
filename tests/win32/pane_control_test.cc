// The pane's view while lines keep coming: it follows them only while the caret is at the end and
// in view, and stays where the user scrolled or put the caret otherwise.
#include "tests/win32/pane_host.h"
#include "win32/pane_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvane {
namespace {

constexpr int kLinesPerBatch = 400;  // far more than a pane of 300 pixels shows

class PaneControlTest : public ::testing::Test {
 public:
  void AddBatch() {
    for (int line = 0; line < kLinesPerBatch; ++line) {
      pane_->AddLine("line " + std::to_string(line));
    }
    pane_->Flush();
  }
  SCROLLINFO Vertical() const {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(pane_->Handle(), SB_VERT, &info);
    return info;
  }
  int TopLine() const { return Vertical().nPos; }
  // The top line that shows the empty line after the last one.
  int LastTopLine() const {
    const SCROLLINFO info = Vertical();
    return info.nMax - static_cast<int>(info.nPage) + 1;
  }
  void Key(WPARAM key) { SendMessageW(pane_->Handle(), WM_KEYDOWN, key, 0); }
  void Scroll(WORD request) { SendMessageW(pane_->Handle(), WM_VSCROLL, request, 0); }
  void Click(int x, int y, WPARAM keys) {
    SendMessageW(pane_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    SendMessageW(pane_->Handle(), WM_LBUTTONUP, keys, MAKELPARAM(x, y));
  }

 protected:
  test::PaneHost host_;
  std::unique_ptr<PaneControl>& pane_ = host_.pane;

 private:
};

TEST_F(PaneControlTest, FollowsTheLinesWhileTheCaretIsAtTheEndInView) {
  const TextPosition end{2 * kLinesPerBatch, 0};
  AddBatch();
  EXPECT_EQ(TopLine(), LastTopLine());
  // Scrolled away and back to the end: following again.
  Scroll(SB_PAGEUP);
  Scroll(SB_BOTTOM);
  AddBatch();
  EXPECT_EQ(TopLine(), LastTopLine());
  EXPECT_EQ(pane_->Model().Caret(), end);
}

TEST_F(PaneControlTest, StaysWhereTheUserLeftIt) {
  struct Case {
    const char* what;
    void (*touch)(PaneControlTest&);
  };
  const Case cases[] = {
      // The caret at the end, out of view.
      {"scrolled up", [](PaneControlTest& t) { t.Scroll(SB_PAGEUP); }},
      {"scrolled to the top", [](PaneControlTest& t) { t.Scroll(SB_TOP); }},
      // In view, not at the end.
      {"caret moved up", [](PaneControlTest& t) { t.Key(VK_UP); }},
      // At the end, in view, with a selection from a line above.
      {"text selected",
       [](PaneControlTest& t) {
         t.Click(10, 10, 0);
         t.Click(10, 1000, MK_SHIFT);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pane_->Clear();
    AddBatch();
    c.touch(*this);
    const int top = TopLine();
    AddBatch();
    EXPECT_EQ(TopLine(), top);
    EXPECT_LT(TopLine(), LastTopLine());
  }
}

}  // namespace
}  // namespace korvane

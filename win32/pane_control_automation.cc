// PaneControl's side of UI Automation: what the provider asks of the pane, and the provider's
// life, which ends with the pane's window while clients may still hold it.
#include <algorithm>

#include "win32/automation_core.h"
#include "win32/pane_control.h"

namespace korvane {

IRawElementProviderSimple* PaneControl::AutomationProvider() {
  if (automation_ == nullptr) automation_ = new PaneAutomation(this);
  return automation_;
}

LRESULT PaneControl::AnswerGetObject(WPARAM wParam, LPARAM lParam) {
  const AutomationCore& core = AutomationCore::Get();
  if (static_cast<LONG>(lParam) == automation::kRootObjectId &&
      core.ReturnRawElementProvider != nullptr) {
    return core.ReturnRawElementProvider(window_, wParam, lParam, AutomationProvider());
  }
  return DefWindowProcW(window_, WM_GETOBJECT, wParam, lParam);
}

void PaneControl::Announce(EVENTID event) {
  // No provider: no client has asked for the pane, and a long run costs nothing more.
  if (automation_ != nullptr) automation_->Raise(event);
}

void PaneControl::DisconnectAutomation() {
  if (automation_ == nullptr) return;
  const AutomationCore& core = AutomationCore::Get();
  // The core drops what it handed out for the window; clients' own references then answer that
  // the element is gone.
  if (core.ReturnRawElementProvider != nullptr && window_ != nullptr) {
    core.ReturnRawElementProvider(window_, 0, 0, nullptr);
  }
  automation_->Disconnect();
  automation_->Release();
  automation_ = nullptr;
}

void PaneControl::SelectText(TextPosition anchor, TextPosition caret) {
  Flush();
  model_.Select(anchor, caret);
  AfterSelectionChange();
}

void PaneControl::ShowText(TextPosition position, bool atTop) {
  Flush();
  const std::ptrdiff_t first =
      atTop ? position.Line : position.Line - std::max(1, FullyVisibleLines()) + 1;
  ScrollTo(std::max<std::ptrdiff_t>(first, 0), left_);
}

std::pair<std::ptrdiff_t, std::ptrdiff_t> PaneControl::ShownLines() const {
  return {firstLine_, scroll_.LastDrawnLine(firstLine_, model_.LineCount(), TextArea().bottom)};
}

RECT PaneControl::BoxOf(std::ptrdiff_t line, std::ptrdiff_t from, std::ptrdiff_t to) const {
  const int left = scroll_.Margin() - left_;
  const int top = scroll_.TopOf(line, firstLine_);
  return {left + Width(line, from), top, left + Width(line, to), top + lineHeight_};
}

}  // namespace korvane

// PaneTextRange: a stretch of the results pane's text handed to a UI Automation client, as offsets
// into the text PaneTextOffsets reads. Lines are only appended or all cleared, so offsets stay
// right while a run adds lines; after a clear they are clamped to the text there is.
#pragma once

#include <windows.h>

#include <atomic>

#include "pane/pane_text_offsets.h"
#include "win32/automation_interfaces.h"

namespace korvane {

class AutomatedPane;
class PaneAutomation;

class PaneTextRange final : public automation::ITextRangeProvider {
 public:
  // A new range over `span` of the pane that `owner` speaks for, with one reference.
  static automation::ITextRangeProvider* Make(PaneAutomation* owner, OffsetSpan span);
  PaneTextRange(const PaneTextRange&) = delete;
  PaneTextRange& operator=(const PaneTextRange&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ITextRangeProvider
  HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) override;
  HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) override;
  HRESULT STDMETHODCALLTYPE CompareEndpoints(automation::TextPatternRangeEndpoint endpoint,
                                             ITextRangeProvider* targetRange,
                                             automation::TextPatternRangeEndpoint targetEndpoint,
                                             int* order) override;
  HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(automation::TextUnit unit) override;
  HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value, BOOL backward,
                                          ITextRangeProvider** found) override;
  HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                     ITextRangeProvider** found) override;
  HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override;
  HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) override;
  HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE Move(automation::TextUnit unit, int count, int* moved) override;
  HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(automation::TextPatternRangeEndpoint endpoint,
                                               automation::TextUnit unit, int count,
                                               int* moved) override;
  HRESULT STDMETHODCALLTYPE MoveEndpointByRange(
      automation::TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
      automation::TextPatternRangeEndpoint targetEndpoint) override;
  HRESULT STDMETHODCALLTYPE Select() override;
  HRESULT STDMETHODCALLTYPE AddToSelection() override;
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
  HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override;
  HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override;

 private:
  PaneTextRange(PaneAutomation* owner, OffsetSpan span);
  ~PaneTextRange();

  // The pane, with the range clamped to its text; null once the pane is gone.
  AutomatedPane* Connected();
  // Our own range over the same pane behind `range`, or null for anyone else's.
  PaneTextRange* Ours(ITextRangeProvider* range) const;
  std::ptrdiff_t& Endpoint(automation::TextPatternRangeEndpoint endpoint);
  // After one end moved: the other follows it rather than cross it.
  void KeepOrder(automation::TextPatternRangeEndpoint moved);

  std::atomic<ULONG> references_{1};
  PaneAutomation* owner_;  // holds a reference
  OffsetSpan span_;
};

}  // namespace korvane

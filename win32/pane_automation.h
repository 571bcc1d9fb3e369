// PaneAutomation: the results pane as UI Automation clients, screen readers above all, see it: a
// read-only document whose text is the report (the Text pattern, with its lines, words, caret,
// selection and bold lines) and whose value is the same text (the Value pattern). The text is the
// one PaneTextOffsets gives every view, so the Qt pane's readers hear the same.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <utility>

#include "pane/pane_model.h"
#include "win32/automation_interfaces.h"

namespace korvane {

// What the provider needs of the pane it speaks for. Called on the pane's own thread.
class AutomatedPane {
 public:
  virtual const PaneModel& Model() const = 0;
  virtual HWND Handle() const = 0;
  // Selects from `anchor` to `caret` and brings the caret into view, as the keys do.
  virtual void SelectText(TextPosition anchor, TextPosition caret) = 0;
  // Scrolls `position` into view, at the top of the view or at the bottom.
  virtual void ShowText(TextPosition position, bool atTop) = 0;
  // The first and the last line in view, wholly or in part.
  virtual std::pair<std::ptrdiff_t, std::ptrdiff_t> ShownLines() const = 0;
  // Where the characters [from, to) of `line` are drawn, in client coordinates.
  virtual RECT BoxOf(std::ptrdiff_t line, std::ptrdiff_t from, std::ptrdiff_t to) const = 0;
  // The place a click at `point` (client coordinates) puts the caret at.
  virtual TextPosition PositionAt(POINT point) const = 0;

 protected:
  ~AutomatedPane() = default;
};

// A COM object with its own reference count: clients may hold it, and the text ranges it gave,
// after the pane is gone. The pane then disconnects it, and every call answers
// UIA_E_ELEMENTNOTAVAILABLE instead of touching the pane.
class PaneAutomation final : public IRawElementProviderSimple,
                             public automation::ITextProvider,
                             public automation::IValueProvider {
 public:
  // With one reference, the caller's.
  explicit PaneAutomation(AutomatedPane* pane) : pane_(pane) {}
  PaneAutomation(const PaneAutomation&) = delete;
  PaneAutomation& operator=(const PaneAutomation&) = delete;

  // The pane, or null once it is gone.
  AutomatedPane* Pane() const { return pane_; }
  void Disconnect() { pane_ = nullptr; }
  // Tells the clients, if any listen: nothing is done, nor any text built, for nobody.
  void Raise(EVENTID event);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

  // ITextProvider
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override;
  HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override;
  HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child,
                                           automation::ITextRangeProvider** range) override;
  HRESULT STDMETHODCALLTYPE RangeFromPoint(automation::UiaPoint point,
                                           automation::ITextRangeProvider** range) override;
  HRESULT STDMETHODCALLTYPE get_DocumentRange(automation::ITextRangeProvider** range) override;
  HRESULT STDMETHODCALLTYPE
  get_SupportedTextSelection(automation::SupportedTextSelection* selection) override;

  // IValueProvider
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;

 private:
  ~PaneAutomation() = default;

  std::atomic<ULONG> references_{1};
  AutomatedPane* pane_;
};

}  // namespace korvane

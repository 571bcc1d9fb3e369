/*
 * Answers UI Automation's questions about the pane with objects and values built afresh from its
 * model. Calls that read the pane check the out pointer, clear the result and check that pane_ is
 * still there before they touch it. PaneTextOffsets turns line and column positions into the flat
 * offsets PaneTextRange works with. Raise goes the other way and tells clients that something has
 * changed.
 */
#include "win32/pane_automation.h"

#include <string>

#include "pane/pane_text_offsets.h"
#include "win32/automation_core.h"
#include "win32/pane_text_range.h"

namespace korvane {
namespace {

using automation::ITextRangeProvider;

// The length is passed along, so a null character inside the text does not end the string. The
// cast works because wchar_t has 16 bits on Windows. The result is null when memory runs out; the
// receiver frees it with SysFreeString.
BSTR NewString(std::u16string_view text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                           static_cast<UINT>(text.size()));
}

void SetBool(VARIANT* value, bool flag) {
  value->vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the flag cannot be stored as it is.
  value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

// A one-element array of `range`, taking over the caller's reference.
HRESULT RangeArray(ITextRangeProvider* range, SAFEARRAY** ranges) {
  *ranges = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
  HRESULT result = E_OUTOFMEMORY;
  if (*ranges != nullptr) {
    LONG index = 0;
    // The array takes a reference of its own here, so the Release below gives up only the
    // caller's. When no array could be made, that same Release keeps the range from leaking.
    result = SafeArrayPutElement(*ranges, &index, static_cast<IUnknown*>(range));
  }
  range->Release();
  return result;
}

}  // namespace

void PaneAutomation::Raise(EVENTID event) {
  const AutomationCore& core = AutomationCore::Get();
  if (pane_ == nullptr || core.RaiseAutomationEvent == nullptr ||
      core.ClientsAreListening == nullptr || !core.ClientsAreListening())
    return;
  core.RaiseAutomationEvent(this, event);
}

// Each interface is a separate base subobject, so each cast gives the pointer with the right
// method table. IUnknown goes through IRawElementProviderSimple every time, because COM tells
// objects apart by that pointer and it must not vary.
HRESULT PaneAutomation::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  if (id == __uuidof(IUnknown) || id == __uuidof(IRawElementProviderSimple)) {
    *object = static_cast<IRawElementProviderSimple*>(this);
  } else if (id == automation::kTextProviderId) {
    *object = static_cast<automation::ITextProvider*>(this);
  } else if (id == automation::kValueProviderId) {
    *object = static_cast<automation::IValueProvider*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG PaneAutomation::AddRef() { return ++references_; }

ULONG PaneAutomation::Release() {
  // Kept in a local because the object, references_ included, is gone after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT PaneAutomation::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // The window's thread is a single-threaded apartment: with COM's rules the calls come there,
  // where the pane lives.
  *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                          ProviderOptions_UseComThreading);
  return S_OK;
}

HRESULT PaneAutomation::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  if (pattern == UIA_TextPatternId) {
    *provider = static_cast<automation::ITextProvider*>(this);
  } else if (pattern == UIA_ValuePatternId) {
    *provider = static_cast<automation::IValueProvider*>(this);
  } else {
    // A pattern the pane lacks is no error: success with a null provider says so.
    return S_OK;
  }
  (*provider)->AddRef();
  return S_OK;
}

HRESULT PaneAutomation::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  // Starts the value as VT_EMPTY, which is what a property not handled below returns.
  VariantInit(value);
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  switch (property) {
    case UIA_ControlTypePropertyId:
      value->vt = VT_I4;
      value->lVal = automation::kDocumentControlType;
      break;
    case UIA_NamePropertyId: {
      // The pane's window text: the name its owner gives it, if any.
      const HWND window = pane_->Handle();
      // One unit more than the name, for the null that GetWindowTextW writes. For a name of 6
      // units the buffer has 7, the call returns 6, and the resize drops the spare one.
      std::u16string name(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
      name.resize(static_cast<std::size_t>(GetWindowTextW(
          window, reinterpret_cast<wchar_t*>(name.data()), static_cast<int>(name.size()))));
      value->vt = VT_BSTR;
      value->bstrVal = NewString(name);
      break;
    }
    case UIA_IsKeyboardFocusablePropertyId:
    case UIA_IsTextPatternAvailablePropertyId:
    case UIA_IsValuePatternAvailablePropertyId:
    case UIA_ValueIsReadOnlyPropertyId:
      SetBool(value, true);
      break;
    case UIA_HasKeyboardFocusPropertyId:
      // GetFocus knows only the calling thread's focus, so this depends on the call coming in on
      // the window's thread, as get_ProviderOptions asks.
      SetBool(value, GetFocus() == pane_->Handle());
      break;
    default:
      break;  // left to the window's own provider
  }
  return S_OK;
}

HRESULT PaneAutomation::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  *host = nullptr;
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  const AutomationCore& core = AutomationCore::Get();
  return core.HostProviderFromHwnd != nullptr ? core.HostProviderFromHwnd(pane_->Handle(), host)
                                              : S_OK;
}

HRESULT PaneAutomation::GetSelection(SAFEARRAY** ranges) {
  if (ranges == nullptr) return E_POINTER;
  *ranges = nullptr;
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  // Nothing selected is an empty range at the caret.
  const PaneTextOffsets text(pane_->Model());
  const PaneModel& model = pane_->Model();
  return RangeArray(PaneTextRange::Make(this, {text.OffsetOf(model.SelectionStart()),
                                               text.OffsetOf(model.SelectionEnd())}),
                    ranges);
}

HRESULT PaneAutomation::GetVisibleRanges(SAFEARRAY** ranges) {
  if (ranges == nullptr) return E_POINTER;
  *ranges = nullptr;
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane_->Model());
  const auto [first, last] = pane_->ShownLines();
  return RangeArray(PaneTextRange::Make(this, {text.LineStart(first), text.LineStart(last + 1)}),
                    ranges);
}

HRESULT PaneAutomation::RangeFromChild(IRawElementProviderSimple*, ITextRangeProvider** range) {
  if (range == nullptr) return E_POINTER;
  *range = nullptr;
  // The pane has no child elements that could be asked about.
  return pane_ == nullptr ? automation::kElementNotAvailable : E_INVALIDARG;
}

HRESULT PaneAutomation::RangeFromPoint(automation::UiaPoint point, ITextRangeProvider** range) {
  if (range == nullptr) return E_POINTER;
  *range = nullptr;
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  // The point comes in screen coordinates as doubles; fractions of a pixel are cut off before the
  // conversion to the client coordinates PositionAt expects.
  POINT client{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
  ScreenToClient(pane_->Handle(), &client);
  const std::ptrdiff_t offset = PaneTextOffsets(pane_->Model()).OffsetOf(pane_->PositionAt(client));
  *range = PaneTextRange::Make(this, {offset, offset});
  return S_OK;
}

HRESULT PaneAutomation::get_DocumentRange(ITextRangeProvider** range) {
  if (range == nullptr) return E_POINTER;
  *range = nullptr;
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  *range = PaneTextRange::Make(this, {0, PaneTextOffsets(pane_->Model()).Length()});
  return S_OK;
}

HRESULT PaneAutomation::get_SupportedTextSelection(automation::SupportedTextSelection* selection) {
  if (selection == nullptr) return E_POINTER;
  *selection = automation::SupportedTextSelection_Single;
  return pane_ == nullptr ? automation::kElementNotAvailable : S_OK;
}

HRESULT PaneAutomation::SetValue(LPCWSTR) {
  return pane_ == nullptr ? automation::kElementNotAvailable : automation::kElementNotEnabled;
}

HRESULT PaneAutomation::get_Value(BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  if (pane_ == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane_->Model());
  *value = NewString(text.Text({0, text.Length()}));
  // An empty report gives a string of length zero, not null, so null here means that memory ran
  // out.
  return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT PaneAutomation::get_IsReadOnly(BOOL* readOnly) {
  if (readOnly == nullptr) return E_POINTER;
  *readOnly = TRUE;
  return pane_ == nullptr ? automation::kElementNotAvailable : S_OK;
}

}  // namespace korvane

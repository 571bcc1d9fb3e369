/*
 * Serves a stretch of the pane's text to a UI Automation client as two offsets, span_. Calls that
 * need the text go through Connected first, which gets the pane from the owner and clamps span_ to
 * the text of the moment; a PaneTextOffsets over the pane's model then turns offsets into units,
 * positions and characters. Stretches that are found or cloned come back as new ranges, while
 * selecting and scrolling are passed on to the pane. A range holds a reference to its owner, not
 * to the pane, so it may outlive the window and then answers kElementNotAvailable.
 */
#include "win32/pane_text_range.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "win32/automation_core.h"
#include "win32/pane_automation.h"

namespace korvane {
namespace {

using automation::ITextRangeProvider;
using automation::TextPatternRangeEndpoint;

// Asked of a range to tell whether it is one of ours; never given to anyone else.
// {6B0D7C62-3E61-4F0A-9C3B-2F1D6A4E8B57}
constexpr IID kPaneTextRangeId = {
    0x6b0d7c62, 0x3e61, 0x4f0a, {0x9c, 0x3b, 0x2f, 0x1d, 0x6a, 0x4e, 0x8b, 0x57}};

TextUnit PaneUnit(automation::TextUnit unit) {
  switch (unit) {
    case automation::TextUnit_Character:
      return TextUnit::Character;
    case automation::TextUnit_Format:
      return TextUnit::Format;
    case automation::TextUnit_Word:
      return TextUnit::Word;
    case automation::TextUnit_Line:
    case automation::TextUnit_Paragraph:  // every line is a paragraph of its own
      return TextUnit::Line;
    default:
      return TextUnit::Document;  // the pane has no pages: the next larger unit
  }
}

// One of the values the core reserves for "not supported" and "mixed", or nothing without it.
HRESULT ReservedValue(HRESULT(WINAPI* reserved)(IUnknown**), VARIANT* value) {
  // Callers have run VariantInit on `value`, so without the core's function the client gets
  // VT_EMPTY and success.
  if (reserved == nullptr) return S_OK;
  IUnknown* object = nullptr;
  const HRESULT result = reserved(&object);
  if (SUCCEEDED(result)) {
    // The VARIANT takes over the reference that `reserved` returned, so there is no Release here.
    value->vt = VT_UNKNOWN;
    value->punkVal = object;
  }
  return result;
}

// CharUpperBuffW works in place, one unit for one, so the length stays the same and a place found
// in the result is also the place in the original text. FindText relies on that.
std::wstring UpperCase(std::wstring text) {
  CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

ITextRangeProvider* PaneTextRange::Make(PaneAutomation* owner, OffsetSpan span) {
  return new PaneTextRange(owner, span);
}

// Keeps the provider alive for as long as the range is, even after the pane has released its own
// reference.
PaneTextRange::PaneTextRange(PaneAutomation* owner, OffsetSpan span) : owner_(owner), span_(span) {
  owner_->AddRef();
}

PaneTextRange::~PaneTextRange() { owner_->Release(); }

// A foreign implementation does not know the private id and fails the query, so the cast below is
// reached only with a pointer that our own QueryInterface stored.
PaneTextRange* PaneTextRange::Ours(ITextRangeProvider* range) const {
  void* ours = nullptr;
  if (range == nullptr || FAILED(range->QueryInterface(kPaneTextRangeId, &ours))) return nullptr;
  range->Release();  // the caller's reference keeps it
  PaneTextRange* const other = static_cast<PaneTextRange*>(ours);
  // Offsets mean something only within one pane's text, so a range of another owner counts as
  // foreign.
  return other->owner_ == owner_ ? other : nullptr;
}

// Returns a reference into span_, so that callers can move the endpoint through it.
std::ptrdiff_t& PaneTextRange::Endpoint(TextPatternRangeEndpoint endpoint) {
  return endpoint == automation::TextPatternRangeEndpoint_Start ? span_.Begin : span_.End;
}

// With the span 3 to 8, a start moved to 12 gives 12 to 12, and an end moved to 1 gives 1 to 1:
// the range becomes empty at the end that moved.
void PaneTextRange::KeepOrder(TextPatternRangeEndpoint moved) {
  if (span_.Begin <= span_.End) return;
  if (moved == automation::TextPatternRangeEndpoint_Start) {
    span_.End = span_.Begin;
  } else {
    span_.Begin = span_.End;
  }
}

AutomatedPane* PaneTextRange::Connected() {
  AutomatedPane* const pane = owner_->Pane();
  if (pane != nullptr) {
    const PaneTextOffsets text(pane->Model());
    // The clamped span is stored, so a range cut short by a clear does not grow back when new
    // lines arrive.
    span_ = {text.Clamped(span_.Begin), text.Clamped(span_.End)};
  }
  return pane;
}

HRESULT PaneTextRange::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  // For the private id the pointer stored is a PaneTextRange*, the very type Ours casts back to;
  // the two must change together.
  if (id == __uuidof(IUnknown) || id == automation::kTextRangeProviderId) {
    *object = static_cast<ITextRangeProvider*>(this);
  } else if (id == kPaneTextRangeId) {
    *object = this;
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG PaneTextRange::AddRef() { return ++references_; }

ULONG PaneTextRange::Release() {
  // The count is kept in a local because references_ is gone once the object has deleted itself.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT PaneTextRange::Clone(ITextRangeProvider** clone) {
  if (clone == nullptr) return E_POINTER;
  *clone = nullptr;
  if (Connected() == nullptr) return automation::kElementNotAvailable;
  *clone = Make(owner_, span_);
  return S_OK;
}

HRESULT PaneTextRange::Compare(ITextRangeProvider* range, BOOL* same) {
  if (same == nullptr) return E_POINTER;
  *same = FALSE;
  if (Connected() == nullptr) return automation::kElementNotAvailable;
  PaneTextRange* other = Ours(range);
  if (other == nullptr) return E_INVALIDARG;
  // The result can be ignored: both ranges share an owner, whose pane was found just above.
  other->Connected();  // clamped to the same text
  *same = other->span_ == span_;
  return S_OK;
}

HRESULT PaneTextRange::CompareEndpoints(TextPatternRangeEndpoint endpoint,
                                        ITextRangeProvider* targetRange,
                                        TextPatternRangeEndpoint targetEndpoint, int* order) {
  if (order == nullptr) return E_POINTER;
  *order = 0;
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  PaneTextRange* other = Ours(targetRange);
  if (other == nullptr) return E_INVALIDARG;
  const std::ptrdiff_t mine = Endpoint(endpoint);
  // Clamps only the value being compared, so the other range's own span stays as it was.
  const std::ptrdiff_t theirs = text.Clamped(other->Endpoint(targetEndpoint));
  *order = mine < theirs ? -1 : mine > theirs ? 1 : 0;
  return S_OK;
}

HRESULT PaneTextRange::ExpandToEnclosingUnit(automation::TextUnit unit) {
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  // Only the start counts; the old end is dropped. A range from 5 to 90 expanded by line becomes
  // the one line that holds offset 5.
  span_ = text.Enclosing(span_.Begin, PaneUnit(unit));
  return S_OK;
}

HRESULT PaneTextRange::FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value, BOOL backward,
                                     ITextRangeProvider** found) {
  if (found == nullptr) return E_POINTER;
  *found = nullptr;
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  VARIANT wanted;
  VariantInit(&wanted);
  // An empty range holds no text that could carry an attribute, so nothing is found, which is a
  // success with a null range.
  if (span_.Begin >= span_.End) return S_OK;
  if (attribute == automation::kIsReadOnlyAttribute) {
    // All of the text is read-only.
    if (SUCCEEDED(VariantChangeType(&wanted, &value, 0, VT_BOOL)) &&
        wanted.boolVal != VARIANT_FALSE) {
      *found = Make(owner_, span_);
    }
    return S_OK;
  }
  // Lines are either bold or plain, so any weight other than these two, or a value that is no
  // number, matches nothing.
  if (attribute != automation::kFontWeightAttribute ||
      FAILED(VariantChangeType(&wanted, &value, 0, VT_I4)) ||
      (wanted.lVal != FW_BOLD && wanted.lVal != FW_NORMAL)) {
    return S_OK;
  }
  // The runs of lines of one weight inside the range, the first or the last of the wanted one.
  std::optional<OffsetSpan> match;
  // Take a range from 5 to 25 over plain text up to 10, bold up to 20 and plain after: the runs
  // are 5 to 10, 10 to 20 and 20 to 25. A search for normal weight finds the first going forward
  // and the last going backward.
  for (std::ptrdiff_t at = span_.Begin; at < span_.End;) {
    OffsetSpan run = text.Enclosing(at, TextUnit::Format);
    // Enclosing may reach beyond the range on both sides; the result must lie within it.
    run = {std::max(run.Begin, span_.Begin), std::min(run.End, span_.End)};
    if (text.BoldOf(run) == (wanted.lVal == FW_BOLD)) {
      match = run;
      // A backward search goes on to the end, each later match replacing the one before.
      if (!backward) break;
    }
    at = run.End;
  }
  if (match) *found = Make(owner_, *match);
  return S_OK;
}

HRESULT PaneTextRange::FindText(BSTR sought, BOOL backward, BOOL ignoreCase,
                                ITextRangeProvider** found) {
  if (found == nullptr) return E_POINTER;
  *found = nullptr;
  // SysStringLen gives 0 for a null string too, so null and empty are both turned away here.
  if (SysStringLen(sought) == 0) return E_INVALIDARG;
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  const std::u16string within = text.Text(span_);
  std::wstring haystack(within.begin(), within.end());
  std::wstring needle(sought, SysStringLen(sought));
  // Both sides are folded the same way, or a lower-case needle would never match.
  if (ignoreCase) {
    haystack = UpperCase(std::move(haystack));
    needle = UpperCase(std::move(needle));
  }
  const std::size_t at = backward ? haystack.rfind(needle) : haystack.find(needle);
  if (at == std::wstring::npos) return S_OK;
  // The match is counted from the start of the range: found at 7 in a range that begins at 100, a
  // needle of 3 units gives 107 to 110.
  const std::ptrdiff_t begin = span_.Begin + static_cast<std::ptrdiff_t>(at);
  *found = Make(owner_, {begin, begin + static_cast<std::ptrdiff_t>(needle.size())});
  return S_OK;
}

HRESULT PaneTextRange::GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  const AutomationCore& core = AutomationCore::Get();
  if (attribute == automation::kFontWeightAttribute) {
    const std::optional<bool> bold = text.BoldOf(span_);
    // No single answer means that the range holds both bold and plain lines.
    if (!bold) return ReservedValue(core.GetReservedMixedAttributeValue, value);
    value->vt = VT_I4;
    value->lVal = *bold ? FW_BOLD : FW_NORMAL;
    return S_OK;
  }
  if (attribute == automation::kIsReadOnlyAttribute) {
    value->vt = VT_BOOL;
    value->boolVal = VARIANT_TRUE;
    return S_OK;
  }
  return ReservedValue(core.GetReservedNotSupportedValue, value);
}

HRESULT PaneTextRange::GetBoundingRectangles(SAFEARRAY** rectangles) {
  if (rectangles == nullptr) return E_POINTER;
  *rectangles = nullptr;
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  // Left, top, width and height on the screen of each line of the range in view.
  const TextPosition from = text.PositionOf(span_.Begin);
  const TextPosition to = text.PositionOf(span_.End);
  const auto [firstShown, lastShown] = pane->ShownLines();
  // Stays empty when the range is out of view; the client then gets an array of no elements, not
  // null.
  std::vector<double> boxes;
  for (std::ptrdiff_t line = std::max(from.Line, firstShown); line <= std::min(to.Line, lastShown);
       ++line) {
    // A range that ends at the start of a line takes nothing of it.
    if (line == to.Line && to.Column == 0 && line != from.Line) break;
    // The first line starts at the range's column and the last ends at its column; lines between
    // are taken whole.
    const std::ptrdiff_t begin = line == from.Line ? from.Column : 0;
    const std::ptrdiff_t end = line == to.Line ? to.Column : pane->Model().LineLength(line);
    RECT box = pane->BoxOf(line, begin, end);
    // A RECT is mapped as two points, its corners, from the pane's client area to the screen.
    MapWindowPoints(pane->Handle(), nullptr, reinterpret_cast<POINT*>(&box), 2);
    boxes.insert(boxes.end(), {static_cast<double>(box.left), static_cast<double>(box.top),
                               static_cast<double>(box.right - box.left),
                               static_cast<double>(box.bottom - box.top)});
  }
  *rectangles = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(boxes.size()));
  if (*rectangles == nullptr) return E_OUTOFMEMORY;
  for (LONG index = 0; index < static_cast<LONG>(boxes.size()); ++index) {
    SafeArrayPutElement(*rectangles, &index, &boxes[static_cast<std::size_t>(index)]);
  }
  return S_OK;
}

HRESULT PaneTextRange::GetEnclosingElement(IRawElementProviderSimple** element) {
  if (element == nullptr) return E_POINTER;
  *element = nullptr;
  if (Connected() == nullptr) return automation::kElementNotAvailable;
  *element = owner_;
  // The caller receives a reference of its own, apart from the one this range holds.
  owner_->AddRef();
  return S_OK;
}

HRESULT PaneTextRange::GetText(int maxLength, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  // The whole range is copied before it is cut to maxLength, so a small limit does not make a
  // large range cheap.
  std::u16string chars = text.Text(span_);
  // -1 asks for all of it.
  if (maxLength >= 0 && chars.size() > static_cast<std::size_t>(maxLength)) chars.resize(maxLength);
  *result = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(chars.data()),
                              static_cast<UINT>(chars.size()));
  return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT PaneTextRange::Move(automation::TextUnit unit, int count, int* moved) {
  if (moved == nullptr) return E_POINTER;
  *moved = 0;
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  *moved = static_cast<int>(text.MoveRange(span_, PaneUnit(unit), count));
  return S_OK;
}

HRESULT PaneTextRange::MoveEndpointByUnit(TextPatternRangeEndpoint endpoint,
                                          automation::TextUnit unit, int count, int* moved) {
  if (moved == nullptr) return E_POINTER;
  *moved = 0;
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  *moved = static_cast<int>(text.Move(Endpoint(endpoint), PaneUnit(unit), count));
  // An end that passed the other takes it along, so Begin never stays greater than End.
  KeepOrder(endpoint);
  return S_OK;
}

HRESULT PaneTextRange::MoveEndpointByRange(TextPatternRangeEndpoint endpoint,
                                           ITextRangeProvider* targetRange,
                                           TextPatternRangeEndpoint targetEndpoint) {
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  PaneTextRange* other = Ours(targetRange);
  if (other == nullptr) return E_INVALIDARG;
  // The target may be this very range: moving its end to its own start empties it.
  Endpoint(endpoint) = text.Clamped(other->Endpoint(targetEndpoint));
  KeepOrder(endpoint);
  return S_OK;
}

HRESULT PaneTextRange::Select() {
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  // The start becomes the anchor and the end the caret; an empty range just places the caret.
  pane->SelectText(text.PositionOf(span_.Begin), text.PositionOf(span_.End));
  return S_OK;
}

// The pane has one selection only.
HRESULT PaneTextRange::AddToSelection() { return automation::kInvalidOperation; }
HRESULT PaneTextRange::RemoveFromSelection() { return automation::kInvalidOperation; }

HRESULT PaneTextRange::ScrollIntoView(BOOL alignToTop) {
  AutomatedPane* const pane = Connected();
  if (pane == nullptr) return automation::kElementNotAvailable;
  const PaneTextOffsets text(pane->Model());
  pane->ShowText(text.PositionOf(alignToTop ? span_.Begin : span_.End), alignToTop != FALSE);
  return S_OK;
}

HRESULT PaneTextRange::GetChildren(SAFEARRAY** children) {
  if (children == nullptr) return E_POINTER;
  *children = nullptr;
  if (Connected() == nullptr) return automation::kElementNotAvailable;
  // Text only, no embedded objects.
  *children = SafeArrayCreateVector(VT_UNKNOWN, 0, 0);
  return *children != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace korvane

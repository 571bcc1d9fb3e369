// The pane as a screen reader reads it through UI Automation: asked as a client asks, through the
// provider's interfaces, for the text, the selection made by keys, a line by its number, the bold
// lines and the value; and what a client holding on to it gets after a clear and after the pane
// is gone.
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <memory>
#include <string>
#include <vector>

#include "pane/pane_text_offsets.h"
#include "win32/automation_core.h"
#include "tests/win32/pane_host.h"
#include "win32/pane_control.h"

namespace korvane {
namespace {

using automation::ITextProvider;
using automation::ITextRangeProvider;
using automation::IValueProvider;
using Microsoft::WRL::ComPtr;

// "1. a.txt", "    Файл – 2", and bold "Total: 2 files".
constexpr char16_t kWhole[] = u"1. a.txt\n    Файл – 2\nTotal: 2 files\n";

// Takes ownership of `text` and frees it, so the caller must not touch it again. The length comes
// from the BSTR itself, in UTF-16 units, and is 0 for a null one.
std::u16string FromBstr(BSTR text) {
  std::u16string result(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
  SysFreeString(text);
  return result;
}

// A length of -1 asks for the whole text without a limit.
std::u16string TextOf(ITextRangeProvider* range) {
  BSTR text = nullptr;
  EXPECT_EQ(range->GetText(-1, &text), S_OK);
  return FromBstr(text);
}

// Each test starts with a fresh pane of three lines, the last one bold, and the provider
// interfaces a client would hold. With their line breaks the lines take 9, 13 and 15 UTF-16 units,
// so they start at offsets 0, 9 and 22 and the text is 37 long.
class PaneAutomationTest : public ::testing::Test {
 public:
  PaneAutomationTest() {
    pane_->AddLine("1. a.txt");
    // The pane takes UTF-8 and its readers get UTF-16: these escapes spell "Файл –", two bytes a
    // letter and three for the dash. The line is 18 bytes but 12 UTF-16 units, and the columns
    // expected below count the units.
    pane_->AddLine("    \xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb \xe2\x80\x93 2");
    pane_->SetStyle(TextStyle::Bold);
    pane_->AddLine("Total: 2 files");
    pane_->SetStyle(TextStyle::Plain);
    pane_->Flush();

    // As a client gets there: the provider, then its patterns.
    provider_ = pane_->AutomationProvider();
    ComPtr<IUnknown> pattern;
    // A pattern comes back as a bare IUnknown, so the typed interface has to be asked for
    // separately.
    EXPECT_EQ(provider_->GetPatternProvider(UIA_TextPatternId, pattern.GetAddressOf()), S_OK);
    EXPECT_EQ(pattern->QueryInterface(automation::kTextProviderId,
                                      reinterpret_cast<void**>(text_.GetAddressOf())),
              S_OK);
    // GetAddressOf does not release what the pointer already holds; without the Reset the text
    // pattern's reference would leak when the value pattern overwrites it.
    pattern.Reset();
    EXPECT_EQ(provider_->GetPatternProvider(UIA_ValuePatternId, pattern.GetAddressOf()), S_OK);
    EXPECT_EQ(pattern->QueryInterface(automation::kValueProviderId,
                                      reinterpret_cast<void**>(value_.GetAddressOf())),
              S_OK);
  }

  ComPtr<ITextRangeProvider> Document() {
    ComPtr<ITextRangeProvider> range;
    EXPECT_EQ(text_->get_DocumentRange(range.GetAddressOf()), S_OK);
    return range;
  }
  // Line `line` of the text, found by its number.
  ComPtr<ITextRangeProvider> Line(int line) {
    ComPtr<ITextRangeProvider> range;
    // Moves a clone from the start of the document down `line` lines, then widens it to the full
    // line. A move that runs out of text reports fewer lines than asked, which the check on
    // `moved` catches.
    EXPECT_EQ(Document()->Clone(range.GetAddressOf()), S_OK);
    int moved = -1;
    EXPECT_EQ(range->Move(automation::TextUnit_Line, line, &moved), S_OK);
    EXPECT_EQ(moved, line);
    EXPECT_EQ(range->ExpandToEnclosingUnit(automation::TextUnit_Line), S_OK);
    return range;
  }
  // The only range of `ranges`, which it destroys.
  static ComPtr<ITextRangeProvider> OnlyRange(SAFEARRAY* ranges) {
    EXPECT_EQ(ranges->rgsabound[0].cElements, 1u);
    LONG index = 0;
    ComPtr<IUnknown> first;
    // The element comes with a reference of its own, so `first` stays valid after the array is
    // destroyed and has released its references.
    SafeArrayGetElement(ranges, &index, first.GetAddressOf());
    SafeArrayDestroy(ranges);
    ComPtr<ITextRangeProvider> range;
    EXPECT_EQ(first->QueryInterface(automation::kTextRangeProviderId,
                                    reinterpret_cast<void**>(range.GetAddressOf())),
              S_OK);
    return range;
  }
  // Asks the provider, not the model, so a test sees the selection as a client would.
  std::u16string SelectedText() {
    SAFEARRAY* ranges = nullptr;
    EXPECT_EQ(text_->GetSelection(&ranges), S_OK);
    return TextOf(OnlyRange(ranges).Get());
  }

  // A key pressed on the pane, with Shift or Ctrl held as the pane reads them.
  struct Key {
    WPARAM key;
    bool shift = false;
    bool control = false;
  };
  void Press(const Key& key) {
    BYTE state[256]{};
    // 0x80 is the bit that marks a key as held down. The state belongs to this thread, and
    // SendMessageW returns only after the pane has handled the key, so the pane sees it in time.
    state[VK_SHIFT] = key.shift ? 0x80 : 0;
    state[VK_CONTROL] = key.control ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(pane_->Handle(), WM_KEYDOWN, key.key, 0);
    const BYTE none[256]{};
    // Releases the keys again, or Shift and Ctrl would still be held for whatever reads the
    // keyboard next.
    SetKeyboardState(const_cast<BYTE*>(none));
  }

 protected:
  test::PaneHost host_;
  // A reference to the host's own pointer: resetting it destroys the host's pane. It needs host_
  // declared before it, and that order also means the interfaces below are released before the
  // host goes.
  std::unique_ptr<PaneControl>& pane_ = host_.pane;
  ComPtr<IRawElementProviderSimple> provider_;
  ComPtr<ITextProvider> text_;
  ComPtr<IValueProvider> value_;
};

TEST_F(PaneAutomationTest, IsAReadOnlyDocumentOfTheSameTextAsTheQtPane) {
  // The text every view gives its readers, and the same as written out.
  const PaneTextOffsets offsets(pane_->Model());
  // Taken from the model without the provider, so it is an independent value to hold the
  // provider's answers against.
  const std::u16string shared = offsets.Text({0, offsets.Length()});
  EXPECT_EQ(shared, kWhole);
  EXPECT_EQ(TextOf(Document().Get()), shared);
  // The pane shows all of it, down to the empty line after the last.
  SAFEARRAY* visible = nullptr;
  EXPECT_EQ(text_->GetVisibleRanges(&visible), S_OK);
  EXPECT_EQ(TextOf(OnlyRange(visible).Get()), shared);

  BSTR value = nullptr;
  EXPECT_EQ(value_->get_Value(&value), S_OK);
  EXPECT_EQ(FromBstr(value), shared);
  BOOL readOnly = FALSE;
  EXPECT_EQ(value_->get_IsReadOnly(&readOnly), S_OK);
  EXPECT_TRUE(readOnly);
  // A write must be refused with this error and, as the next check shows, leave the text as it
  // was.
  EXPECT_EQ(value_->SetValue(L"changed"), automation::kElementNotEnabled);
  EXPECT_EQ(TextOf(Document().Get()), shared);

  VARIANT type;
  EXPECT_EQ(provider_->GetPropertyValue(UIA_ControlTypePropertyId, &type), S_OK);
  EXPECT_EQ(type.vt, VT_I4);
  EXPECT_EQ(type.lVal, automation::kDocumentControlType);
  automation::SupportedTextSelection selection{};
  EXPECT_EQ(text_->get_SupportedTextSelection(&selection), S_OK);
  EXPECT_EQ(selection, automation::SupportedTextSelection_Single);
}

TEST_F(PaneAutomationTest, GivesTheSelectionMadeByKeys) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::u16string selected;
  };
  const Key start{VK_HOME, false, true};
  const Case cases[] = {
      {"characters", {start, {VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true}}, u"1. "},
      {"a word back from a line's end",
       {start, {VK_DOWN}, {VK_END}, {VK_LEFT, true, true}, {VK_LEFT, true, true}},
       u"– 2"},
      {"a line with its break", {start, {VK_DOWN, true}}, u"1. a.txt\n"},
      {"all", {{'A', false, true}}, kWhole},
      {"nothing, the caret at the end", {{VK_END, false, true}}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Key& key : c.keys) Press(key);
    EXPECT_EQ(SelectedText(), c.selected);
  }
}

TEST_F(PaneAutomationTest, FindsALineByItsNumber) {
  const std::u16string lines[] = {u"1. a.txt\n", u"    Файл – 2\n", u"Total: 2 files\n"};
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(TextOf(Line(line).Get()), lines[line]);
  }
  // Words and characters of the Cyrillic line.
  ComPtr<ITextRangeProvider> range = Line(1);
  int moved = 0;
  // The indent of four spaces counts as the first word, so one step lands on "Файл", and the space
  // after a word belongs to it. Expanding to a character then keeps only the one at the range's
  // start.
  EXPECT_EQ(range->Move(automation::TextUnit_Word, 1, &moved), S_OK);
  EXPECT_EQ(TextOf(range.Get()), u"Файл ");
  EXPECT_EQ(range->ExpandToEnclosingUnit(automation::TextUnit_Character), S_OK);
  EXPECT_EQ(TextOf(range.Get()), u"Ф");
}

TEST_F(PaneAutomationTest, TellsBoldLinesByTheirFontWeight) {
  ComPtr<ITextRangeProvider> across = Line(1);
  int moved = 0;
  EXPECT_EQ(across->MoveEndpointByUnit(automation::TextPatternRangeEndpoint_End,
                                       automation::TextUnit_Line, 1, &moved),
            S_OK);
  EXPECT_EQ(moved, 1);
  IUnknown* mixed = nullptr;
  // The function is reached through a pointer, so the test stops here if it is null; calling it
  // would crash.
  ASSERT_NE(AutomationCore::Get().GetReservedMixedAttributeValue, nullptr);
  AutomationCore::Get().GetReservedMixedAttributeValue(&mixed);

  struct Case {
    const char* what;
    ComPtr<ITextRangeProvider> range;
    VARTYPE type;
    LONG weight;  // for VT_I4
  };
  const Case cases[] = {
      {"the bold line", Line(2), VT_I4, FW_BOLD},
      {"a plain line", Line(0), VT_I4, FW_NORMAL},
      {"a plain and a bold line", across, VT_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VARIANT value;
    EXPECT_EQ(c.range->GetAttributeValue(automation::kFontWeightAttribute, &value), S_OK);
    EXPECT_EQ(value.vt, c.type);
    if (c.type == VT_I4) {
      EXPECT_EQ(value.lVal, c.weight);
    } else {
      // Two weights cannot be given as one number. UI Automation has a reserved object for that,
      // which clients recognise by its address, so the pointers are compared.
      EXPECT_EQ(value.punkVal, mixed);
    }
  }

  VARIANT bold;
  bold.vt = VT_I4;
  bold.lVal = FW_BOLD;
  ComPtr<ITextRangeProvider> found;
  // FALSE searches forward from the start. The match is the whole bold stretch, its line break
  // included.
  EXPECT_EQ(Document()->FindAttribute(automation::kFontWeightAttribute, bold, FALSE,
                                      found.GetAddressOf()),
            S_OK);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(TextOf(found.Get()), u"Total: 2 files\n");
}

TEST_F(PaneAutomationTest, FindsTextAndSelectsItInThePane) {
  struct Case {
    const char* what;
    const wchar_t* sought;
    BOOL backward;
    BOOL ignoreCase;
    const char16_t* found;  // null for nothing
    TextPosition start;
  };
  const Case cases[] = {
      {"Cyrillic in another case", L"файл", FALSE, TRUE, u"Файл", {1, 4}},
      {"not when the case counts", L"файл", FALSE, FALSE, nullptr, {}},
      {"the first from the start", L"2", FALSE, FALSE, u"2", {1, 11}},
      {"the last from the end", L"2", TRUE, FALSE, u"2", {2, 7}},
      {"across a line break", L"txt\n ", FALSE, FALSE, u"txt\n ", {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BSTR sought = SysAllocString(c.sought);
    ComPtr<ITextRangeProvider> found;
    EXPECT_EQ(Document()->FindText(sought, c.backward, c.ignoreCase, found.GetAddressOf()), S_OK);
    SysFreeString(sought);
    // Finding nothing is no error: the call still returns S_OK and leaves the range null.
    if (c.found == nullptr) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(TextOf(found.Get()), c.found);
    // Selected by the reader, it is the pane's selection.
    EXPECT_EQ(found->Select(), S_OK);
    // The selection is checked from both sides, in the pane's model and then as the provider
    // reports it.
    EXPECT_EQ(pane_->Model().SelectionStart(), c.start);
    EXPECT_EQ(pane_->Model().SelectedText(), c.found);
    EXPECT_EQ(SelectedText(), c.found);
  }
}

TEST_F(PaneAutomationTest, PlacesEachLineOfARangeOnTheScreen) {
  SAFEARRAY* boxes = nullptr;
  EXPECT_EQ(Document()->GetBoundingRectangles(&boxes), S_OK);
  // Left, top, width and height of each of the three lines; nothing of the empty line after them,
  // which the range ends at the start of.
  ASSERT_EQ(boxes->rgsabound[0].cElements, 12u);
  double* values = nullptr;
  SafeArrayAccessData(boxes, reinterpret_cast<void**>(&values));
  const double height = values[3];
  EXPECT_GT(height, 0);
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(values[4 * line + 1], values[1] + line * height);
    EXPECT_GT(values[4 * line + 2], 0);
    EXPECT_EQ(values[4 * line + 3], height);
  }
  // The bold summary line is the widest.
  EXPECT_GT(values[10], values[2]);
  // The array is locked while its data is accessed, and a locked array cannot be destroyed, so
  // this has to come first.
  SafeArrayUnaccessData(boxes);
  SafeArrayDestroy(boxes);
}

TEST_F(PaneAutomationTest, RangesHeldByAClientOutliveAClearAndThePane) {
  ComPtr<ITextRangeProvider> whole = Document();
  ComPtr<ITextRangeProvider> last = Line(2);
  pane_->Clear();
  pane_->AddLine("x");
  pane_->Flush();
  // The new text is 2 units long. The range over the whole old text now gives all of it, while the
  // one that began at offset 22 lies past its end and gives an empty string rather than an error.
  EXPECT_EQ(TextOf(whole.Get()), u"x\n");
  EXPECT_EQ(TextOf(last.Get()), u"");

  // The pane goes while the test still holds the ranges, patterns and provider. Their references
  // keep those objects alive, so each call below must answer that the element is gone instead of
  // reaching into the destroyed pane.
  pane_.reset();
  BSTR text = nullptr;
  EXPECT_EQ(whole->GetText(-1, &text), automation::kElementNotAvailable);
  EXPECT_EQ(text, nullptr);
  ComPtr<ITextRangeProvider> range;
  EXPECT_EQ(text_->get_DocumentRange(range.GetAddressOf()), automation::kElementNotAvailable);
  VARIANT type;
  EXPECT_EQ(provider_->GetPropertyValue(UIA_ControlTypePropertyId, &type),
            automation::kElementNotAvailable);
  EXPECT_EQ(value_->get_Value(&text), automation::kElementNotAvailable);
}

}  // namespace
}  // namespace korvane

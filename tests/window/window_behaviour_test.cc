// The window's behaviour driven through a recording view: start-up from each kind of settings
// file, runs, the language and details boxes, what each error leaves behind and where the focus
// goes.
#include "window/window_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording_view.h"
#include "tests/support/report_text.h"
#include "tests/support/temp_folder.h"
#include "window/captions.h"

namespace korvane {
namespace {

using Bytes = std::optional<std::string>;  // a file's bytes, or no file

// Block 1 is in the input that PrepareRun writes and block 2 is not, so one run shows both a found
// and a missing text. The numbers pair each block with the one of the same number in
// kReplacements.
constexpr char kItems[] =
    "UPDATE_BEGIN_1\nold line\nUPDATE_END_1\nUPDATE_BEGIN_2\nnowhere\nUPDATE_END_2\n";
constexpr char kReplacements[] =
    "UPDATE_BEGIN_1\nnew line\nUPDATE_END_1\nUPDATE_BEGIN_2\nx\nUPDATE_END_2\n";

// The test's thread plays the window: it sets the recording view's fields as the user would,
// raises the matching event on the behaviour, then checks the view, its log and the files in a
// temporary folder.
class WindowBehaviourTest : public testing::Test {
 protected:
  void Write(const std::string& relative, const std::string& bytes) const {
    workspace_.Write(relative, bytes);
  }
  Bytes Read(const std::string& relative) const { return workspace_.Read(relative); }
  // No settings path is given here, and the settings are then read and written as Settings.txt in
  // the workspace folder. Tests of a failing save build their own WindowFiles instead.
  WindowFiles Files() const { return {workspace_.Folder(), {}}; }

  // The behaviour as the windows create it, with its Created event raised.
  WindowBehaviour& Start() {
    // The view is passed twice because it plays both the window and its message boxes, which puts
    // the errors in the same log as the window's events.
    behaviour_.emplace(view_, view_, Files());
    behaviour_->Created();
    return *behaviour_;
  }

  // Call it before RunClicked. It writes no Settings.txt, so a test that needs one adds it before
  // Start. The stale output file is there to show that a run clears the old results.
  void PrepareRun() {
    Write("Input/one.txt", "alpha\nold line\nomega\n");
    Write("Replacement/ItemsToBeReplaced.txt", kItems);
    Write("Replacement/Replacement.txt", kReplacements);
    Write("Output/stale.txt", "from an earlier run");
  }

  // The behaviour works on the view and the workspace, so it is declared after both and destroyed
  // before them.
  test::EmptyWorkspace workspace_;
  RecordingView view_;
  std::optional<WindowBehaviour> behaviour_;
};

// Settings is what the start-up finds; the fields from Errors on are what it must leave behind.
struct StartUpCase {
  const char* Name;
  Bytes Settings;
  std::vector<std::string> Errors;
  int Item;  // the language box's item afterwards
  bool Checked;
  const char* Title;          // nullptr: the captions were never applied
  const char* FirstPaneLine;  // nullptr: the pane stays empty
  Bytes SettingsAfter;
  const char* Language;  // CurrentLanguage afterwards
  bool Details;
};

// With details on, the file keeps its bytes. With details off, the box gets unticked and the file
// is written anew from the controls: "details=0\nlang=RU\n" becomes "lang=RU\r\ndetails=0\r\n". In
// the two error rows the language has already become RU when the error stops the start-up, so
// CurrentLanguage says RU while the box still shows the English item and neither captions nor help
// appear.
const StartUpCase kStartUpCases[] = {
    {"NoSettingsFile",
     std::nullopt,
     {},
     kEnglishItem,
     true,
     "Korvane by Quenlow",
     "B|KORVANE:",
     std::nullopt,
     "EN",
     true},
    {"RussianDetailsOn",
     "lang=RU\ndetails=-1",
     {},
     kRussianItem,
     true,
     "Korvane by Quenlow",
     "B|KORVANE:",
     "lang=RU\ndetails=-1",
     "RU",
     true},
    {"DetailsOffRewritesTheFileFromTheControls",
     "details=0\nlang=RU\n",
     {},
     kRussianItem,
     false,
     "Korvane by Quenlow",
     "B|KORVANE:",
     "lang=RU\r\ndetails=0\r\n",
     "RU",
     false},
    {"BadBoolean",
     "lang=RU\r\ndetails=maybe\r\n",
     {"'maybe' is not a valid boolean value."},
     kEnglishItem,
     true,
     nullptr,
     nullptr,
     "lang=RU\r\ndetails=maybe\r\n",
     "RU",
     true},
    {"EmptyLine",
     "lang=RU\r\n\r\ndetails=0\r\n",
     {"Range check error."},
     kEnglishItem,
     true,
     nullptr,
     nullptr,
     "lang=RU\r\n\r\ndetails=0\r\n",
     "RU",
     true},
    {"UnknownLanguageDetailsOn",
     "lang=de\r\ndetails=-1\r\n",
     {},
     kEnglishItem,
     true,
     nullptr,
     nullptr,
     "lang=de\r\ndetails=-1\r\n",
     "de",
     true},
    // Clearing the details box saves what the controls show: the English item.
    {"UnknownLanguageDetailsOff",
     "lang=de\r\ndetails=0\r\n",
     {},
     kEnglishItem,
     false,
     "Korvane by Quenlow",
     "B|KORVANE:",
     "lang=EN\r\ndetails=0\r\n",
     "EN",
     false},
};

class StartUpTest : public WindowBehaviourTest, public testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpTest, LoadsAppliesAndShowsHelp) {
  const StartUpCase& c = GetParam();
  // The file has to exist before Start, as Created reads it. Without settings none is written, and
  // the start-up must not create one either.
  if (c.Settings) Write("Settings.txt", *c.Settings);
  Start();

  EXPECT_EQ(view_.Errors, c.Errors);
  EXPECT_EQ(view_.Item, c.Item);
  EXPECT_EQ(view_.Checked, c.Checked);
  if (c.Title) {
    EXPECT_EQ(view_.Captions[Control::Window], c.Title);
  } else {
    // Looked up with contains, since indexing the map would add the very entry that must be
    // missing.
    EXPECT_FALSE(view_.Captions.contains(Control::Window));
  }
  if (c.FirstPaneLine) {
    // An assertion that ends the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(view_.PaneLines.Lines().empty());
    EXPECT_EQ(view_.PaneLines.Lines().front(), c.FirstPaneLine);
  } else {
    EXPECT_TRUE(view_.PaneLines.Lines().empty());
  }
  // Both sides are optional, so a file that is absent differs from one that is empty.
  EXPECT_EQ(Read("Settings.txt"), c.SettingsAfter);
  EXPECT_EQ(behaviour_->CurrentLanguage(), c.Language);
  EXPECT_EQ(behaviour_->DetailsFlag(), c.Details);
}

// GoogleTest takes only letters, digits and underscores in these names and wants each one unique,
// which binds the Name of a new row too.
INSTANTIATE_TEST_SUITE_P(Settings, StartUpTest, testing::ValuesIn(kStartUpCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowBehaviourTest, RussianStartUpSetsEveryCaptionAndLabelPlace) {
  Write("Settings.txt", "lang=RU\r\ndetails=-1\r\n");
  Start();
  const std::map<Control, std::string> expected{{Control::Window, "Korvane by Quenlow"},
                                                {Control::ResultsLabel, "Результаты:"},
                                                {Control::Run, "&Выполнить"},
                                                {Control::Help, ""},
                                                {Control::Close, "&Закрыть"},
                                                {Control::LanguageLabel, "Язык"},
                                                {Control::DetailsLabel, "Детали"}};
  // Comparing the whole map also fails when a control outside the list gets a caption.
  EXPECT_EQ(view_.Captions, expected);
  EXPECT_EQ(view_.Lefts,
            (std::map<Control, int>{{Control::LanguageLabel, 174}, {Control::DetailsLabel, 268}}));
  EXPECT_EQ(view_.PaneLines.Lines().at(2),
            "P|Название: программа для массового изменения текстовых файлов");
  // The Help button's tooltip and the pane's menu speak the language too.
  EXPECT_EQ(view_.ToolTips, (std::map<Control, std::string>{{Control::Help, "Справка"}}));
  EXPECT_EQ(view_.PaneMenu, (std::pair<std::string, std::string>{"&Копировать", "Выделить всё"}));
}

TEST_F(WindowBehaviourTest, LanguageChangeTranslatesTheToolTipAndThePaneMenu) {
  WindowBehaviour& behaviour = Start();
  EXPECT_EQ(view_.ToolTips[Control::Help], "Help");
  EXPECT_EQ(view_.PaneMenu, (std::pair<std::string, std::string>{"&Copy", "Select All"}));
  // Set directly, as a user's choice would be, so the change comes from the box and not from a
  // call of the behaviour.
  view_.Item = kRussianItem;
  behaviour.cbLangChange();
  EXPECT_EQ(view_.ToolTips[Control::Help], "Справка");
  EXPECT_EQ(view_.PaneMenu.first, "&Копировать");
}

TEST_F(WindowBehaviourTest, DetailsChangeThatCannotBeSavedShowsTheErrorAfterTheFlush) {
  // The folder "missing" does not exist. Reading the settings there counts as having no file and
  // raises no error, but saving them fails, so the error can only come from the click below.
  behaviour_.emplace(view_, view_,
                     WindowFiles{workspace_.Folder(), workspace_.Path("missing/Settings.txt")});
  behaviour_->Created();
  EXPECT_TRUE(view_.Errors.empty());

  view_.Log.clear();
  // Assigned directly rather than through SetDetailsChecked, which would put an "untick" entry at
  // the front of the log.
  view_.Checked = false;
  behaviour_->DetailsClicked();
  ASSERT_EQ(view_.Errors.size(), 1u);
  EXPECT_NE(view_.Errors[0].find("missing"), std::string::npos) << view_.Errors[0];
  EXPECT_EQ(view_.Log.front(), "flush");  // the pane is brought up before the box opens
}

TEST_F(WindowBehaviourTest, RunWritesTheReportThenFocusesThePaneAndRun) {
  PrepareRun();
  Start();
  view_.Log.clear();
  behaviour_->RunClicked();
  // The run works on its own thread and only posts wakes; its report reaches the pane when this
  // loop answers them on the test's thread.
  view_.PumpRun(*behaviour_);

  EXPECT_TRUE(view_.Errors.empty());
  // Block 1 is found in one.txt and block 2 is not, so one of two texts is replaced. The file
  // counts as updated, but only partially, and is therefore listed again after the totals.
  std::vector<std::string> report{"P|1. one.txt", "P|    1 - found & replaced", "P|    2 - not"};
  const std::vector<std::string> totals = test::TotalsTranscript({1, 1, 1, 2});
  report.insert(report.end(), totals.begin(), totals.end());
  report.insert(report.end(), {"B|Partially updated files:", "P|", "P|1. one.txt", "P|", "P|---",
                               "P|"});
  EXPECT_EQ(view_.PaneLines.Lines(), report);
  // The input has bare line feeds; the output has a carriage return before each of them.
  EXPECT_EQ(Read("Output/one.txt"), "alpha\r\nnew line\r\nomega\r\n");
  EXPECT_EQ(Read("Output/stale.txt"), std::nullopt);
  // Flushes are left out so that the comparison covers just the ticking and the order of the focus
  // moves: the pane first, then Run, which keeps the focus.
  std::erase(view_.Log, "flush");
  EXPECT_EQ(view_.Log, (std::vector<std::string>{"ticking", "still",
                                                 RecordingView::FocusOf(Control::Pane),
                                                 RecordingView::FocusOf(Control::Run)}));
  EXPECT_EQ(Read("Settings.txt"), std::nullopt);
}

TEST_F(WindowBehaviourTest, RunInRussianWithoutDetails) {
  PrepareRun();
  Write("Settings.txt", "lang=RU\r\ndetails=0\r\n");
  Start();
  behaviour_->RunClicked();
  view_.PumpRun(*behaviour_);
  const std::vector<std::string> expected{"B|1 из 1 файлов было обновлено",
                                          "B|1 из 2 текстов было найдено и заменено"};
  const auto& lines = view_.PaneLines.Lines();
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "P|    1 - found & replaced"), lines.end());
}

TEST_F(WindowBehaviourTest, RunThatFailsShowsTheErrorAndLeavesTheFocus) {
  Start();  // no block list files
  view_.Log.clear();
  behaviour_->RunClicked();
  view_.PumpRun(*behaviour_);
  ASSERT_EQ(view_.Errors.size(), 1u);
  EXPECT_NE(view_.Errors[0].find("ItemsToBeReplaced.txt"), std::string::npos) << view_.Errors[0];
  // The error is the last entry, so the flush has to be the one right before it.
  EXPECT_EQ(view_.Log[view_.Log.size() - 2], "flush");  // the pane is brought up before the box
  EXPECT_EQ(std::count_if(view_.Log.begin(), view_.Log.end(),
                          [](const std::string& entry) { return entry.starts_with("focus"); }),
            0);
}

TEST_F(WindowBehaviourTest, ChoosingRussianSavesAppliesAndFocusesRun) {
  Start();
  view_.Log.clear();
  view_.Item = kRussianItem;
  behaviour_->LanguageChosen();
  // The file is written whole from the controls: -1 stands for the ticked details box, 0 for a
  // cleared one.
  EXPECT_EQ(Read("Settings.txt"), "lang=RU\r\ndetails=-1\r\n");
  EXPECT_EQ(behaviour_->CurrentLanguage(), "RU");
  EXPECT_EQ(view_.Captions[Control::Run], "&Выполнить");
  EXPECT_EQ(view_.Log.back(), "flush");
  EXPECT_EQ(view_.Log[view_.Log.size() - 2], RecordingView::FocusOf(Control::Run));
  // The help text stays as it was until the next press of Help.
  EXPECT_EQ(view_.PaneLines.Lines().at(2), "P|Name: tool for mass change of text files");
}

struct TypedCase {
  const char* Typed;
  bool Deleting;
  const char* Language;  // afterwards, from English
};

class LanguageTextTest : public WindowBehaviourTest,
                         public testing::WithParamInterface<TypedCase> {};

// Typing "r" completes to the Russian item and gives RU. "R" left over from a deletion is not
// completed, and "RUS" is longer than the item, so both stay at EN. The settings are saved in
// every case, even when nothing matched.
TEST_P(LanguageTextTest, CompletesToTheFirstMatchingItem) {
  Start();
  // What the box shows after the key: its text names an item only when completion made it so.
  view_.Item = -1;
  behaviour_->LanguageTextEdited(GetParam().Typed, GetParam().Deleting);
  EXPECT_EQ(behaviour_->CurrentLanguage(), GetParam().Language);
  EXPECT_EQ(Read("Settings.txt"),
            "lang=" + std::string(GetParam().Language) + "\r\ndetails=-1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Typing, LanguageTextTest,
                         testing::Values(TypedCase{"r", false, "RU"}, TypedCase{"Ru", false, "RU"},
                                         TypedCase{"e", false, "EN"}, TypedCase{"x", false, "EN"},
                                         TypedCase{"R", true, "EN"}, TypedCase{"", false, "EN"},
                                         TypedCase{"RUS", false, "EN"}));

TEST_F(WindowBehaviourTest, LanguageChangeThatCannotBeSavedKeepsCaptionsAndFocus) {
  behaviour_.emplace(view_, view_,
                     WindowFiles{workspace_.Folder(), workspace_.Path("missing/Settings.txt")});
  behaviour_->Created();
  view_.Log.clear();
  view_.Item = kRussianItem;
  behaviour_->LanguageChosen();
  EXPECT_EQ(view_.Errors.size(), 1u);
  // The steps run in the order read, save, apply captions, move the focus. The failed save stops
  // them after the first, so the language is already RU while the captions are still English.
  EXPECT_EQ(view_.Captions[Control::Run], "&Run");
  EXPECT_EQ(behaviour_->CurrentLanguage(), "RU");  // read from the controls before the save failed
  for (const std::string& entry : view_.Log) EXPECT_FALSE(entry.starts_with("focus")) << entry;
}

TEST_F(WindowBehaviourTest, DetailsChangeWritesTheFileOnly) {
  Start();
  view_.Log.clear();
  view_.Checked = false;
  behaviour_->DetailsClicked();
  EXPECT_EQ(Read("Settings.txt"), "lang=EN\r\ndetails=0\r\n");
  EXPECT_FALSE(behaviour_->DetailsFlag());
  // The flush is the only entry: a details change touches neither the captions nor the focus.
  EXPECT_EQ(view_.Log, std::vector<std::string>{"flush"});
}

// The language and the details option are the window's own: a second window starts from the
// design, not from what the first one read.
TEST_F(WindowBehaviourTest, EachBehaviourStartsFromItsOwnSettings) {
  Write("Settings.txt", "lang=RU\r\ndetails=0\r\n");
  Start();
  ASSERT_EQ(behaviour_->CurrentLanguage(), "RU");
  // A folder of its own without a settings file, so the second behaviour can only show the
  // defaults, or state leaked from the first.
  test::EmptyWorkspace other;
  RecordingView otherView;
  WindowBehaviour second(otherView, otherView, {other.Folder(), {}});
  second.Created();
  EXPECT_EQ(second.CurrentLanguage(), "EN");
  EXPECT_TRUE(second.DetailsFlag());
  // Checked again after the second start-up, which would have turned these into EN and true if the
  // two shared them.
  EXPECT_EQ(behaviour_->CurrentLanguage(), "RU");
  EXPECT_FALSE(behaviour_->DetailsFlag());
}

TEST_F(WindowBehaviourTest, HelpReplacesThePaneInTheCurrentLanguage) {
  Start();
  view_.Item = kRussianItem;
  behaviour_->LanguageChosen();  // the pane keeps the English help until Help
  view_.PaneLines.AddLine("left over");
  behaviour_->HelpClicked();
  EXPECT_EQ(view_.PaneLines.Lines().front(), "B|KORVANE:");
  EXPECT_EQ(view_.PaneLines.Lines().at(9), "B|КАК ИСПОЛЬЗОВАТЬ ПРОГРАММУ:");
  // The exact count, together with the first line, shows that the help took the place of the old
  // lines, "left over" included, and was not added to them.
  EXPECT_EQ(view_.PaneLines.Lines().size(), 45u);
}

// The last byte is compared with the full stop, 0x2E: a comma is 0x2C and stays, a slash is 0x2F
// and gets one. Bytes count as unsigned: "Ошибка" ends in 0xB0 in UTF-8, which as a signed char
// would be negative and sort before it. An empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterAByteThatSortsAfterIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Stream write error", "Stream write error."},
      {"Range check error.", "Range check error."},
      {"a,", "a,"},  // comma, hyphen, blank, quote and apostrophe sort before
      {"a-", "a-"},
      {"a ", "a "},
      {"Cannot open \"x\"", "Cannot open \"x\""},
      {"'x'", "'x'"},
      {"a/", "a/."},  // slash, question mark and Cyrillic sort after
      {"Why?", "Why?."},
      {"Ошибка", "Ошибка."},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

// The result tells whether the action ran to its end; an exception is caught and shown instead of
// passed on. The thrown 42 carries no message, so its box has an empty text, while the runtime
// error's text gains its full stop on the way.
TEST(ErrorBoxText, ErrorsOfAnyTypeReachTheBox) {
  RecordingView view;
  EXPECT_TRUE(RunShowingErrors(view, [] {}));
  EXPECT_FALSE(RunShowingErrors(view, [] { throw std::runtime_error("Stream write error"); }));
  EXPECT_FALSE(RunShowingErrors(view, [] { throw 42; }));
  EXPECT_EQ(view.Errors, (std::vector<std::string>{"Stream write error.", ""}));
}

}  // namespace
}  // namespace korvane

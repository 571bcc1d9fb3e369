// A run with RunOptions::DecodeUtf16: UTF-16 input and block list files matched as their text, and
// the outputs written back in the input's UTF-16, whichever way the output is made (written in its
// turn, with kept runs that would otherwise be copied by the system, or built for a listener that
// takes the bytes). Files that are not valid UTF-16 stay bytes, and the listener hears of them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/run.h"
#include "engine/utf16_text.h"
#include "tests/support/block_text.h"
#include "tests/support/case_name.h"
#include "tests/support/expect_throw_msg.h"
#include "tests/support/files.h"
#include "tests/support/outputs_taker.h"
#include "tests/support/recording_listener.h"
#include "tests/support/temp_folder.h"
#include "tests/support/utf16_bytes.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using test::Block;
using test::ByteOrder;
using test::Utf16Of;
using test::Workspace;

const std::string kZhe = "\xD0\x96";                // Ж, two bytes of UTF-8, one unit
const std::string kFace = "\xF0\x9F\x98\x80";       // U+1F600, a surrogate pair
const std::string kLineSeparator = "\xE2\x80\xA8";  // U+2028, an ordinary character here
const std::string kNextLine = "\xC2\x85";           // U+0085, likewise

// A listener that also keeps what FileNotDecoded tells, by the name of the file it came after.
class NotDecodedRecorder : public test::RecordingListener {
 public:
  void FileStarted(int number, const std::string& name) override {
    RecordingListener::FileStarted(number, name);
    name_ = name;
  }
  void FileNotDecoded(std::string_view bytes, const std::optional<Utf16Fault>& fault) override {
    std::string& what = told[name_];
    what += std::to_string(bytes.size()) + " bytes";
    if (fault) {
      what += fault->What == Utf16Fault::Kind::OddSize ? ", odd size at " : ", lone surrogate at ";
      what += std::to_string(fault->Offset);
    }
  }
  std::map<std::string, std::string> told;

 private:
  std::string name_;
};

RunOptions Utf16Options(bool keepLineEndings = false) {
  RunOptions options;
  options.DecodeUtf16 = true;
  options.KeepLineEndings = keepLineEndings;
  return options;
}

struct Utf16RunCase {
  std::string name;
  std::string input;  // UTF-8, written as UTF-16
  bool keepLineEndings;
  std::string output;  // UTF-8, expected as UTF-16; block "1" (the line "a") becomes Ж and U+1F600
};

void PrintTo(const Utf16RunCase& c, std::ostream* out) { *out << c.name; }

class Utf16Run : public ::testing::TestWithParam<Utf16RunCase> {};

// Each case in both byte orders, with block list files in UTF-16 too (as a list saved as "Unicode"
// is, in the other order for the second), written in its turn, with every kept run offered to the
// system's copy, and handed to a listener that takes the bytes: the UTF-8 text goes to the
// listener, its UTF-16 to Output.
TEST_P(Utf16Run, MatchesTheTextAndWritesItBackInTheSameUtf16) {
  const Utf16RunCase& c = GetParam();
  for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    const ByteOrder other = order == ByteOrder::Little ? ByteOrder::Big : ByteOrder::Little;
    SCOPED_TRACE(order == ByteOrder::Little ? "little-endian" : "big-endian");
    Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", Utf16Of(Block("1", {"a"}), order)},
                         {"Replacement/Replacement.txt", Utf16Of(Block("1", {kZhe, kFace}), other)},
                         {"Input/f", Utf16Of(c.input, order)},
                         {"Output/", ""}});
    for (const std::size_t copyMinimum : {std::size_t{1024 * 1024}, std::size_t{1}}) {
      RunOptions options = Utf16Options(c.keepLineEndings);
      options.SystemCopyMinimum = copyMinimum;
      NotDecodedRecorder listener;
      RunReplacement(workspace.Folder(), listener, options);
      EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f")), Utf16Of(c.output, order))
          << "copied from " << copyMinimum;
      EXPECT_TRUE(listener.told.empty());
    }
    RunOptions options = Utf16Options(c.keepLineEndings);
    test::RecordingListener listener;
    test::OutputsTaker taker(listener);
    RunReplacement(workspace.Folder(), taker, options);
    EXPECT_EQ(taker.Outputs(), (std::map<std::string, std::string>{{"f", c.output}}));
    EXPECT_EQ(test::ReadBytes(workspace.Path("Output/f")), Utf16Of(c.output, order));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf16Run,
    ::testing::Values(
        Utf16RunCase{"CrLf", "x\r\na\r\n" + kFace + "\r\n", false,
                     "x\r\n" + kZhe + "\r\n" + kFace + "\r\n" + kFace + "\r\n"},
        Utf16RunCase{"LfBecomesCrLf", "x\na\ny", false,
                     "x\r\n" + kZhe + "\r\n" + kFace + "\r\ny\r\n"},
        Utf16RunCase{"LfKept", "x\na\ny", true, "x\n" + kZhe + "\n" + kFace + "\ny"},
        Utf16RunCase{"CrKept", "x\ra\ry\r", true, "x\r" + kZhe + "\r" + kFace + "\ry\r"},
        Utf16RunCase{"LastLineWithoutBreakReplaced", "x\r\na", true,
                     "x\r\n" + kZhe + "\r\n" + kFace + "\r\n"},
        // Only CR LF, LF and CR end lines: "a" after U+2028 or before U+0085 is no line "a".
        Utf16RunCase{
            "OtherSeparatorsAreCharacters",
            "x" + kLineSeparator + "a\r\na" + kNextLine + "\r\na\r\n", false,
            "x" + kLineSeparator + "a\r\na" + kNextLine + "\r\n" + kZhe + "\r\n" + kFace + "\r\n"}),
    test::CaseName());

// Output files made ahead on the reading thread, when it runs ahead of the writing one, are
// UTF-16 too: enough small files for that to happen.
TEST(Utf16Run, ManyFilesAreAllWrittenBack) {
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"})},
                       {"Replacement/Replacement.txt", Block("1", {kZhe})},
                       {"Output/", ""}});
  std::map<std::string, std::string> expected;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "f" + std::to_string(i);
    const ByteOrder order = i % 2 == 0 ? ByteOrder::Little : ByteOrder::Big;
    workspace.Write("Input/" + name, Utf16Of("x\r\na\r\n", order));
    expected[name] = Utf16Of("x\r\n" + kZhe + "\r\n", order);
  }
  test::RecordingListener listener;
  RunReplacement(workspace.Folder(), listener, Utf16Options());
  EXPECT_EQ(workspace.Output(), expected);
}

// Files that stay bytes: they are matched as such, the listener hears of each right after its
// FileStarted with the fault of a broken one, and nothing else changes for them.
TEST(Utf16Run, FilesThatAreNotValidUtf16StayBytes) {
  const std::string loneSurrogate = "\xFF\xFE" + "a\0\r\0\n\0\x00\xD8\r\0\n\0"s;
  const std::string oddSize = "\xFE\xFF\0a\0\r\0\n\0"s;
  const std::string utf32 = "\xFF\xFE\0\0a\0\0\0"s;
  const std::string utf8 = "a\nb\n";
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"})},
                       {"Replacement/Replacement.txt", Block("1", {"A"})},
                       {"Input/1", loneSurrogate},
                       {"Input/2", oddSize},
                       {"Input/3", utf32},
                       {"Input/4", utf8},
                       {"Output/", ""}});
  NotDecodedRecorder listener;
  RunReplacement(workspace.Folder(), listener, Utf16Options());
  EXPECT_EQ(workspace.Output(), (std::map<std::string, std::string>{{"4", "A\r\nb\r\n"}}));
  EXPECT_EQ(listener.told,
            (std::map<std::string, std::string>{{"1", "14 bytes, lone surrogate at 8"},
                                                {"2", "9 bytes, odd size at 8"},
                                                {"3", "8 bytes"},
                                                {"4", "4 bytes"}}));
}

// Kept lines come from the decoded text, always UTF-8; a line put in that is not UTF-8 cannot be
// written as UTF-16, and the run stops at that file rather than write something else.
TEST(Utf16Run, ReplacementThatIsNotUtf8StopsAtAUtf16File) {
  Workspace workspace({{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"})},
                       {"Replacement/Replacement.txt", Block("1", {"\xC6"})},
                       {"Input/f", Utf16Of("a\r\n", ByteOrder::Little)},
                       {"Output/", ""}});
  test::RecordingListener listener;
  EXPECT_THROW_MSG(RunReplacement(workspace.Folder(), listener, Utf16Options()), FileError,
                   "Cannot write file \"" + workspace.Path("Output/f") +
                       "\" as UTF-16: a line put in from Replacement.txt is not UTF-8 text");
  EXPECT_EQ(workspace.Output(), (std::map<std::string, std::string>{}));
}

// Without the option a UTF-16 block list holds no block and a UTF-16 file is only bytes.
TEST(Utf16Run, WithoutTheOptionNothingIsDecoded) {
  Workspace workspace(
      {{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"})},
       {"Replacement/Replacement.txt", Utf16Of(Block("1", {"A"}), ByteOrder::Little)},
       {"Input/f", "a\r\n"},
       {"Input/g", Utf16Of("a\r\n", ByteOrder::Little)},
       {"Output/", ""}});
  test::RecordingListener listener;
  RunReplacement(workspace.Folder(), listener);
  // Block 1 has no replacement lines, so its line goes.
  EXPECT_EQ(workspace.Output(), (std::map<std::string, std::string>{{"f", ""}}));
}

}  // namespace
}  // namespace korvane

// The runner's writes into a real console of the test's own, read back from its screen buffer:
// what shows there is what a person at the console sees, whatever its code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "runner/stdout_pane.h"
#include "runner/terminal.h"

namespace korvane {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
  }

  void SetUp() override {
    // Read and write access, as a console's standard handles have: asking a console's mode takes
    // both.
    screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(screen_), _O_WRONLY);
    ASSERT_NE(descriptor, -1);
    stream_ = ::_fdopen(descriptor, "w");
    ASSERT_NE(stream_, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(screen_, &info));
    width_ = info.dwSize.X;
    DWORD cleared = 0;
    ::FillConsoleOutputCharacterW(screen_, L' ', static_cast<DWORD>(width_ * info.dwSize.Y), {0, 0},
                                  &cleared);
    ::SetConsoleCursorPosition(screen_, {0, 0});
  }

  void TearDown() override {
    if (stream_ != nullptr) std::fclose(stream_);  // closes the handle too
  }

  // The characters of screen row `row`, without the blanks that fill it.
  std::wstring Row(short row) const {
    std::wstring text(static_cast<std::size_t>(width_), L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(width_), {0, row},
                                  &read);
    text.resize(read);
    return text.substr(0, text.find_last_not_of(L' ') + 1);
  }

  HANDLE screen_ = INVALID_HANDLE_VALUE;
  std::FILE* stream_ = nullptr;
  short width_ = 0;
};

// The suite runs with the programs' manifest, which makes the process's own code page UTF-8, on a
// system whose ANSI code page is Windows-1251 (CMakeLists.txt): a legacy name must still read as
// the system's code page has it.
TEST_F(ConsoleTest, ShowsUtf8AsUtf8AndOtherBytesAsTheAnsiCodePageReadsThem) {
  ASSERT_EQ(::GetACP(), static_cast<UINT>(CP_UTF8));
  ASSERT_TRUE(IsTerminal(stream_));
  const std::string cp1251Name = "\xcf\xf0\xe8\xec\xe5\xf0";  // "Пример" in Windows-1251
  StdoutPane pane(stream_, false, true);
  pane.AddLine("1. Пример.txt 文件");
  pane.AddLine("Файл " + cp1251Name + ".txt: найден");
  pane.Finish();
  WriteText(stream_, "warning: Input\\" + cp1251Name + "\n");
  EXPECT_EQ(Row(0), L"1. Пример.txt 文件");
  EXPECT_EQ(Row(1), L"Файл Пример.txt: найден");
  EXPECT_EQ(Row(2), L"warning: Input\\Пример");
}

TEST_F(ConsoleTest, WritesEscapesOnlyWhereTheConsoleActsOnThem) {
  // Where the console cannot be asked to act on escapes, nothing may send any; where it says it
  // does, none may show as text.
  if (!TakesEscapes(stream_)) GTEST_SKIP() << "this console takes no escape sequences";
  StdoutPane pane(stream_, true);
  pane.SetStyle(TextStyle::Bold);
  pane.AddLine("Totals");
  pane.Finish();
  EXPECT_EQ(Row(0), L"Totals");
}

TEST(FileOutput, KeepsTheBytesAsTheyAre) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  ASSERT_NE(::GetTempPathW(MAX_PATH + 1, folder), 0u);
  ASSERT_NE(::GetTempFileNameW(folder, L"kv", 0, path), 0u);
  std::FILE* file = ::_wfopen(path, L"w+b");
  ASSERT_NE(file, nullptr);
  const std::string bytes = "Файл \xcf\xf0\xe8.txt\r\n\x1b[1m";
  WriteText(file, bytes);
  EXPECT_EQ(WriteUnlocked(bytes.data(), bytes.size(), file), bytes.size());
  std::rewind(file);
  std::string read(2 * bytes.size() + 1, '\0');
  read.resize(std::fread(read.data(), 1, read.size(), file));
  std::fclose(file);
  ::DeleteFileW(path);
  EXPECT_EQ(read, bytes + bytes);
}

}  // namespace
}  // namespace korvane

// The message box as Windows shows it: the message's own lines, cut only past a screenful, and
// the whole message on standard error when cut.
#include "win32/message_boxes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "win32/wide_text.h"

namespace korvane {
namespace {

// A MessageBox keeps its text in a static control of this id.
constexpr int kBoxTextId = 0xFFFF;

// Shows `message` as an error and returns the text the box showed: a second thread waits for
// the box of this thread, reads it, and presses OK.
std::wstring ShownText(const std::string& message) {
  const DWORD thread = GetCurrentThreadId();
  std::wstring shown;
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    while (!closed.load()) {
      HWND box = nullptr;
      EnumThreadWindows(
          thread,
          [](HWND window, LPARAM found) {
            wchar_t type[16] = {};
            GetClassNameW(window, type, 16);
            if (std::wstring(type) != L"#32770") return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&box));
      // Read once the box is complete: it is found while it is still being made.
      const HWND text = box != nullptr ? GetDlgItem(box, kBoxTextId) : nullptr;
      if (text != nullptr && IsWindowVisible(box)) {
        shown.resize(GetWindowTextLengthW(text) + 1);
        shown.resize(GetWindowTextW(text, shown.data(), static_cast<int>(shown.size())));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        closed = true;
      }
      Sleep(10);
    }
  });
  Win32MessageBoxes().ShowError(message);
  closed = true;
  closer.join();
  return shown;
}

// Standard error goes to a temporary file while `action` runs; returns what was written.
template <typename Action>
std::string StandardErrorOf(Action action) {
  wchar_t folder[MAX_PATH] = {};
  wchar_t name[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"kor", 0, name);
  const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  const HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_ERROR_HANDLE, file);
  action();
  SetStdHandle(STD_ERROR_HANDLE, saved);
  std::string written(GetFileSize(file, nullptr), '\0');
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  DWORD read = 0;
  ReadFile(file, written.data(), static_cast<DWORD>(written.size()), &read, nullptr);
  CloseHandle(file);
  written.resize(read);
  return written;
}

TEST(Win32MessageBoxesTest, ShowsAFittingMessageAsItIs) {
  std::string path = "Cannot open file \"C:\\";
  for (int i = 0; i < 30; ++i) path += "folder\\";
  path += "Replacement\\ItemsToBeReplaced.txt\". File not found.";
  std::wstring shown;
  EXPECT_EQ(StandardErrorOf([&] { shown = ShownText(path); }), "");
  EXPECT_EQ(shown, WideText(path));
}

TEST(Win32MessageBoxesTest, CutsAMegabyteMessageAndWritesItWholeToStandardError) {
  const std::string message = "'" + std::string(3000000, 'x') + "' is not a valid boolean value.";
  std::wstring shown;
  EXPECT_EQ(StandardErrorOf([&] { shown = ShownText(message); }), message + "\n");
  EXPECT_EQ(shown, L"'" + std::wstring(1998, L'x') + L"\u2026");
}

}  // namespace
}  // namespace korvane

// Helpers shared by the Qt window's tests: message boxes that record instead of blocking, the main
// window's controls found by name, and a transcript of the results pane. Temporary workspaces come
// from tests/support.
#pragma once

#include <QStringList>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "ui/message_boxes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace korvane {

class ResultsMemo;
struct TextPosition;

// Records what would have been shown; never opens a box.
class RecordingBoxes : public MessageBoxes {
 public:
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool AskYesNo(const std::string& question, std::string_view yes, std::string_view no) override {
    Questions.push_back(question + " [" + std::string(yes) + "|" + std::string(no) + "]");
    return Answer;
  }

  std::vector<std::string> Errors;
  std::vector<std::string> Messages;
  std::vector<std::string> Questions;
  bool Answer = false;  // what AskYesNo answers
};

// The main window's controls, found by their object names as accessibility tools find them; a
// missing one ends the test program. They belong to `window` and go with it.
struct WindowControls {
  explicit WindowControls(const QWidget& window);

  QLabel* lResults;
  QFrame* Panel1;
  QPushButton* bOk;
  QPushButton* bClose;
  QPushButton* bRunKorvane;
  QListWidget* lbResults;
  QPushButton* bHelp;
  ResultsMemo* reMemo;
  QFrame* bSettings;
  QComboBox* cbLang;
  QCheckBox* chbDetails;
  QLabel* lLang;
  QLabel* lDetails;
};

// The pane's text line by line, bold lines as "<b>text</b>" (an empty line shows no style). The
// pane's text ends with a line break, so the last entry is the empty line after it.
QStringList PaneTranscript(const ResultsMemo& pane);

// Failure messages show a position as "line:column".
char* toString(const TextPosition& position);

// UTF-8 literals as a QStringList, to compare with a transcript.
QStringList Lines(std::initializer_list<const char*> lines);

}  // namespace korvane

namespace QTest {
// Failure messages show a file's bytes, escaped, or that there is no file.
template <>
char* toString(const std::optional<std::string>& bytes);
}  // namespace QTest

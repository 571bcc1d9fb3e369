#include "ui_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/results_memo.h"

namespace korvane {

TempWorkspace::TempWorkspace() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-ui-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) qFatal("cannot create a temporary workspace");
  folder_ = pattern;
  for (const char* folder : {"Input", "Output", "Replacement"}) {
    std::filesystem::create_directory(PathOf(folder));
  }
}

TempWorkspace::~TempWorkspace() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TempWorkspace::PathOf(const std::string& relative) const {
  return folder_ + "/" + relative;
}

void TempWorkspace::Write(const std::string& relative, const std::string& bytes) const {
  std::ofstream(PathOf(relative), std::ios::binary) << bytes;
}

std::optional<std::string> TempWorkspace::Read(const std::string& relative) const {
  std::ifstream file(PathOf(relative), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

QStringList PaneTranscript(const ResultsMemo& pane) {
  QStringList lines;
  for (qsizetype line = 0; line <= pane.LineCount(); ++line) {
    const QString text = pane.LineText(line);
    lines << (pane.IsBold(line) && !text.isEmpty() ? QStringLiteral("<b>%1</b>").arg(text) : text);
  }
  return lines;
}

char* toString(const TextPosition& position) {
  const QString text = QStringLiteral("%1:%2").arg(position.Line).arg(position.Column);
  return qstrdup(text.toUtf8().constData());
}

QStringList Lines(std::initializer_list<const char*> lines) {
  QStringList result;
  for (const char* line : lines) result << QString::fromUtf8(line);
  return result;
}

}  // namespace korvane

namespace QTest {

template <>
char* toString(const std::optional<std::string>& bytes) {
  if (!bytes) return qstrdup("(no file)");
  return toString(QByteArray::fromStdString(*bytes));
}

}  // namespace QTest

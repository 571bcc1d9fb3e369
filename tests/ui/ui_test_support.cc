#include "ui_test_support.h"

#include "ui/results_memo.h"

namespace korvane {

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

/*
 * Reads the Qt window and its pane into values a test can compare. WindowControls looks up its
 * controls once, when constructed, so the window must be built by then. PaneTranscript and Lines
 * both give a QStringList, one from the pane and one from literals. The toString functions make
 * failed comparisons readable.
 */
#include "ui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ui/results_memo.h"

namespace korvane {
namespace {

template <typename Widget>
Widget* Child(const QWidget& window, const char* name) {
  // The search takes in nested children and matches type as well as name, so a control of the
  // right name but another class counts as missing.
  auto* child = window.findChild<Widget*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("the window has no control %s", name);
  return child;
}

}  // namespace

WindowControls::WindowControls(const QWidget& window)
    : lResults(Child<QLabel>(window, "lResults")),
      Panel1(Child<QFrame>(window, "Panel1")),
      bOk(Child<QPushButton>(window, "bOk")),
      bClose(Child<QPushButton>(window, "bClose")),
      bRunKorvane(Child<QPushButton>(window, "bRunKorvane")),
      lbResults(Child<QListWidget>(window, "lbResults")),
      bHelp(Child<QPushButton>(window, "bHelp")),
      reMemo(Child<ResultsMemo>(window, "reMemo")),
      bSettings(Child<QFrame>(window, "bSettings")),
      cbLang(Child<QComboBox>(window, "cbLang")),
      chbDetails(Child<QCheckBox>(window, "chbDetails")),
      lLang(Child<QLabel>(window, "lLang")),
      lDetails(Child<QLabel>(window, "lDetails")) {}

QStringList PaneTranscript(const ResultsMemo& pane) {
  QStringList lines;
  // Runs one past LineCount: with 2 lines it gives 3 entries, and an empty pane still gives one.
  for (qsizetype line = 0; line <= pane.LineCount(); ++line) {
    const QString text = pane.LineText(line);
    lines << (pane.IsBold(line) && !text.isEmpty() ? QStringLiteral("<b>%1</b>").arg(text) : text);
  }
  return lines;
}

char* toString(const TextPosition& position) {
  const QString text = QStringLiteral("%1:%2").arg(position.Line).arg(position.Column);
  // QTest frees the result with delete[], which fits qstrdup.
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

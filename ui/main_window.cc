#include "ui/main_window.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

#include "engine/platform.h"
#include "engine/run.h"
#include "engine/settings_file.h"
#include "engine/workspace.h"
#include "report/run_report.h"
#include "ui/appearance.h"
#include "ui/byte_text.h"
#include "ui/help_text.h"
#include "ui/message_boxes.h"
#include "ui/results_memo.h"

namespace korvane {

LanguageCode CurrentLanguage = "EN";
bool DetailsFlag = true;

namespace {

// The window as designed, in pixels at 96 dots per inch.
constexpr int kClientWidth = 507;
constexpr int kClientHeight = 417;
constexpr int kPanelHeight = 49;
constexpr QRect kPane(8, 27, 491, 335);  // the results pane as designed
constexpr int kPaneGap = 6;               // between the pane's bottom edge and the panel

constexpr int kEnglishItem = 0;
constexpr int kRussianItem = 1;

// What ApplyCaptions sets, in the order it sets it.
struct Captions {
  std::string_view Window;
  std::string_view Results;
  std::string_view Run;
  std::string_view Help;
  std::string_view Close;
  std::string_view Lang;
  int LangLeft;
  std::string_view Details;
  int DetailsLeft;
};

constexpr Captions kEnglishCaptions{kApplicationTitle, "Results list:", "&Run", "", "&Close",
                                    "Language", 164, "Details", 270};
constexpr Captions kRussianCaptions{kApplicationTitle, "Результаты:", "&Выполнить", "", "&Закрыть",
                                    "Язык", 174, "Детали", 268};

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// A label that sizes itself to its caption, its left edge at `left`.
void SetLabel(QLabel& label, std::string_view caption, int left) {
  label.setText(BytesToText(caption));
  label.adjustSize();
  label.move(left, label.y());
}

// The edit field comes with the box here, so that it follows the box in the focus chain and the
// tab order moves both together.
QComboBox* NewEditableComboBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  return box;
}

void Name(QWidget& widget, const char* name) { widget.setObjectName(QString::fromLatin1(name)); }

// The window as designed where the screen's free area has room for it, else as large as that
// area allows; centred on it, with its frame, title bar included, wholly on it.
void FitInto(QWidget& window, const QRect& available) {
  // Before a window is first shown its frame is not known yet: room is left for a title bar and
  // borders as wide as desktops draw them.
  const QMargins frame(8, 32, 8, 8);
  const QSize client =
      QSize(kClientWidth, kClientHeight).boundedTo(available.size().shrunkBy(frame));
  window.resize(client);
  QRect outer(QPoint(), client.grownBy(frame));
  outer.moveCenter(available.center());
  window.move(std::max(outer.left(), available.left()), std::max(outer.top(), available.top()));
}

}  // namespace

TfKorvane::TfKorvane(MessageBoxes& boxes, WindowFiles files, QWidget* parent)
    : QWidget(parent),
      lResults(new QLabel(this)),
      Panel1(new QFrame(this)),
      bOk(new QPushButton(Panel1)),
      bClose(new QPushButton(Panel1)),
      bRunKorvane(new QPushButton(Panel1)),
      lbResults(new QListWidget(this)),
      bHelp(new QPushButton(Panel1)),
      reMemo(new ResultsMemo(this)),
      bSettings(new QFrame(Panel1)),
      cbLang(NewEditableComboBox(Panel1)),
      chbDetails(new QCheckBox(Panel1)),
      lLang(new QLabel(Panel1)),
      lDetails(new QLabel(Panel1)),
      boxes_(boxes),
      files_(std::move(files)) {
  SetUpControls();
  ConnectHandlers();
  RunHandler(&TfKorvane::FormCreate);
  // The first tab stop: the window names no control of its own for the focus.
  bRunKorvane->setFocus(Qt::TabFocusReason);
}

void TfKorvane::SetUpControls() {
  Name(*this, "fKorvane");
  setWindowTitle(QStringLiteral("Korvane"));
  setFont(DesignFont());
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);
  resize(kClientWidth, kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    FitInto(*this, screen->availableGeometry());
  }

  Name(*lResults, "lResults");
  lResults->move(8, 8);
  SetLabel(*lResults, "Results list:", 8);

  Name(*Panel1, "Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setAutoFillBackground(true);
  Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);

  Name(*bOk, "bOk");
  bOk->setText(QStringLiteral("bOk"));
  bOk->setGeometry(232, -40, 75, 25);
  bOk->setEnabled(false);
  bOk->setFocusPolicy(Qt::NoFocus);

  const auto setUpButton = [this](QPushButton& button, const char* name, QStyle::StandardPixmap icon,
                                  const char* caption, QRect geometry) {
    Name(button, name);
    button.setIcon(style()->standardIcon(icon));
    button.setText(QString::fromUtf8(caption));
    button.setGeometry(geometry);
    // A focused button takes Enter for itself, as in a dialog.
    button.setAutoDefault(true);
  };
  setUpButton(*bClose, "bClose", QStyle::SP_DialogCloseButton, "&Close", {393, 11, 80, 25});
  setUpButton(*bRunKorvane, "bRunKorvane", QStyle::SP_DialogYesButton, "&Run", {31, 11, 98, 25});
  bRunKorvane->setAutoDefault(false);  // the default button at all times, not only when focused
  bRunKorvane->setDefault(true);
  setUpButton(*bHelp, "bHelp", QStyle::SP_DialogHelpButton, " ", {360, 11, 27, 25});

  Name(*lbResults, "lbResults");
  lbResults->setGeometry(8, 27, 433, 290);
  lbResults->setFont(DesignFont());
  lbResults->setEnabled(false);
  lbResults->setFocusPolicy(Qt::NoFocus);

  Name(*reMemo, "reMemo");
  reMemo->setGeometry(kPane);

  Name(*bSettings, "bSettings");
  bSettings->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bSettings->setLineWidth(1);
  bSettings->setGeometry(153, 6, 184, 35);
  bSettings->setAttribute(Qt::WA_TransparentForMouseEvents);

  Name(*cbLang, "cbLang");
  cbLang->addItems({QStringLiteral("EN"), QStringLiteral("RU")});
  cbLang->setCurrentIndex(kEnglishItem);
  cbLang->setInsertPolicy(QComboBox::NoInsert);
  cbLang->setCompleter(nullptr);  // completion is LangTextEdited's, one keystroke at a time
  cbLang->setGeometry(219, 14, 41, 21);
  QPalette comboColours = cbLang->palette();
  comboColours.setColor(QPalette::Base, comboColours.color(QPalette::Button));
  cbLang->setPalette(comboColours);

  Name(*chbDetails, "chbDetails");
  chbDetails->setGeometry(313, 16, 17, 17);
  chbDetails->setChecked(true);

  Name(*lLang, "lLang");
  lLang->move(164, 16);
  SetLabel(*lLang, "Language", 164);
  Name(*lDetails, "lDetails");
  lDetails->move(270, 16);
  SetLabel(*lDetails, "Details", 270);

  // The panel stays in front when the window is made shorter than the pane reaches.
  Panel1->raise();

  setTabOrder(bRunKorvane, bClose);
  setTabOrder(bClose, bHelp);
  setTabOrder(bHelp, cbLang);
  setTabOrder(cbLang, chbDetails);
  setTabOrder(chbDetails, reMemo);
}

void TfKorvane::ConnectHandlers() {
  connect(bRunKorvane, &QPushButton::clicked, this,
          [this] { RunHandler(&TfKorvane::bRunKorvaneClick); });
  connect(bHelp, &QPushButton::clicked, this, [this] { RunHandler(&TfKorvane::bHelpClick); });
  connect(bClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cbLang, &QComboBox::activated, this, [this] { RunHandler(&TfKorvane::cbLangChange); });
  connect(cbLang->lineEdit(), &QLineEdit::textEdited, this, &TfKorvane::LangTextEdited);
  cbLang->installEventFilter(this);
  connect(chbDetails, &QCheckBox::toggled, this,
          [this] { RunHandler(&TfKorvane::chbDetailsClick); });
  // Run looks like the default button except while another button has the focus and would take
  // Enter itself.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    bRunKorvane->setDefault(now != bClose && now != bHelp);
  });
}

TfKorvane::~TfKorvane() {
  // Destroying the window moves the focus once more, after this part of it is gone.
  disconnect(focusWatch_);
}

void TfKorvane::RunHandler(void (TfKorvane::*handler)()) {
  try {
    (this->*handler)();
  } catch (...) {
    reMemo->Flush();
    ShowCurrentError(boxes_);
    return;
  }
  reMemo->Flush();
}

void TfKorvane::bRunKorvaneClick() {
  reMemo->Clear();
  RunReport report(*reMemo, CurrentLanguage, DetailsFlag);
  RunReplacement(WorkspaceFolder(), report);
  reMemo->Flush();
  reMemo->setFocus(Qt::OtherFocusReason);
  bRunKorvane->setFocus(Qt::OtherFocusReason);
}

void TfKorvane::bHelpClick() { WriteHelpText(*reMemo, CurrentLanguage); }

void TfKorvane::FormCreate() {
  const std::string settingsPath = SettingsFile();
  LoadSettings(settingsPath, CurrentLanguage, DetailsFlag);
  ApplyToControls(CurrentLanguage, DetailsFlag);
  ApplyCaptions(CurrentLanguage);
  bHelp->click();
}

void TfKorvane::cbLangChange() {
  const std::string settingsPath = SettingsFile();
  ReadControls(CurrentLanguage, DetailsFlag);
  SaveSettings(settingsPath, CurrentLanguage, DetailsFlag);
  ApplyCaptions(CurrentLanguage);
  bRunKorvane->setFocus(Qt::OtherFocusReason);
}

void TfKorvane::chbDetailsClick() {
  const std::string settingsPath = SettingsFile();
  ReadControls(CurrentLanguage, DetailsFlag);
  SaveSettings(settingsPath, CurrentLanguage, DetailsFlag);
}

void TfKorvane::ReadControls(LanguageCode& language, bool& details) {
  const int item = SelectedLangItem();
  if (item == kEnglishItem) language = "EN";
  if (item == kRussianItem) language = "RU";
  details = chbDetails->isChecked();
}

void TfKorvane::ApplyToControls(const LanguageCode& language, bool details) {
  if (language == "EN") SelectLangItem(kEnglishItem);
  if (language == "RU") SelectLangItem(kRussianItem);
  if (chbDetails->isChecked() == details) return;
  {
    // The state change is the box's click event, but here it runs inside start-up, which must
    // see its error: the handler is called directly rather than through the event's wrapper.
    const QSignalBlocker quiet(chbDetails);
    chbDetails->setChecked(details);
  }
  chbDetailsClick();
}

void TfKorvane::ApplyCaptions(const LanguageCode& language) {
  const Captions* captions = language == "EN"   ? &kEnglishCaptions
                             : language == "RU" ? &kRussianCaptions
                                                : nullptr;
  if (captions == nullptr) return;
  setWindowTitle(BytesToText(captions->Window));
  SetLabel(*lResults, captions->Results, lResults->x());
  bRunKorvane->setText(BytesToText(captions->Run));
  bHelp->setText(BytesToText(captions->Help));
  bClose->setText(BytesToText(captions->Close));
  SetLabel(*lLang, captions->Lang, captions->LangLeft);
  SetLabel(*lDetails, captions->Details, captions->DetailsLeft);
}

void TfKorvane::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(*event)) {
    bRunKorvane->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfKorvane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Panel1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
  // The pane keeps its designed size while the window has room for it; in a smaller window it
  // ends where the window and the panel leave room, so its scroll bars never go out of sight.
  reMemo->resize(std::min(kPane.width(), width() - 2 * kPane.left()),
                 std::min(kPane.height(), height() - kPanelHeight - kPaneGap - kPane.top()));
}

bool TfKorvane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbLang && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // The language box has no use for Enter: it goes to the default button.
    if (IsEnter(key)) {
      bRunKorvane->click();
      return true;
    }
    deletingLangText_ = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
  }
  return QWidget::eventFilter(watched, event);
}

void TfKorvane::LangTextEdited(const QString& text) {
  // The box completes typed text to the first item that begins with it, in any letter case, and
  // so selects that item; deleting completes nothing.
  if (!text.isEmpty() && !deletingLangText_) {
    for (int index = 0; index < cbLang->count(); ++index) {
      if (cbLang->itemText(index).startsWith(text, Qt::CaseInsensitive)) {
        SelectLangItem(index);
        break;
      }
    }
  }
  deletingLangText_ = false;
  RunHandler(&TfKorvane::cbLangChange);
}

void TfKorvane::SelectLangItem(int index) {
  cbLang->setCurrentIndex(index);
  cbLang->setEditText(cbLang->itemText(index));
}

int TfKorvane::SelectedLangItem() const {
  return cbLang->findText(cbLang->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

std::string TfKorvane::WorkspaceFolder() const {
  return files_.WorkspaceFolder.empty() ? WorkspaceFolderOf(ExecutablePath())
                                        : files_.WorkspaceFolder;
}

std::string TfKorvane::SettingsFile() const {
  if (!files_.SettingsFile.empty()) return files_.SettingsFile;
  return files_.WorkspaceFolder.empty() ? SettingsPath()
                                        : MakeWorkspacePaths(files_.WorkspaceFolder).SettingsFile;
}

}  // namespace korvane

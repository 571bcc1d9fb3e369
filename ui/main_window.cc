#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <string_view>
#include <utility>

#include "ui/appearance.h"
#include "ui/byte_text.h"
#include "ui/results_memo.h"
#include "window/captions.h"
#include "window/design_geometry.h"
#include "window/window_fit.h"

namespace korvane {

namespace {

QRect Designed(const ScreenRect& rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }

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
  const FrameMargins frame{8, 32, 8, 8};
  const ScreenRect client =
      FitWindow(design::kClientWidth, design::kClientHeight, frame,
                {available.left(), available.top(), available.width(), available.height()});
  window.resize(client.Width, client.Height);
  window.move(client.Left - frame.Left, client.Top - frame.Top);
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
      runTicks_(new QTimer(this)),
      behaviour_(*this, boxes, std::move(files)) {
  SetUpControls();
  ConnectHandlers();
  behaviour_.Created();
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
  resize(design::kClientWidth, design::kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    FitInto(*this, screen->availableGeometry());
  }

  Name(*lResults, "lResults");
  lResults->move(design::kResultsLabel.Left, design::kResultsLabel.Top);
  SetLabel(*lResults, DesignCaptions().Results, design::kResultsLabel.Left);

  Name(*Panel1, "Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setAutoFillBackground(true);
  Panel1->setGeometry(0, design::kClientHeight - design::kPanelHeight, design::kClientWidth,
                      design::kPanelHeight);

  Name(*bOk, "bOk");
  bOk->setText(QStringLiteral("bOk"));
  bOk->setGeometry(Designed(design::kOk));
  bOk->setEnabled(false);
  bOk->setFocusPolicy(Qt::NoFocus);

  const auto setUpButton = [](QPushButton& button, const char* name, const QIcon& icon,
                              std::string_view caption, const ScreenRect& designed) {
    Name(button, name);
    button.setIcon(icon);
    button.setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    button.setGeometry(Designed(designed));
    // A focused button takes Enter for itself, as in a dialog.
    button.setAutoDefault(true);
  };
  // Our own check mark and cross, as the Windows window shows them.
  setUpButton(*bClose, "bClose", QIcon(QStringLiteral(":/glyphs/close.ico")),
              DesignCaptions().Close, design::kClose);
  setUpButton(*bRunKorvane, "bRunKorvane", QIcon(QStringLiteral(":/glyphs/run.ico")),
              DesignCaptions().Run, design::kRun);
  bRunKorvane->setAutoDefault(false);  // the default button at all times, not only when focused
  bRunKorvane->setDefault(true);
  // A question mark reads as help; the theme's lifebuoy beside Close read as a red cross.
  setUpButton(*bHelp, "bHelp", style()->standardIcon(QStyle::SP_MessageBoxQuestion), " ",
              design::kHelp);
  const std::string_view tip = DesignCaptions().HelpTip;
  bHelp->setToolTip(QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())));

  Name(*lbResults, "lbResults");
  lbResults->setGeometry(Designed(design::kIdleList));
  lbResults->setFont(DesignFont());
  lbResults->setEnabled(false);
  lbResults->setFocusPolicy(Qt::NoFocus);

  Name(*reMemo, "reMemo");
  reMemo->setGeometry(Designed(design::kPane));

  Name(*bSettings, "bSettings");
  bSettings->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bSettings->setLineWidth(1);
  bSettings->setGeometry(Designed(design::kSettingsBevel));
  bSettings->setAttribute(Qt::WA_TransparentForMouseEvents);

  Name(*cbLang, "cbLang");
  for (const std::string_view item : kLanguageItems) cbLang->addItem(BytesToText(item));
  cbLang->setCurrentIndex(kEnglishItem);
  cbLang->setInsertPolicy(QComboBox::NoInsert);
  cbLang->setCompleter(nullptr);  // completion is LangTextEdited's, one keystroke at a time
  cbLang->setGeometry(Designed(design::kLanguageBox));
  QPalette comboColours = cbLang->palette();
  comboColours.setColor(QPalette::Base, comboColours.color(QPalette::Button));
  cbLang->setPalette(comboColours);

  Name(*chbDetails, "chbDetails");
  chbDetails->setGeometry(Designed(design::kDetailsBox));
  chbDetails->setChecked(true);

  Name(*lLang, "lLang");
  const design::LabelPlace language = design::kDesignedLabels.Language;
  lLang->move(language.Left, language.Top);
  SetLabel(*lLang, DesignCaptions().Lang, language.Left);
  Name(*lDetails, "lDetails");
  const design::LabelPlace details = design::kDesignedLabels.Details;
  lDetails->move(details.Left, details.Top);
  SetLabel(*lDetails, DesignCaptions().Details, details.Left);

  // The panel stays in front when the window is made shorter than the pane reaches.
  Panel1->raise();

  setTabOrder(bRunKorvane, bClose);
  setTabOrder(bClose, bHelp);
  setTabOrder(bHelp, cbLang);
  setTabOrder(cbLang, chbDetails);
  setTabOrder(chbDetails, reMemo);
}

void TfKorvane::ConnectHandlers() {
  connect(bRunKorvane, &QPushButton::clicked, this, [this] { behaviour_.RunClicked(); });
  connect(bHelp, &QPushButton::clicked, this, [this] { behaviour_.HelpClicked(); });
  connect(bClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cbLang, &QComboBox::activated, this, [this] { behaviour_.LanguageChosen(); });
  connect(cbLang->lineEdit(), &QLineEdit::textEdited, this, &TfKorvane::LangTextEdited);
  cbLang->installEventFilter(this);
  connect(chbDetails, &QCheckBox::toggled, this, [this] { behaviour_.DetailsClicked(); });
  runTicks_->setInterval(kRunTickMilliseconds);
  connect(runTicks_, &QTimer::timeout, this, [this] { behaviour_.Ticked(); });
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

void TfKorvane::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(*event)) {
    bRunKorvane->click();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    behaviour_.EscapePressed();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfKorvane::closeEvent(QCloseEvent* event) {
  if (behaviour_.CloseRequested()) {
    QWidget::closeEvent(event);
  } else {
    event->ignore();
  }
}

void TfKorvane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Panel1->setGeometry(0, height() - design::kPanelHeight, width(), design::kPanelHeight);
  // The pane keeps its designed size while the window has room for it; in a smaller window it
  // ends where the window and the panel leave room, so its scroll bars never go out of sight.
  const ScreenRect pane =
      FitPane(design::kPane, width(), height(), design::kPanelHeight, design::kPaneGap);
  reMemo->resize(pane.Width, pane.Height);
  // The idle list lies under the pane, and must shrink with it not to show beside or below it.
  lbResults->setGeometry(Designed(FitUnderPane(design::kIdleList, pane)));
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
  const bool deleting = deletingLangText_;
  deletingLangText_ = false;
  behaviour_.LanguageTextEdited(text.toStdString(), deleting);
}

QWidget* TfKorvane::WidgetOf(Control control) const {
  switch (control) {
    case Control::Window:
      return const_cast<TfKorvane*>(this);
    case Control::ResultsLabel:
      return lResults;
    case Control::Run:
      return bRunKorvane;
    case Control::Help:
      return bHelp;
    case Control::Close:
      return bClose;
    case Control::LanguageLabel:
      return lLang;
    case Control::DetailsLabel:
      return lDetails;
    case Control::LanguageBox:
      return cbLang;
    case Control::DetailsBox:
      return chbDetails;
    case Control::Pane:
      return reMemo;
  }
  return const_cast<TfKorvane*>(this);
}

void TfKorvane::SetCaption(Control control, std::string_view caption) {
  QWidget* widget = WidgetOf(control);
  if (widget == this) {
    setWindowTitle(BytesToText(caption));
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    SetLabel(*label, caption, label->x());
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setText(BytesToText(caption));
  }
}

void TfKorvane::SetToolTip(Control control, std::string_view tip) {
  WidgetOf(control)->setToolTip(BytesToText(tip));
}

void TfKorvane::SetPaneMenu(std::string_view copy, std::string_view selectAll) {
  reMemo->SetMenuTexts(BytesToText(copy), BytesToText(selectAll));
}

void TfKorvane::MoveLabel(Control label, int left) {
  QWidget* widget = WidgetOf(label);
  widget->move(left, widget->y());
}

int TfKorvane::LanguageItem() const {
  return cbLang->findText(cbLang->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TfKorvane::SelectLanguageItem(int item) {
  cbLang->setCurrentIndex(item);
  cbLang->setEditText(cbLang->itemText(item));
}

bool TfKorvane::DetailsChecked() const { return chbDetails->isChecked(); }

void TfKorvane::SetDetailsChecked(bool checked) {
  const QSignalBlocker quiet(chbDetails);
  chbDetails->setChecked(checked);
}

void TfKorvane::Focus(Control control) { WidgetOf(control)->setFocus(Qt::OtherFocusReason); }

Control TfKorvane::FocusedControl() const {
  const QWidget* focused = focusWidget();
  for (const Control control : {Control::Run, Control::Help, Control::Close, Control::LanguageBox,
                                Control::DetailsBox, Control::Pane}) {
    // The language box's edit field holds the focus for the box.
    const QWidget* widget = WidgetOf(control);
    if (focused == widget || (focused != nullptr && widget->isAncestorOf(focused))) return control;
  }
  return Control::Window;
}

void TfKorvane::SetEnabled(Control control, bool enabled) {
  WidgetOf(control)->setEnabled(enabled);
}

ResultsPane& TfKorvane::Pane() { return *reMemo; }

void TfKorvane::FlushPane() { reMemo->Flush(); }

void TfKorvane::PostRunWake() {
  // Posted to this window's thread; dropped with the window if it goes first.
  QMetaObject::invokeMethod(this, [this] { behaviour_.RunCallsArrived(); }, Qt::QueuedConnection);
}

void TfKorvane::SetTicking(bool ticking) {
  if (ticking) {
    runTicks_->start();
  } else {
    runTicks_->stop();
  }
}

void TfKorvane::SetBusy(bool busy) {
  if (busy) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
  reMemo->SetBusy(busy);
}

void TfKorvane::CloseWindow() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

}  // namespace korvane

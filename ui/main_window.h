// The main window TfKorvane on Qt: every control of the program, as designed, with its events
// forwarded to the window's behaviour (window/window_behaviour.h), which it serves as WindowView.
// The window owns its controls through Qt's parent chain; the entry point owns the one instance,
// fKorvane.
#pragma once

#include <QWidget>

#include "window/window_behaviour.h"
#include "window/window_view.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace korvane {

class ResultsMemo;

class TfKorvane : public QWidget, private WindowView {
  Q_OBJECT

 public:
  // Makes every control as designed, then runs FormCreate while the window is still hidden. An
  // error of start-up is shown in the error box of `boxes`, which must outlive the window; the
  // window is complete all the same.
  explicit TfKorvane(MessageBoxes& boxes, WindowFiles files = {}, QWidget* parent = nullptr);
  ~TfKorvane() override;

  // What the window does, with its state (the language and the details option). The controls
  // themselves stay the window's own: whoever needs one finds it by its object name, as
  // accessibility tools and tests do.
  WindowBehaviour& Behaviour() { return behaviour_; }
  const WindowBehaviour& Behaviour() const { return behaviour_; }

 protected:
  // Enter that no control took for itself clicks the default button; Escape during a run asks
  // whether to stop it.
  void keyPressEvent(QKeyEvent* event) override;
  // During a run the close waits for the user's answer and the run's stop.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpControls();
  void ConnectHandlers();
  void LangTextEdited(const QString& text);
  QWidget* WidgetOf(Control control) const;

  // The controls, in their declared order. Each has its member name as object name.
  QLabel* const lResults;
  QFrame* const Panel1;    // docked at the bottom, following the window's width
  QPushButton* const bOk;  // disabled and clipped away by Panel1: never seen nor used
  QPushButton* const bClose;
  QPushButton* const bRunKorvane;  // the default button
  QListWidget* const lbResults;    // disabled, empty, wholly under reMemo: never seen nor used
  QPushButton* const bHelp;
  ResultsMemo* const reMemo;
  QFrame* const bSettings;  // the bevel around the language and details controls
  QComboBox* const cbLang;
  QCheckBox* const chbDetails;
  QLabel* const lLang;
  QLabel* const lDetails;

  // WindowView
  void SetCaption(Control control, std::string_view caption) override;
  void MoveLabel(Control label, int left) override;
  void SetToolTip(Control control, std::string_view tip) override;
  void SetPaneMenu(std::string_view copy, std::string_view selectAll) override;
  int LanguageItem() const override;
  void SelectLanguageItem(int item) override;
  bool DetailsChecked() const override;
  void SetDetailsChecked(bool checked) override;
  void Focus(Control control) override;
  Control FocusedControl() const override;
  void SetEnabled(Control control, bool enabled) override;
  ResultsPane& Pane() override;
  void FlushPane() override;
  void PostRunWake() override;
  void SetTicking(bool ticking) override;
  void SetBusy(bool busy) override;
  void CloseWindow() override;

  QTimer* const runTicks_;
  WindowBehaviour behaviour_;
  QMetaObject::Connection focusWatch_;
  bool deletingLangText_ = false;  // the key that edits the language box deletes: no completion
};

}  // namespace korvane

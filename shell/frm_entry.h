#pragma once
// The station's small modal number dialog, with an optional label field above the number. A
// caller clears EntryResult, prepares the prompt and which fields show, shows the dialog and
// pumps events until EntryResult changes (Ask does all of it), then reads EntryResult,
// EntryLabel or the check box. In password mode the number field is masked and what was typed
// is handed back as text (EntryText), to be compared with VerifyPassword.
#include <QString>
#include <string>

#include "platform/ui/screen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst {

class frmEntry : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmEntry(ui::MdiFrame& frame);

  // 0 while the dialog is open, and still 0 once the program ended under it (no answer); then
  // the number (> 0), -1 (CANCEL, the close box, a negative number) or -2 (zero). In password
  // mode 1 when a text was entered.
  double EntryResult = 0;
  // The label field at the last accepted ENTER (unchanged by CANCEL).
  std::string EntryLabel;
  // Password mode: the typed text at ENTER; emptied by CANCEL and the close box.
  std::string EntryText;

  // The caller's preparation (each caller sets what it relies on: the last caller's settings
  // stay). Password mode hides the label field and masks the number field.
  void Prepare(const QString& prompt, bool labelField, bool passwordMode = false);
  // The check box: hidden, or shown with the caller's caption and value.
  void ShowCheck(const QString& caption, bool checked);
  void HideCheck();
  bool CheckValue() const;

  // The modal entry: EntryResult := 0, shown modally, events pumped until it changes or the
  // program ends (EntryResult then 0, the label and the text empty).
  double Ask();
  // Shows the dialog modally (the activation clears both fields and sets the focus).
  void Display() override;

  // 1 = the label field, 2 = the number field.
  int ActiveField() const { return activeField_; }

  QLabel* Label1 = nullptr;
  QLineEdit* txtButtonLabel = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txtLength = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* cmdDecimal = nullptr;
  QPushButton* cmdBackSpace = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdEnter = nullptr;

  void cmdEnter_Click();
  void cmdCancel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The close box unloads the dialog: EntryResult := -1, the design settings come back.
  void closeEvent(QCloseEvent* e) override;

 private:
  void build();
  void activate();
  void key(const std::function<void(std::string&)>& change);
  QLineEdit* activeEdit() const;
  void finish();

  int activeField_ = 2;
  bool password_ = false;
};

}  // namespace tsst

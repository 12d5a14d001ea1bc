#pragma once
// frmManualLength, the length keypad of ENTER NEW LENGTH & LOAD: a dialog window of its own,
// centred on the desktop and modal. The caller clears EntryResult, sets the caption and the
// text, shows it and waits until EntryResult changes (Ask does all of it): a length, -1
// (CANCEL, the close box, a negative length), -2 (zero), or still 0 when the program ended
// under it (no answer: its caller changes nothing). The keys' rules are LengthKeypad's
// (length_entry.h); the dialog is hidden, not unloaded, between uses.
#include <QString>
#include <string>

#include "cutlist_run/length_entry.h"
#include "platform/ui/screen.h"

class QLineEdit;
class QPushButton;

namespace tsst::cutlist_run {

class frmManualLength : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmManualLength(ui::MdiFrame& frame);

  // 0 while the keypad is up, and once the program ended under it; then the answer.
  double EntryResult = 0;

  // EntryResult := 0, the caption and text set, shown modal; events run until the answer.
  double Ask(const QString& caption, const std::string& text);
  // Shown in front, centred on the desktop: the text box has the focus, its text selected.
  void Display() override;

  void cmdNumber_Click(int digit);
  void cmdDecimal_Click();
  void cmdBackSpace_Click();
  void cmdEnter_Click();
  void cmdCancel_Click();

  const LengthKeypad& keypad() const { return keypad_; }

  QLineEdit* txtLength;
  QPushButton* cmdNumber[10];
  QPushButton* cmdDecimal;
  QPushButton* cmdBackSpace;
  QPushButton* cmdCancel;
  QPushButton* cmdEnter;

 protected:
  // The close box: cancelled.
  void closeEvent(QCloseEvent* e) override;

 private:
  void showText();
  LengthKeypad keypad_;
};

}  // namespace tsst::cutlist_run

#pragma once
// "Label Designer": the four label texts of one cut row of the auto-pusher screen, typed on the
// touch keyboard. The row's "Set Label" button makes the row PusherActiveField and calls
// Display; Done stores the four texts into that row and returns to the auto-pusher screen,
// Cancel (or the close box) stores nothing. A window of its own, shown without blocking, so
// the auto-pusher screen stays usable meanwhile; the dialog keeps the row it was displayed for,
// whatever box of that screen the operator touches in between.
#include "config/api/subsystem_api.h"
#include <array>

#include "keyboards/dialog_rules.h"
#include "keyboards/touch_keyboard.h"
#include "platform/ui/screen.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace tsst {
class AutoPusherApi;
}

namespace tsst::keyboards {

class frmLabelDesigner : public ui::Screen {
  Q_OBJECT
 public:
  frmLabelDesigner(ui::MdiFrame& frame, Slot<AutoPusherApi>& pusher);
  ~frmLabelDesigner() override;

  // Loads the four texts of the row PusherActiveField names and shows the dialog in front, with
  // label 1 active and caps and shift off. A value that names no cut row with a "Set Label"
  // button opens nothing.
  void Display() override;

  // ENTER (Command52), "<-- Insert Length" (Command57), Done (Command54), Cancel (Command51).
  void Command52_Click();
  void Command57_Click();
  void Command54_Click();
  void Command51_Click();

  TouchKeyboard& keyboard() { return *keyboard_; }
  // The row the dialog edits; empty before the first Display.
  std::optional<int> row() const { return row_.row(); }

  // The four fields Text1(0) to Text1(3).
  std::array<QLineEdit*, 4> Text1{};
  QFrame* Shape1;
  QPushButton* Command51;
  QPushButton* Command54;
  QPushButton* Command57;

 protected:

 private:
  Slot<AutoPusherApi>& pusher_;
  TouchKeyboard* keyboard_;
  LabelRow row_;
};

}  // namespace tsst::keyboards

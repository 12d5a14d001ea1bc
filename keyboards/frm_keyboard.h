#pragma once
// "Please enter a name.": the file name of a bar program, typed on the touch keyboard before
// the auto-pusher screen saves it. A window of its own, shown without blocking: the save
// operation sets KeyboardResult to 0, shows the dialog and pumps events until Done (the name,
// made to end in ".csv") or Cancel (-1) changes it. Its close box is Cancel, so the save never
// waits for an answer that cannot come.
#include "config/api/subsystem_api.h"
#include "keyboards/touch_keyboard.h"
#include "platform/ui/screen.h"

class QLineEdit;
class QPushButton;

namespace tsst {
class AutoPusherApi;
}

namespace tsst::keyboards {

class frmKeyboard : public ui::Screen {
  Q_OBJECT
 public:
  frmKeyboard(ui::MdiFrame& frame, Slot<AutoPusherApi>& pusher);
  ~frmKeyboard() override;

  // Done (Command54) and Cancel (Command51).
  void Command54_Click();
  void Command51_Click();

  TouchKeyboard& keyboard() { return *keyboard_; }
  // The name field Text1(0).
  QLineEdit* Text1;
  QPushButton* Command51;
  QPushButton* Command54;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Each time the dialog becomes the active window: centred, the pusher screen's file name
  // in the field, the keyboard reset.
  void Form_Activate();

  Slot<AutoPusherApi>& pusher_;
  TouchKeyboard* keyboard_;
  bool active_ = false;
};

}  // namespace tsst::keyboards

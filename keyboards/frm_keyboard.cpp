#include "keyboards/frm_keyboard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "keyboards/dialog_rules.h"
#include "platform/ui/controls.h"
#include "pusher/api/auto_pusher_api.h"

namespace tsst::keyboards {

namespace {
constexpr uint32_t kDarkRed = 0x0000C0;  // red 192, green 0, blue 0
}

frmKeyboard::frmKeyboard(ui::MdiFrame& frame, Slot<AutoPusherApi>& pusher)
    : ui::Screen(frame, screen::frmKeyboard, {0, 0, 10320, 6060}, Kind::TopMost), pusher_(pusher) {
  setCaptionText("Please enter a name.");
  // Done is the default button and Cancel the cancel button of a physical keyboard.
  setKeyActions([this] { Command54_Click(); }, [this] { Command51_Click(); });
  // Fixed border, a close box and no minimise or maximise button; not kept above other
  // programs' windows.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(size());
  ui::setBackColor(this, kDarkRed);

  Text1 = ui::addTextBox(this, ui::arrayName("Text1", 0), "", {803, 660, 8715, 315});
  // A white field with black text, not the dialog's red.
  ui::setBackColor(Text1, ui::vbWhite);
  ui::setForeColor(Text1, ui::vbBlack);
  keyboard_ = new TouchKeyboard(this, {});
  keyboard_->setFields({Text1});
  Command51 = ui::addButton(this, "Command51", "Cancel", {6420, 5280, 1815, 675});
  Command54 = ui::addButton(this, "Command54", "Done", {8400, 5280, 1815, 675});
  connect(Command51, &QPushButton::clicked, this, [this] { Command51_Click(); });
  connect(Command54, &QPushButton::clicked, this, [this] { Command54_Click(); });
  hide();
}

frmKeyboard::~frmKeyboard() = default;

void frmKeyboard::Form_Activate() {
  active_ = true;
  centreOnDesktop();
  Text1->setText(QString::fromStdString(pusher_->FileName()));
  keyboard_->ResetKeyboard();
}

bool frmKeyboard::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Show:
      // Shown by the caller: it becomes the active window.
      Form_Activate();
      break;
    case QEvent::WindowActivate:
      // The operator comes back to it from another window (an activation that arrives after
      // the dialog was hidden again is none).
      if (!active_ && isVisible()) Form_Activate();
      break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      active_ = false;
      break;
    default:
      break;
  }
  return ui::Screen::event(e);
}

void frmKeyboard::closeEvent(QCloseEvent* e) {
  // The close box is Cancel: the save operation waiting for an answer gets one.
  e->ignore();
  if (isVisible()) Command51_Click();
}

void frmKeyboard::Command54_Click() {
  pusher_->SetKeyboardResult(KeyboardAnswer::name(csvFileName(Text1->text()).toStdString()));
  pusher_->SetPusherActiveField(AutoPusherApi::kAddCutField);
  pusher_->FocusAddCut();
  Hide();
  pusher_->Display();
}

void frmKeyboard::Command51_Click() {
  pusher_->SetKeyboardResult(KeyboardAnswer::cancelled());
  Hide();
}

}  // namespace tsst::keyboards

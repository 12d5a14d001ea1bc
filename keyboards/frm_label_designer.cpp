#include "keyboards/frm_label_designer.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "pusher/api/auto_pusher_api.h"

namespace tsst::keyboards {

namespace {
constexpr uint32_t kDarkRed = 0x0000C0;  // red 192, green 0, blue 0
}

frmLabelDesigner::frmLabelDesigner(ui::MdiFrame& frame, Slot<AutoPusherApi>& pusher)
    : ui::Screen(frame, screen::frmLabelDesigner, {0, 0, 10320, 6060}, Kind::TopMost),
      pusher_(pusher) {
  setCaptionText("Label Designer");
  // Done is the default button (a physical Enter, or a scanner ending its text with Enter,
  // stores the texts), Cancel the cancel button.
  setKeyActions([this] { Command54_Click(); }, [this] { Command51_Click(); });
  // A sizable window with minimise and maximise buttons, not kept above other windows.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  ui::setBackColor(this, kDarkRed);

  // The label the four texts will be printed on, drawn under the fields.
  Shape1 = new QFrame(this);
  Shape1->setObjectName("Shape1");
  Shape1->setStyleSheet("QFrame#Shape1{background: white; border: 1px solid black;"
                        " border-radius: 10px;}");
  ui::setGeometryTw(Shape1, {3473, 60, 3375, 1515});
  const std::array<std::pair<double, double>, 4> places{
      {{3653, 300}, {5273, 300}, {3653, 900}, {5273, 900}}};
  for (int k = 0; k < 4; ++k) {
    Text1[k] = ui::addTextBox(this, ui::arrayName("Text1", k), "",
                              {places[k].first, places[k].second, 1395, 435});
    // White fields with black text, not the dialog's red.
    ui::setBackColor(Text1[k], ui::vbWhite);
    ui::setForeColor(Text1[k], ui::vbBlack);
  }

  keyboard_ = new TouchKeyboard(this, {.enterKey = true, .spaceBarHeight = 495});
  keyboard_->setFields({Text1.begin(), Text1.end()});

  Command57 = ui::addButton(this, "Command57", "<-- Insert Length", {7440, 480, 1815, 675});
  Command51 = ui::addButton(this, "Command51", "Cancel", {6480, 5280, 1815, 675});
  Command54 = ui::addButton(this, "Command54", "Done", {8400, 5280, 1815, 675});
  connect(Command57, &QPushButton::clicked, this, [this] { Command57_Click(); });
  connect(Command51, &QPushButton::clicked, this, [this] { Command51_Click(); });
  connect(Command54, &QPushButton::clicked, this, [this] { Command54_Click(); });
  hide();
}

frmLabelDesigner::~frmLabelDesigner() = default;

void frmLabelDesigner::Display() {
  if (!row_.open(pusher_->PusherActiveField())) return;
  const PusherCutLabels labels = pusher_->CutLabels(*row_.row());
  for (int k = 0; k < 4; ++k) Text1[k]->setText(QString::fromStdString(labels[k]));
  Show();
  ZOrder();
  host().pumpEvents();
  keyboard_->ResetKeyboard();
}

void frmLabelDesigner::Command52_Click() { keyboard_->NextField(); }

void frmLabelDesigner::Command57_Click() {
  QLineEdit* field = keyboard_->activeField();
  if (!field || !row_.row()) return;
  const QString box = QString::fromStdString(pusher_->CutLength(*row_.row()));
  field->setText(field->text() + lengthLabel(box));
  keyboard_->closingStep();
}

void frmLabelDesigner::Command54_Click() {
  if (row_.row()) {
    PusherCutLabels labels;
    for (int k = 0; k < 4; ++k) labels[k] = Text1[k]->text().toStdString();
    pusher_->SetCutLabels(*row_.row(), labels);
    // Stored even when nothing changed: the bar now counts as unsaved.
    pusher_->MarkBarUnsaved();
  }
  pusher_->SetPusherActiveField(AutoPusherApi::kAddCutField);
  pusher_->FocusAddCut();
  Hide();
  pusher_->Display();
}

void frmLabelDesigner::Command51_Click() { Hide(); }

}  // namespace tsst::keyboards

/*
 * Runs a two-box keypad dialog whose controls are built once, in the constructor, and refilled
 * from the stored lengths at every Display. The event filter and the keypad callbacks meet in
 * activeBox_: the filter records which box was last touched or focused, and each key edits that
 * box. GO turns both texts into numbers, starts the move through the work-order screen and leaves
 * the lengths and the pending flag in the shared state; CANCEL only drops that flag.
 */
#include "work_orders/frm_work_order_load_entry.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/load_lengths.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/keypad.h"
#include "platform/vb/vb.h"
#include "work_orders/frm_work_order.h"
#include "work_orders/keypad_keys.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {

namespace {

// Green is the middle byte, so the value is the same in red-first and blue-first order.
constexpr uint32_t kGreen = 0x00FF00;

std::string s(const QString& t) { return t.toStdString(); }

}  // namespace

frmWorkOrderLoadEntry::frmWorkOrderLoadEntry(ui::MdiFrame& frame, Services& services,
                                             WorkOrderState& state, frmWorkOrder& workOrder)
    : ui::Screen(frame, screen::frmWorkOrderLoadEntry, {1, 1, 11910, 7770}),
      services_(services),
      state_(state),
      workOrder_(workOrder) {
  ui::setBackColor(this, ui::vbBlack);
  build();
}

void frmWorkOrderLoadEntry::build() {
  Frame1 = ui::addFrame(this, "Frame1", "", {1380, 60, 9405, 7665});
  ui::setBackColor(Frame1, ui::vbBlack);
  const char* headings[] = {"Stock Length:", "Trim Cut:"};
  // The row pitch is 900: the tops fall at 480 and 1380, beside the two boxes.
  for (int i = 0; i < 2; ++i) {
    QLabel* l = ui::addLabel(Frame1, i == 0 ? "Label1" : "Label2", headings[i], {180, 480 + 900.0 * i, 2715, 465},
                             ui::Align::Right);
    ui::setFont(l, "Arial", 18);
    ui::setForeColor(l, kGreen);
  }
  txtStockLen = ui::addTextBox(Frame1, "txtStockLen", {}, {2940, 270, 3855, 945});
  txtTrim = ui::addTextBox(Frame1, "txtTrim", {}, {2940, 1260, 3855, 945});
  for (QLineEdit* e : {txtStockLen, txtTrim}) {
    ui::setFont(e, "Arial", 36);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet("QLineEdit { color: #00FF00; background: black; border: 1px solid #00FF00; }");
    e->installEventFilter(this);
  }
  const KeypadKeys keys = AddKeypadKeys(Frame1, 2940, 2310, 1215, 855, 105, "Backspace");
  keypad::WireDigitsAndBackSpace(*this, keys.backSpace, [this](const keypad::Change& c) { key(c); });
  // A second point is not refused: GO reads the number up to it.
  connect(keys.decimal, &QPushButton::clicked, this, [this] { key([](std::string& t) { t += '.'; }); });
  const CancelAndGo buttons = AddCancelAndGo(Frame1);
  connect(buttons.go, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  connect(buttons.cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmWorkOrderLoadEntry::Form_Load() {
  setTop(1);
  setLeft(1);
}

// Reloading both texts here drops whatever was typed before a CANCEL.
void frmWorkOrderLoadEntry::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  const ui::MdiFrame& f = frame();
  sizeToFrame(f.Width(), f.Height());
  const LoadLengths stored(services_);
  txtStockLen->setText(QString::fromStdString(stored.KeypadText(kStockLenKey, "96")));
  txtTrim->setText(QString::fromStdString(stored.KeypadText(kTrimKey, "1")));
  // Replaces the left edge given in build() to centre the panel: a frame 12405 wide and a panel
  // 9405 wide give 1500.
  ui::setLeftTw(Frame1, (f.Width() - ui::geometryTw(Frame1).width) / 2);
  // Set by hand because setFocus() raises no FocusIn when the box already has the focus.
  activeBox_ = 0;
  txtStockLen->setFocus();
  txtStockLen->selectAll();
}

// Goes by activeBox_, not by the focus, which a keypad button may have taken.
void frmWorkOrderLoadEntry::key(const std::function<void(std::string&)>& change) {
  keypad::EditAtEnd(activeBox_ == 0 ? txtStockLen : txtTrim, change);
}

// Only observes: the result is the base class's, so the box still handles its own event. Focus
// gained by Tab selects a box but keeps its text.
bool frmWorkOrderLoadEntry::eventFilter(QObject* watched, QEvent* event) {
  auto* e = qobject_cast<QLineEdit*>(watched);
  if (e && (e == txtStockLen || e == txtTrim)) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
      activeBox_ = e == txtStockLen ? 0 : 1;
    // A touch on a box clears it for a new value.
    if (event->type() == QEvent::MouseButtonRelease) {
      activeBox_ = e == txtStockLen ? 0 : 1;
      e->clear();
    }
  }
  return ui::Screen::eventFilter(watched, event);
}

void frmWorkOrderLoadEntry::cmdGo_Click() {
  const LoadLengths stored(services_);
  // Both texts are taken before the move starts, so every later step uses what GO was pressed
  // with.
  const std::string stock = s(txtStockLen->text());
  const std::string trim = s(txtTrim->text());
  state_.WorkOrderComplete = false;
  // Comes before Load because a fast drive can report the end of the move before Load returns, and
  // that report frees GO.
  workOrder_.DisableGo();
  const bool loading = workOrder_.moves().Load(vb::Val(stock));
  // Val takes the leading number: "96.5.2" counts as 96.5 and an empty box as 0. The store is
  // handed the text as typed.
  state_.LoadStockLength = vb::Val(stock);
  stored.SaveTyped(kStockLenKey, stock);
  Hide();
  stored.SaveTyped(kTrimKey, trim);
  state_.LoadTrimLength = vb::Val(trim);
  workOrder_.ShowTrim(state_.LoadTrimLength);
  // A load the drive did not take (held by the E-stop, a stop not homed) leaves no trim cut
  // due, and no report of the stop will offer GO again: it is offered now, as before the LOAD.
  state_.WorkOrderLoadPending = loading;
  if (!loading) workOrder_.EnableGo();
}

// The stored lengths and those in the shared state stay as they were.
void frmWorkOrderLoadEntry::cmdCancel_Click() {
  Hide();
  state_.WorkOrderLoadPending = false;
}

}  // namespace tsst::work_orders

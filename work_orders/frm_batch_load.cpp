/*
 * Takes a stock length from a touch keypad and starts a batch load with it. Display fills the box
 * from the stored length and arms the clear-on-next-key flag; the keys then edit the box through
 * the shared StockLengthKeys object. GO turns the text into inches, hands it to the batch screen
 * and presses that screen's load button. Lengths are kept in inches and shown in display units, so
 * each crossing needs its factor.
 */
#include "work_orders/frm_batch_load.h"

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
#include "work_orders/frm_batch_screen.h"
#include "work_orders/keypad_keys.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {

frmBatchLoad::frmBatchLoad(ui::MdiFrame& frame, Services& services, WorkOrderState& state,
                           frmBatchScreen& batch)
    : ui::Screen(frame, screen::frmBatchLoad, {1, 1, 11910, 7770}),
      services_(services),
      state_(state),
      batch_(batch) {
  ui::setBackColor(this, ui::vbBlack);
  Frame1 = ui::addFrame(this, "Frame1", "", {1380, 60, 9405, 7665});
  ui::setBackColor(Frame1, ui::vbBlack);
  QLabel* l = ui::addLabel(Frame1, "Label1", "Material Length:", {180, 480, 2715, 465}, ui::Align::Right);
  ui::setFont(l, "Arial", 12);
  ui::setForeColor(l, ui::vbGreen);
  txtStockLen = ui::addTextBox(Frame1, "txtStockLen", "8888", {2940, 270, 3855, 945});
  ui::setFont(txtStockLen, "Arial", 36);
  txtStockLen->setAlignment(Qt::AlignCenter);
  txtStockLen->setStyleSheet("QLineEdit { color: #00FF00; background: black; border: 1px solid #00FF00; }");
  txtStockLen->installEventFilter(this);
  // The digit buttons are found by name in the loop below, so the keypad has to exist first.
  const KeypadKeys keys = AddKeypadKeys(Frame1, 2940, 1470, 1215, 1005, 105, "Backspace");
  for (int d = 0; d <= 9; ++d)
    if (auto* b = control<QPushButton>(ui::arrayName("cmdNumber", d)))
      connect(b, &QPushButton::clicked, this,
              [this, d] { key(&StockLengthKeys::Append, static_cast<char>('0' + d)); });
  connect(keys.decimal, &QPushButton::clicked, this, [this] { key(&StockLengthKeys::Append, '.'); });
  connect(keys.backSpace, &QPushButton::clicked, this, [this] {
    keypad::EditAtEnd(txtStockLen, [this](std::string& t) { keys_.BackSpace(t); });
  });
  const CancelAndGo buttons = AddCancelAndGo(Frame1);
  connect(buttons.go, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  connect(buttons.cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmBatchLoad::Form_Load() {
  setTop(1);
  setLeft(1);
}

// Takes the operations that need a character; BackSpace has another signature and so its own
// handler.
void frmBatchLoad::key(void (StockLengthKeys::*op)(std::string&, char), char c) {
  keypad::EditAtEnd(txtStockLen, [this, op, c](std::string& t) { (keys_.*op)(t, c); });
}

bool frmBatchLoad::eventFilter(QObject* watched, QEvent* event) {
  // A touch on the box empties it for a new length.
  if (watched == txtStockLen && event->type() == QEvent::MouseButtonRelease) txtStockLen->clear();
  return ui::Screen::eventFilter(watched, event);
}

// The stored length is read again at each showing, 96 inches when none is stored. ClearOnNextKey
// is set last, so the first key replaces the length just shown.
void frmBatchLoad::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  const ui::MdiFrame& f = frame();
  sizeToFrame(f.Width(), f.Height());
  state_.LoadStockLength = LoadLengths(services_).Inches(kStockLenKey, 96);
  const double shown = state_.LoadStockLength * services_.settings.UnitsPerInch();
  txtStockLen->setText(QString::fromStdString(
      vb::Format(shown, services_.settings.MetricUnits() != "0" ? "###0.00" : "###0.000")));
  ui::setLeftTw(Frame1, (f.Width() - ui::geometryTw(Frame1).width) / 2);
  txtStockLen->setFocus();
  txtStockLen->selectAll();
  keys_.ClearOnNextKey = true;
}

void frmBatchLoad::cmdGo_Click() {
  const double inches = vb::Val(txtStockLen->text().toStdString()) * services_.settings.InchesPerUnit();
  // Comes before the load: cmdUseLast_Click plans from the stock length that this call puts into
  // the shared state.
  batch_.UseStockLength(inches);
  Hide();
  batch_.cmdUseLast_Click();
}

// What was typed is dropped, and the stored length stays as it was.
void frmBatchLoad::cmdCancel_Click() {
  Hide();
  state_.WorkOrderLoadPending = false;
}

}  // namespace tsst::work_orders

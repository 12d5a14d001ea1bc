/*
 * Lets the operator choose the fields that sort parts into stocks and put them in order. Display
 * opens def_ on the layout database, and from then on def_ holds both lists; the list widgets only
 * mirror them. A button passes the selected position to def_, and showLists draws both lists anew
 * when def_ reports a change. APPLY writes the result through def_.Apply(), and Shutdown or
 * closeEvent releases the database.
 */
#include "cutlist/frm_stock_definition.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist {

namespace {

constexpr uint32_t kDarkRed = 0x0000C0;

QListWidget* addList(QWidget* parent, const QString& name, const ui::TwRect& r) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  // Positions on screen are passed to def_ as indexes, so the widget must keep the order in which
  // fill added the entries.
  l->setSortingEnabled(false);
  ui::setBackColor(l, ui::vbWhite);
  ui::setForeColor(l, ui::vbBlack);
  ui::setGeometryTw(l, r);
  return l;
}

QPushButton* yellowButton(QWidget* parent, const QString& name, const QString& caption,
                          const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, ui::vbYellow);
  ui::setForeColor(b, ui::vbBlack);
  return b;
}

void fill(QListWidget* list, const std::vector<FieldEntry>& entries) {
  list->clear();
  for (const FieldEntry& e : entries) {
    auto* item = new QListWidgetItem(QString::fromStdString(e.label), list);
    item->setData(Qt::UserRole, static_cast<qlonglong>(e.idNum));
  }
  // No entry is selected after a refill, so each further move or shift starts with a new
  // selection.
  list->setCurrentRow(-1);
  list->clearSelection();
}

// The selected entry's index, -1 when none.
int selectedIndex(const QListWidget* list) {
  // Asks for the selection and not the current row, because Qt can have a current row that is not
  // selected.
  const auto items = list->selectedItems();
  return items.isEmpty() ? -1 : list->row(items.first());
}

}  // namespace

frmStockDefinition::frmStockDefinition(ui::MdiFrame& frame, Services& services,
                                       Slot<CutListRunApi>& run, MessageWindow messages)
    : ui::Screen(frame, screen::frmStockDefinition, {1, 1, 11910, 7770}),
      services_(services),
      run_(run),
      messages_(std::move(messages)) {
  setCaptionText("Stock Definition");
  ui::setBackColor(this, ui::vbBlack);
  ui::setFont(this, "Microsoft Sans Serif", 11.25);

  Label5 = ui::addLabel(this, "Label5", "Defines how parts are sorted into categories",
                        {60, 60, 11835, 375}, ui::Align::Centre);
  ui::setFont(Label5, "Arial", 14.25);
  ui::setForeColor(Label5, ui::vbYellow);
  ui::setBackColor(Label5, kDarkRed);
  Label5->setFrameShape(QFrame::Box);
  Label5->setAlignment(Qt::AlignCenter);

  Frame1 = ui::addFrame(this, "Frame1", "Select the fields used to define different feed stocks",
                        {353, 540, 11205, 7065});
  ui::setForeColor(Frame1, ui::vbYellow);
  ui::setBackColor(Frame1, ui::vbBlack);

  Label4 = ui::addLabel(Frame1, "Label4", "Available fields", {825, 750, 1425, 270});
  ui::setForeColor(Label4, ui::vbYellow);
  Label4->adjustSize();
  lstPossibles = addList(Frame1, "lstPossibles", {810, 1080, 3135, 4650});

  cmdMove[0] = yellowButton(Frame1, ui::arrayName("cmdMove", 0), ">", {4170, 1560, 1095, 615});
  cmdMove[1] = yellowButton(Frame1, ui::arrayName("cmdMove", 1), "<", {4155, 2490, 1095, 615});
  for (QPushButton* b : cmdMove) ui::setFont(b, "Microsoft Sans Serif", 15.75, true);

  Label3 = ui::addLabel(Frame1, "Label3",
                        "Stock definition: Parts are sorted by first item, then second item, "
                        "then third item, etc.",
                        // As wide as the frame allows: two lines that stay inside the frame's
                        // border above the list, whatever the font.
                        {5475, 360, 5550, 690});
  ui::setForeColor(Label3, ui::vbYellow);
  Label3->setWordWrap(true);
  lstStockDef = addList(Frame1, "lstStockDef", {5490, 1080, 3135, 4650});

  cmdShift[0] =
      yellowButton(Frame1, ui::arrayName("cmdShift", 0), "Shift Up", {8850, 1560, 1455, 615});
  cmdShift[1] =
      yellowButton(Frame1, ui::arrayName("cmdShift", 1), "Shift Down", {8850, 2490, 1485, 615});
  for (QPushButton* b : cmdShift) b->setVisible(false);  // made visible by Display

  cmdUpdate = yellowButton(Frame1, "cmdUpdate", "APPLY", {9300, 4740, 1815, 1035});
  cmdDonw = yellowButton(Frame1, "cmdDonw", "CANCEL", {9300, 5880, 1815, 1035});
  ui::setFont(cmdDonw, "Arial", 12);

  connect(cmdMove[0], &QPushButton::clicked, this, [this] { MoveLeftToRight(); });
  connect(cmdMove[1], &QPushButton::clicked, this, [this] { MoveRightToLeft(); });
  connect(cmdShift[0], &QPushButton::clicked, this, [this] { ShiftUp(); });
  connect(cmdShift[1], &QPushButton::clicked, this, [this] { ShiftDown(); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
  connect(cmdDonw, &QPushButton::clicked, this, [this] { cmdDonw_Click(); });
}

void frmStockDefinition::Display() {
  try {
    def_.Open(services_.folders.LayoutDbPath());
  } catch (const vb::Error& e) {
    // Shutdown clears and hides a screen that was still shown from an earlier Display, so no old
    // lists stay beside the message.
    Shutdown();
    report(QString::fromStdString(e.report()));
    return;
  }
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label5, Frame1});
  showLists();
  for (QPushButton* b : cmdShift) b->setVisible(true);
}

// Draws both lists together, since a move from one side to the other affects both.
void frmStockDefinition::showLists() {
  fill(lstPossibles, def_.possibles());
  fill(lstStockDef, def_.stockDef());
}

void frmStockDefinition::MoveLeftToRight() {
  // def_ gets -1 when nothing is selected. When it answers false the lists are not redrawn, so the
  // selection stays where it was; the three methods below work the same way.
  if (def_.MoveLeftToRight(selectedIndex(lstPossibles))) showLists();
}

void frmStockDefinition::MoveRightToLeft() {
  if (def_.MoveRightToLeft(selectedIndex(lstStockDef))) showLists();
}

void frmStockDefinition::ShiftUp() {
  if (def_.ShiftUp(selectedIndex(lstStockDef))) showLists();
}

void frmStockDefinition::ShiftDown() {
  if (def_.ShiftDown(selectedIndex(lstStockDef))) showLists();
}

void frmStockDefinition::report(const QString& text) {
  messages_().Report(kStockDefinitionCaption, text);
}

void frmStockDefinition::UpdateSettings(bool& isError) {
  // True until the write has succeeded, so both early returns leave it set for cmdUpdate_Click.
  isError = true;
  try {
    // An empty definition comes back as a result, a failed write as an exception; each has its own
    // message, and both keep the screen open.
    if (def_.Apply() == StockDefinition::Outcome::Empty) {
      report(kStockDefinitionEmpty);
      return;
    }
  } catch (const vb::Error& e) {
    // Nothing was written; the lists stay as the operator left them.
    report(QString(kStockDefinitionNotUpdated) + "\r\n" + QString::fromStdString(e.report()));
    return;
  }
  isError = false;
}

void frmStockDefinition::cmdUpdate_Click() {
  bool isError = true;
  UpdateSettings(isError);
  // After an error the screen stays open for another try, and the flag below is not set, as the
  // stored definition has not changed.
  if (isError) return;
  report(kStockDefinitionUpdated);
  run_->SetConfigHasChanged(true);
  Shutdown();
  // Once more, so that the message stays in front after the screen has closed.
  report(kStockDefinitionUpdated);
}

void frmStockDefinition::cmdDonw_Click() { Shutdown(); }

// Also called when Open has failed, so def_.Close() must accept a database that is not open. The
// lists can be emptied because the next Display fills them again.
void frmStockDefinition::Shutdown() {
  def_.Close();
  lstPossibles->clear();
  lstStockDef->clear();
  Hide();
}

void frmStockDefinition::closeEvent(QCloseEvent* e) {
  // Closed from outside: release the database as well; nothing is written.
  def_.Close();
  // The same clean-up as in Shutdown, but without Hide, since the base class handles the closing
  // of the window.
  lstPossibles->clear();
  lstStockDef->clear();
  ui::Screen::closeEvent(e);
}

}  // namespace tsst::cutlist

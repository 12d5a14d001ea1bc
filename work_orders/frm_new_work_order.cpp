#include "work_orders/frm_new_work_order.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "config/screen_names.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/keypad.h"
#include "shell/api/shell_api.h"
#include "work_orders/keypad_keys.h"
#include "work_orders/work_order_entry.h"

namespace tsst::work_orders {

namespace {

constexpr char kDefaultFolder[] = "C:\\Cutlists\\";
constexpr char kBoxStyle[] = "QLineEdit { color: #00FF00; background: #000080; }";
constexpr char kListStyle[] = "QListWidget { color: #00FF00; background: black; }";

std::string s(const QString& t) { return t.toStdString(); }

QPushButton* command(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", 9.75, true);
  ui::setBackColor(b, ui::vbYellow);
  b->setFocusPolicy(Qt::NoFocus);
  ui::fitCaption(b);
  return b;
}

}  // namespace

frmNewWorkOrder::frmNewWorkOrder(ui::MdiFrame& frame, Services& services, Slot<ShellApi>& shell)
    : ui::Screen(frame, screen::frmNewWorkOrder, {1, 1, 11910, 7770}), services_(services), shell_(shell) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Work Order Entry Screen");
  build();
  cFormResize.setFormx(this);
  // Enter in either box presses ADD, the screen's default button.
  setKeyActions([this] { cmdAdd_Click(); }, {});
}

frmNewWorkOrder::~frmNewWorkOrder() = default;

void frmNewWorkOrder::build() {
  Label3 = ui::addLabel(this, "Label3", "Work Order Entry Screen", {45, 60, 11835, 435}, ui::Align::Centre);
  ui::setBackColor(Label3, 0x000040);
  ui::setForeColor(Label3, ui::vbYellow);
  ui::setFont(Label3, "Arial", 14.25, true);

  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  ui::setGeometryTw(List1, {120, 600, 3600, 7000});
  ui::setFont(List1, "Courier New", 14.25, true);
  List1->setStyleSheet(kListStyle);
  List1->setFocusPolicy(Qt::NoFocus);

  const char* headings[] = {"LENGTH", "QUANTITY"};
  for (int i = 0; i < 2; ++i) {
    QLabel* l = ui::addLabel(this, ui::arrayName("Label1", i), headings[i], {3900 + 2250.0 * i, 600, 2100, 375},
                             ui::Align::Centre);
    ui::setForeColor(l, ui::vbYellow);
    ui::setFont(l, "Arial", 12, true);
  }
  txtTarget = ui::addTextBox(this, "txtTarget", {}, {3900, 1020, 2100, 700});
  txtQty = ui::addTextBox(this, "txtQty", {}, {6150, 1020, 2100, 700});
  for (QLineEdit* e : {txtTarget, txtQty}) {
    ui::setFont(e, "Courier New", 20, true);
    e->setStyleSheet(kBoxStyle);
    e->installEventFilter(this);
  }
  const KeypadKeys keys = AddKeypadKeys(this, 3900, 1920, 1380, 1260, 120, "BackSpace");
  keypad::WireDigitsAndBackSpace(*this, keys.backSpace, [this](const keypad::Change& c) { key(c); });
  // A second point is not refused: a length is read up to it.
  connect(keys.decimal, &QPushButton::clicked, this, [this] { key([](std::string& t) { t += '.'; }); });

  QPushButton* cmdExit = command(this, "cmdExit", "Return to Work Order Screen", {8700, 600, 3000, 1100});
  QPushButton* cmdSaveAs = command(this, "cmdSaveAs", "Save List", {8700, 1900, 3000, 1100});
  QPushButton* cmdErase = command(this, "cmdErase", "Clear List", {8700, 3200, 3000, 1100});
  QPushButton* cmdDelete = command(this, "cmdDelete", "Delete Selected Item from List", {8700, 4500, 3000, 1100});
  QPushButton* cmdAdd = command(this, "cmdAdd", "Add Position && Quantity to List", {8700, 5800, 3000, 1100});
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  connect(cmdSaveAs, &QPushButton::clicked, this, [this] { cmdSaveAs_Click(); });
  connect(cmdErase, &QPushButton::clicked, this, [this] { cmdErase_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
}

void frmNewWorkOrder::Form_Load() {
  setTop(1);
  setLeft(1);
}

void frmNewWorkOrder::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  sizeToFrame(frame().Width(), frame().Height());
  // The visit a stop broke off (the E-stop, then the start-up that hid the screen) goes on with
  // everything typed, so that it can still be saved.
  if (!leftByOperator_) return;
  leftByOperator_ = false;
  // An unsaved list of an earlier visit goes without a question.
  List1->clear();
  txtTarget->clear();
  txtQty->clear();
  activeBox_ = 0;
  txtTarget->setFocus();
}

bool frmNewWorkOrder::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if ((t == QEvent::FocusIn || t == QEvent::MouseButtonPress) && (watched == txtTarget || watched == txtQty))
    activeBox_ = watched == txtTarget ? 0 : 1;
  return ui::Screen::eventFilter(watched, event);
}

void frmNewWorkOrder::key(const std::function<void(std::string&)>& change) {
  keypad::EditAtEnd(activeBox_ == 0 ? txtTarget : txtQty, change);
}

void frmNewWorkOrder::cmdAdd_Click() {
  if (txtTarget->text().isEmpty()) return;
  // Refused as typed, before the list or the boxes change, so that the operator corrects it.
  if (const std::string why = RefuseEntry(List1->count(), s(txtQty->text())); !why.empty()) {
    services_.ShowRedMessage(why);
    return;
  }
  txtQty->setText(QString::fromStdString(EntryQuantityBox(s(txtQty->text()))));
  listSaved_ = false;
  List1->addItem(QString::fromStdString(
      EntryText(s(txtTarget->text()), s(txtQty->text()), services_.settings.MetricUnits() != "0")));
  txtTarget->clear();
  txtQty->clear();
  List1->setCurrentRow(-1);
  List1->clearSelection();
  activeBox_ = 0;
  txtTarget->setFocus();
}

void frmNewWorkOrder::cmdDelete_Click() {
  const int row = List1->currentRow();
  if (row < 0 || !List1->item(row)->isSelected()) return;
  delete List1->takeItem(row);
  List1->setCurrentRow(-1);
  List1->clearSelection();
}

frmNewWorkOrder::Save frmNewWorkOrder::cmdSaveAs_Click() {
  const std::string app = services_.folders.RegistryAppName();
  std::string folder = GetSetting(app, "Settings", "varpath", kDefaultFolder);
  if (folder.empty()) folder = kDefaultFolder;
  FileSaveRequest request;
  request.filter = "Comma Seperated Files (*.CSV)|*.csv";
  request.title = "Save Work Order File";
  request.initialFolder = folder;
  const SaveAnswer answer = SaveFileDialogAnswer(request);
  // A stop closing the dialog is no answer of the operator's: nothing is saved, and the question
  // that asked for the save leaves the list as it was, to ask again.
  if (answer.brokenOff) return Save::BrokenOff;
  const std::optional<std::string>& path = answer.path;
  if (!path || path->empty()) return Save::Cancelled;
  std::vector<std::string> entries;
  for (int i = 0; i < List1->count(); ++i) entries.push_back(s(List1->item(i)->text()));
  std::string error;
  // Written whole or not at all: a failed write leaves no partial file behind. A place outside
  // TSST_HOME (the files beside the program among them) is refused, named as it was chosen.
  const auto target = fs::mapPathForWriting(*path);
  if (!target) error = "Path not found: " + fs::stationPath(*path);
  if (!target || !fs::writeFileAtomic(*target, WorkOrderFileText(entries),
                                      fs::stdfs::perms::owner_read | fs::stdfs::perms::owner_write |
                                          fs::stdfs::perms::group_read | fs::stdfs::perms::others_read,
                                      &error)) {
    services_.ShowRedMessage("The work order could not be saved: " + error);
    return Save::Failed;
  }
  SaveSetting(app, "Settings", "varpath", fs::folderText(*path));
  listSaved_ = true;
  List1->clear();
  return Save::Saved;
}

bool frmNewWorkOrder::offerSave(const std::string& question) {
  if (listSaved_) return true;
  MsgRequest request;
  request.text = question;
  request.buttons = MsgButtons::YesNo;
  // The E-stop (or a start-up) breaking the work off does not answer for the operator, neither
  // here nor in the save dialog Yes opens: the list stays as typed, and the question comes again
  // at the next press.
  request.notAnsweredOnBreakOff = true;
  const MsgResult answer = ShowMsgBox(request);
  if (answer == MsgResult::Cancel) return false;
  if (answer != MsgResult::Yes) return true;
  const Save saved = cmdSaveAs_Click();
  return saved == Save::Saved || saved == Save::Cancelled;
}

void frmNewWorkOrder::cmdErase_Click() {
  if (!offerSave("Save File before clearing list?")) return;
  List1->clear();
}

void frmNewWorkOrder::cmdExit_Click() {
  if (!offerSave("Save File before Exiting?")) return;
  leftByOperator_ = true;
  Hide();
  shell_->DisplayScreen(screen::frmWorkOrder);
}

}  // namespace tsst::work_orders

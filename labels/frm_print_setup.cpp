/*
 * Builds the printer setup screen and moves its values between the controls, the label settings in
 * memory and tblPrintSettings. Display fills the lists, selects the stored entries and then notes
 * the printer type and port that CANCEL and SAVE later go back to or compare with. A printer type
 * goes to memory as soon as its button is pressed, while the other entries wait for
 * cmdUpdate_Click, which checks, writes and reloads in that order. The connection opened while
 * filling is used again by the save and released when either button closes the screen.
 */
#include "labels/frm_print_setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "devices/api/inkjet_api.h"
#include "labels/label_printer.h"
#include "labels/screen_look.h"
#include "labels/settings_screen_rules.h"
#include "platform/db/database.h"
#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr uint32_t kLightYellow = 0x80FFFF;

constexpr auto q = qText;
constexpr auto s = stdText;

// The paper lists' keys and the entry each shows without a row (or after a failed load).
struct PaperList {
  const char* key;
  // A pointer to member, so that one constant table can serve the screen object at hand through
  // this->*box.
  QComboBox* frmPrintSetup::*box;
  const char* fallback;
};
// Loading loops over these three rows, but UpdateSettings writes the same keys one by one, so a
// list added here needs a line there too.
constexpr PaperList kPaperLists[] = {{"FONTSIZE", &frmPrintSetup::cmboFontSize, "10"},
                                     {"LEFTMARGIN", &frmPrintSetup::cmboLeftMargin, "0"},
                                     {"BLANKLINES", &frmPrintSetup::cmboBlankLines, "0"}};

// Both ends are included, so 0 to 4 gives five entries. Nothing is left selected: GetSavedSetting
// takes an index below 0 as the sign that a list still needs its default.
void fillNumbers(QComboBox* box, int from, int to) {
  box->clear();
  for (int n = from; n <= to; ++n) box->addItem(QString::number(n));
  box->setCurrentIndex(-1);
}

}  // namespace

frmPrintSetup::frmPrintSetup(ui::MdiFrame& frame, Services& services, LabelPrinter& labels,
                             Notices& notices, Slot<InkJetApi>& inkJet)
    : ui::Screen(frame, screen::frmPrintSetup, {1, 1, 12645, 8520}),
      services_(services),
      labels_(labels),
      notices_(notices),
      inkJet_(inkJet) {
  setCaptionText("Print Label Layout");
  ui::setBackColor(this, ui::vbBlack);
  ui::setFont(this, "Arial", 14.25);
  Label6 = ui::addLabel(this, "Label6", "Printer Setup", {0, 0, 12645, 495}, ui::Align::Centre);
  ui::setForeColor(Label6, ui::vbYellow);
  ui::setBackColor(Label6, kHeadingBack);
  Label6->setFrameShape(QFrame::Box);
  Frame3 = addBorderlessFrame(this, "Frame3", 0, 600, 12645, 7080);
  ui::setBackColor(Frame3, ui::vbBlack);

  chkPrintLabels = ui::addCheck(Frame3, "chkPrintLabels", "Check Here to Enable Printing", {4200, 95, 4275, 555});
  chkPrintLabels->setChecked(true);
  ui::setBackColor(chkPrintLabels, ui::vbBlack);
  ui::setForeColor(chkPrintLabels, kLightYellow);
  ui::setFont(chkPrintLabels, "Arial", 12, true);
  cmdUpdate = ui::addButton(Frame3, "cmdUpdate", "SAVE", {8580, 0, 1695, 675});
  cmdCancel = ui::addButton(Frame3, "cmdCancel", "CANCEL", {10470, 0, 1695, 675});
  for (QPushButton* b : {cmdUpdate, cmdCancel}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setForeColor(b, ui::vbBlack);
    ui::setFont(b, "Microsoft Sans Serif", 12, true);
  }
  Label11 = ui::addLabel(Frame3, "Label11", "Select Printer Type", {4350, 1140, 3825, 435}, ui::Align::Centre);
  ui::setForeColor(Label11, kLightOrange);
  ui::setFont(Label11, "Arial", 14.25, true);
  const char* types[] = {"NO PRINTER", "PAPER LABEL PRINTER", "INK JET PRINTER"};
  for (int i = 0; i < 3; ++i) {
    cmdPrinterType[i] = ui::addButton(Frame3, ui::arrayName("cmdPrinterType", i), types[i], {4350, 1560.0 + i * 960, 3855, 855});
    ui::setFont(cmdPrinterType[i], "Microsoft Sans Serif", 14.25);
    // The captured i is the printer state itself (0 none, 1 paper, 2 ink jet), so the captions
    // above must keep this order.
    connect(cmdPrinterType[i], &QPushButton::clicked, this, [this, i] { DisplayPrinterType(i); });
  }

  // The two frames share one place on the screen and DisplayPrinterType shows at most one of them.
  // Their indexes are one below the printer type: frame 0 belongs to type 1, frame 1 to type 2.
  fraPrinterType[0] = ui::addFrame(Frame3, ui::arrayName("fraPrinterType", 0), "Paper Label Printer ", {2040, 4500, 8415, 2445});
  fraPrinterType[1] = ui::addFrame(Frame3, ui::arrayName("fraPrinterType", 1), "Ink Jet Printer", {2040, 4500, 8430, 2415});
  fraPrinterType[1]->hide();
  // The caption takes the same top as its entry from value below. It ends at 1140 + 3000 = 4140,
  // which leaves 120 before the entry starts at 4260.
  auto row = [](QGroupBox* f, const QString& name, const char* caption, double top) {
    QLabel* l = ui::addLabel(f, name, caption, {1140, top, 3000, 450}, ui::Align::Right);
    ui::setForeColor(l, ui::vbWhite);
  };
  const auto value = [](double top) { return ui::TwRect{4260, top, 1260, 450}; };
  row(fraPrinterType[0], "Label2", "Font Size", 300);
  cmboFontSize = ui::addListCombo(fraPrinterType[0], "cmboFontSize", value(300));
  row(fraPrinterType[0], "Label4", "Left Margin Spaces", 930);
  cmboLeftMargin = ui::addListCombo(fraPrinterType[0], "cmboLeftMargin", value(930));
  row(fraPrinterType[0], "Label5", "Blank Lines From Top", 1560);
  cmboBlankLines = ui::addListCombo(fraPrinterType[0], "cmboBlankLines", value(1560));
  cmdTest = ui::addButton(fraPrinterType[0], "cmdTest", "Print a Test Label", {6300, 720, 1545, 975});
  cmdTest->hide();
  row(fraPrinterType[1], ui::arrayName("Label8", 0), "Print Head Offset", 300);
  txtPrintHeadOff = ui::addTextBox(fraPrinterType[1], "txtPrintHeadOff", "", value(300));
  row(fraPrinterType[1], ui::arrayName("Label8", 1), "Label Offset", 930);
  txtLabelOffset = ui::addTextBox(fraPrinterType[1], "txtLabelOffset", "", value(930));
  row(fraPrinterType[1], "Label10", "Ink Jet Printer Port", 1560);
  cmdboInkJetSerialPort = ui::addListCombo(fraPrinterType[1], "cmdboInkJetSerialPort", value(1560));
  cmdInkJet = ui::addButton(fraPrinterType[1], "cmdInkJet", "INK JET", {6300, 720, 1545, 975});
  for (QGroupBox* f : fraPrinterType) {
    ui::setBackColor(f, ui::vbBlack);
    ui::setForeColor(f, ui::vbWhite);
  }
  for (QGroupBox* f : fraPrinterType) RowsBelowCaption(f);
  for (QLineEdit* t : {txtPrintHeadOff, txtLabelOffset}) ui::selectAllOnFocus(t);
  // Captions longer than their control in this platform's fonts are set smaller.
  for (QWidget* w : std::initializer_list<QWidget*>{chkPrintLabels, cmdTest, cmdInkJet, cmdPrinterType[0],
                                                    cmdPrinterType[1], cmdPrinterType[2]})
    ui::fitCaption(w);
  EntriesReadableOnBlack(this);

  connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
  connect(cmdInkJet, &QPushButton::clicked, this, [this] { cmdInkJet_Click(); });
  // Esc takes the same path as the SAVE button, with its checks and its staying open on failure,
  // and not the path of CANCEL.
  setKeyActions({}, [this] { cmdUpdate_Click(); });
}

void frmPrintSetup::Form_Load() {
  setLeft(1);
  setTop(1);
}

void frmPrintSetup::Form_Resize() {
  SizeAndCentre(*this, Frame3, Label6);
  for (QGroupBox* f : fraPrinterType) RowsBelowCaption(f);
}

// Initialize has to run before GetSavedSetting, because it empties and refills the lists; run
// afterwards it would drop the selections just made.
void frmPrintSetup::Display() {
  Initialize();
  GetSavedSetting();
  LoadInkJetSerialPortCombo();
  // The port in memory, which the start-up's port search may have found and never stored. One
  // outside the list is offered too, so that SAVE keeps it.
  const QString port = QString::number(labels_.InkJetPort());
  // The list holds 0 to 20, so a port of 25 in memory becomes a twenty-second entry and is then
  // selected.
  if (cmdboInkJetSerialPort->findText(port) < 0) cmdboInkJetSerialPort->addItem(port);
  ui::setComboText(cmdboInkJetSerialPort, port);
  // Noted at opening because the type buttons change the selection in memory well before SAVE
  // compares it.
  inkJetAtOpening_ = labels_.InkJetPrinterSelected();
  portAtOpening_ = labels_.InkJetPort();
  Show();
  ZOrder();
  host().pumpEvents();
  // The layout is done again once the window is shown and its pending events have run, so that it
  // works from the sizes the window has by then.
  Form_Resize();
  // Must be read before DisplayPrinterType, which writes the state. This is the value CANCEL puts
  // back.
  stateAtOpening_ = labels_.CurrentPrinterState();
  DisplayPrinterType(stateAtOpening_);
}

// Each fallback in kPaperLists has to lie within its range here (10 within 6 to 40, 0 within the
// other two), or the default could not be found in its list.
void frmPrintSetup::Initialize() {
  fillNumbers(cmboLeftMargin, 0, 100);
  fillNumbers(cmboBlankLines, 0, 4);
  fillNumbers(cmboFontSize, 6, 40);
}

void frmPrintSetup::LoadInkJetSerialPortCombo() {
  fillNumbers(cmdboInkJetSerialPort, 0, 20);
  // Port 0 is only a starting selection; Display replaces it with the port in memory.
  cmdboInkJetSerialPort->setCurrentIndex(0);
}

// The two distances come from memory, the paper entries and the printing check box from the table.
// A vb::Error is shown and goes no further, so the screen still opens, with the closing loop
// giving defaults to the lists that the load did not reach.
void frmPrintSetup::GetSavedSetting() {
  try {
    txtPrintHeadOff->setText(q(vb::CStr(labels_.InkJetHeadOffset())));
    txtLabelOffset->setText(q(vb::CStr(labels_.InkJetLabelOffset())));
    conn_ = db::Connection::open(services_.folders.PrintLabelsDbPath(), db::Origin::Own);
    db::Recordset rs = db::Recordset::openTable(conn_, "tblPrintSettings");
    for (const PaperList& list : kPaperLists) {
      // One recordset serves all keys by changing its filter. A key without a row leaves it at the
      // end, and the fallback is taken, for example 10 for FONTSIZE.
      rs.setFilter({{"FieldName", db::Op::Eq, list.key}});
      ui::setComboText(this->*list.box, rs.eof() ? list.fallback : q(rs.text("FieldText")));
    }
    rs.setFilter({{"FieldName", db::Op::Eq, "PRINTLABELS"}});
    if (rs.eof()) {
      chkPrintLabels->setChecked(true);
    } else {
      const db::Value v = rs.value("FieldValueBool");
      // A row with a null value counts as unchecked, whereas a row that is absent altogether
      // counts as checked.
      chkPrintLabels->setChecked(!v.isNull() && v.toBool());
    }
  } catch (const vb::Error& e) {
    notices_.ShowRedMessage(e.report("Error #: "));
  }
  // A list the load left without a selection shows its default, never an empty entry.
  for (const PaperList& list : kPaperLists)
    if ((this->*list.box)->currentIndex() < 0) ui::setComboText(this->*list.box, list.fallback);
}

// Memory is changed here and not on SAVE, so InkJetPrinterSelected already answers for the new
// type when DataHasErrors and UpdateSettings ask. An index outside 0 to 2 marks no button and
// hides both frames, but is still passed on as the state.
void frmPrintSetup::DisplayPrinterType(long index) {
  for (QPushButton* b : cmdPrinterType) ui::setBackColor(b, ui::vbButtonFace);
  if (index >= 0 && index < 3) ui::setBackColor(cmdPrinterType[static_cast<size_t>(index)], ui::vbGreen);
  labels_.SetPrinterState(index);
  cmdTest->setVisible(index == 1);
  fraPrinterType[0]->setVisible(index == 1);
  fraPrinterType[1]->setVisible(index == 2);
}

// With another printer type chosen, the typed distances are neither checked nor taken, and false
// lets the save go on. Otherwise both are read before either is stored, so one bad entry leaves
// both values in memory as they were.
bool frmPrintSetup::DataHasErrors() {
  if (!labels_.InkJetPrinterSelected()) return false;
  std::string message;
  const auto numbers = CheckDistanceEntries(
      {{"PRINT HEAD OFFSET", s(txtPrintHeadOff->text())}, {"LABEL OFFSET", s(txtLabelOffset->text())}}, message);
  if (!numbers) {
    notices_.QueueMessage(message);
    return true;
  }
  labels_.SetInkJetHeadOffset((*numbers)[0]);
  labels_.SetInkJetLabelOffset((*numbers)[1]);
  return false;
}

bool frmPrintSetup::UpdateSettings() {
  try {
    // The connection is absent here when GetSavedSetting could not open it, so SAVE makes another
    // try.
    if (!conn_) conn_ = db::Connection::open(services_.folders.PrintLabelsDbPath(), db::Origin::Own);
    // The port goes to memory first because its row below is written from there; when false is
    // returned, the caller puts the old one back.
    labels_.SetInkJetPort(cmdboInkJetSerialPort->currentText().toInt());
    // An error thrown before commit leaves this block with the transaction uncommitted, so the
    // rows are stored together or not at all.
    db::Transaction transaction(*conn_);
    db::Recordset rs = db::Recordset::openTable(conn_, "tblPrintSettings");
    auto text = [&rs](const char* key, const std::string& value) {
      WriteKeyedRow(rs, "FieldName", key, "FieldText", value);
    };
    text("FONTSIZE", s(cmboFontSize->currentText()));
    text("LEFTMARGIN", s(cmboLeftMargin->currentText()));
    text("BLANKLINES", s(cmboBlankLines->currentText()));
    WriteKeyedRow(rs, "FieldName", "PRINTLABELS", "FieldValueBool", chkPrintLabels->isChecked());
    text("PrinterState", std::to_string(labels_.CurrentPrinterState()));
    text("InkJetPrinterPort", std::to_string(labels_.InkJetPort()));
    // Only the distances that belong to the chosen printer are written: the gap for paper or no
    // printer, the two offsets for ink jet. The rows of the other kind stay as they are in the
    // table.
    if (!labels_.InkJetPrinterSelected()) {
      text("PrintNothingToleranceIn", vb::CStr(labels_.NotBeingUsedGapInches()));
    } else {
      text("PrintHeadOffsetIn", vb::CStr(labels_.InkJetHeadOffsetInches()));
      text("InkLabelOffsetIn", vb::CStr(labels_.InkJetLabelOffsetInches()));
    }
    rs.clearFilter();
    transaction.commit();
    return true;
  } catch (const vb::Error& e) {
    notices_.ShowRedMessage(e.report("Error #: "));
    return false;
  }
}

void frmPrintSetup::cmdUpdate_Click() {
  // What SAVE takes into memory before writing, put back when the write fails.
  const int port = labels_.InkJetPort();
  // Read and put back through the matching Inches calls, so the unit is the same both ways.
  const double head = labels_.InkJetHeadOffsetInches();
  const double label = labels_.InkJetLabelOffsetInches();
  // The copies above must be taken before this call, since it puts the new distances into memory
  // when both are valid.
  if (DataHasErrors()) return;
  if (!UpdateSettings()) {
    labels_.SetInkJetPort(port);
    labels_.SetInkJetHeadOffsetInches(head);
    labels_.SetInkJetLabelOffsetInches(label);
    return;
  }
  conn_.reset();
  labels_.GetPrintLabelInfo();
  // Changing from paper to ink jet calls the link even on the same port, and so does a new port
  // with ink jet kept. Changing away from ink jet does not.
  if (labels_.InkJetPrinterSelected() &&
      (labels_.InkJetPrinterSelected() != inkJetAtOpening_ || labels_.InkJetPort() != portAtOpening_))
    inkJet_->OnInkJetSettingsChanged();
  Hide();
}

void frmPrintSetup::cmdCancel_Click() {
  // Only the type needs putting back, because the other entries reach memory through SAVE alone.
  labels_.SetPrinterState(stateAtOpening_);
  conn_.reset();
  Hide();
}

void frmPrintSetup::cmdTest_Click() {
  // Printed with the font size, margin and blank lines in memory, so entries not yet saved do not
  // show on the test label. The two empty object texts make printObject return at once.
  labels_.PrintPaperLabel("TalaStop Test Print 1", "TalaStop Print Line 2", "TalaStop Test Print 3",
                          "TalaStop Test Print 4", "", "");
}

void frmPrintSetup::cmdInkJet_Click() { inkJet_->Display(); }

}  // namespace tsst

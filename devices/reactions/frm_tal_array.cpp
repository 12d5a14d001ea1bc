/*
 * Builds the options screen, fills it from the settings and turns its controls back into a
 * TalArrayOptions for BinLights. Display shows and places the window, then runs GetFields and
 * ShowOptions; Apply and Cancel each tell BinLights and then hide the screen. Diagnostics flow the
 * other way: BinLights calls its changed hook and showState redraws the two lists and the lit bin.
 * Control indexes are shifted: array 1 has check box 3 and port list 4, array 2 has check box 4
 * and port list 5.
 */
#include "devices/reactions/frm_tal_array.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

QComboBox* addList(QWidget* parent, const QString& name, const ui::TwRect& r) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(false);  // an entry to pick, never typed text
  ui::setGeometryTw(c, r);
  return c;
}

QListWidget* addListBox(QWidget* parent, const QString& name, const ui::TwRect& r) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  ui::setGeometryTw(l, r);
  return l;
}

// Rebuilds the list only when the number of rows or one row's text differs, since clearing it
// would drop the selection and scroll position at every refresh. Three rows against four lines
// skip the comparison and rebuild at once; equal counts are compared row by row up to the first
// difference.
void fillList(QListWidget* list, const std::deque<std::string>& lines) {
  if (list->count() == static_cast<int>(lines.size())) {
    bool same = true;
    for (int i = 0; same && i < list->count(); ++i)
      same = list->item(i)->text().toStdString() == lines[static_cast<size_t>(i)];
    if (same) return;
  }
  list->clear();
  for (const std::string& line : lines) list->addItem(QString::fromStdString(line));
}

}  // namespace

frmTalArray::frmTalArray(ui::MdiFrame& frame, Services& services, BinLightLink& link1,
                         BinLightLink& link2, BinLightsCalls calls)
    : ui::Screen(frame, screen::frmTalArray, {1, 1, 11700, 7400}),
      services_(services),
      bins_(services, link1, link2, std::move(calls)) {
  setCaptionText("TalArray Options Screen");
  ui::setFont(this, "Microsoft Sans Serif", 9.75);
  ui::setBackColor(this, ui::vbBlack);
  ui::setForeColor(this, ui::vbYellow);

  Label4 = ui::addLabel(this, "Label4", "TalArray Options Screen", {120, 40, 11400, 420},
                        ui::Align::Centre);
  ui::setFont(Label4, "Arial", 14.25, true);
  Frame2 = ui::addFrame(this, "Frame2", "", {120, 480, 11400, 6750});

  Frame1 = ui::addFrame(Frame2, "Frame1", "CONFIGURATION", {120, 150, 6300, 1080});
  const char* hasCaption[] = {"Has TalArray 1 (1-64)", "Has TalArray 2 (65-128)"};
  // The index is that of the check box; its port list is one higher and its caption three lower.
  // For i = 4 that gives the caption of TalArray 2, port list 5 and a top of 270 + 390 = 660.
  for (int i = 3; i <= 4; ++i) {
    const double top = 270 + (i - 3) * 390;
    chkAccessories[i] =
        ui::addCheck(Frame1, ui::arrayName("chkAccessories", i), hasCaption[i - 3], {120, top, 3300, 360});
    ui::addLabel(Frame1, ui::arrayName("lblPort", i + 1), "Serial Port:", {3600, top + 30, 1140, 300});
    cmboPorts[i + 1] = addList(Frame1, ui::arrayName("cmboPorts", i + 1), {4800, top, 1200, 360});
  }

  Frame4 = ui::addFrame(Frame2, "Frame4", "SELECT HOW THE BINS ARE LAYED OUT", {120, 1290, 6300, 660});
  optHorizontal[0] = ui::addOption(Frame4, ui::arrayName("optHorizontal", 0), "Horizontally", {240, 270, 2400, 330});
  optHorizontal[1] = ui::addOption(Frame4, ui::arrayName("optHorizontal", 1), "Vertically", {3240, 270, 2400, 330});

  Frame5 = ui::addFrame(Frame2, "Frame5", "SELECT WHERE BIN ONE STARTS ON #1", {120, 2010, 6300, 660});
  Frame8 = ui::addFrame(Frame2, "Frame8", "SELECT WHERE BIN ONE STARTS ON #2", {120, 2730, 6300, 660});
  // Boxes 0 and 1 belong to array 1, 2 and 3 to array 2; even ones switch rows, odd ones columns.
  // Box 3 thus lands in Frame8 at left 120 + 3060 = 3180.
  for (int i = 0; i < 4; ++i) {
    QGroupBox* f = i < 2 ? Frame5 : Frame8;
    const double left = 120 + (i % 2) * 3060;
    chkInvert[i] = ui::addCheck(f, ui::arrayName("chkInvert", i),
                                i % 2 == 0 ? "Switch the Rows Direction" : "Switch the Columns Direction",
                                {left, 270, 3000, 330});
  }

  frameDual = ui::addFrame(Frame2, "frameDual", "SELECT THE WAY A DUAL TALARRAY OPERATES",
                           {120, 3450, 6300, 960});
  optDualMode[0] = ui::addOption(frameDual, ui::arrayName("optDualMode", 0),
                                 "Fill across 1-8 in 1 TalArray, 9-16 in the next.", {240, 270, 5900, 330});
  optDualMode[1] = ui::addOption(frameDual, ui::arrayName("optDualMode", 1),
                                 "Fill one TalArray 1-64, then 65-128 in the next.", {240, 600, 5900, 330});
  // Each pair of options chooses on its own.
  for (QWidget* holder : {static_cast<QWidget*>(Frame4), static_cast<QWidget*>(frameDual)})
    for (auto* o : holder->findChildren<QRadioButton*>()) o->setAutoExclusive(true);

  Frame9 = ui::addFrame(Frame2, "Frame9", "FRAME ORIENTATION", {120, 4470, 6300, 660});
  chkSwap = ui::addCheck(Frame9, "chkSwap", "Swap TalArrays 1 and 2", {240, 270, 4900, 330});

  Frame6 = ui::addFrame(Frame2, "Frame6", "SELECT THE FIELD CONTAINING THE TALARRAY BIN NUMBERS",
                        {120, 5190, 6300, 1440});
  cmboTalArrayField = addList(Frame6, "cmboTalArrayField", {120, 330, 6060, 380});
  cmdApply = ui::addButton(Frame6, "cmdApply", "Apply Changes", {120, 810, 2940, 500});
  cmdCancel = ui::addButton(Frame6, "cmdCancel", "Cancel", {3240, 810, 2940, 500});

  Frame7 = ui::addFrame(Frame2, "Frame7", "DIAGNOSTICS", {6540, 150, 4740, 6480});
  ui::addLabel(Frame7, "lblDiagnostics", "Diagnostics", {120, 270, 2800, 300});
  List1 = addListBox(Frame7, "List1", {120, 570, 2800, 3360});
  ui::addLabel(Frame7, "lblBinQue", "Bin Que", {3040, 270, 1580, 300});
  List2 = addListBox(Frame7, "List2", {3040, 570, 1580, 3360});
  ui::addLabel(Frame7, "lblCurrentBin", "Current BIN Light:", {120, 4030, 1900, 330});
  lblBinDisplayed = ui::addLabel(Frame7, "lblBinDisplayed", "OFF", {2040, 4030, 1500, 330});
  ui::setFont(lblBinDisplayed, "Microsoft Sans Serif", 9.75, true);
  cmdManualNext = ui::addButton(Frame7, "cmdManualNext", "Simulate Next Button", {120, 4460, 4500, 440});
  cmdLoadForBinTesting = ui::addButton(Frame7, "cmdLoadForBinTesting",
                                       "Clear Bin, Bin Cue and Load For Bin Testing", {120, 4940, 4500, 440});
  cmdClearBinQue = ui::addButton(Frame7, "cmdClearBinQue", "Clear Bin and Bin Que", {120, 5420, 4500, 440});
  cmdSaveToFile = ui::addButton(Frame7, "cmdSaveToFile", "Save To File", {120, 5900, 4500, 440});
  for (QListWidget* l : {List1, List2}) {
    ui::setBackColor(l, ui::vbWhite);
    ui::setForeColor(l, ui::vbBlack);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{chkInvert[0], chkInvert[1], chkInvert[2],
                                                   chkInvert[3]})
    ui::fitCaption(w);
  // The boxes and round marks stay visible on black.
  for (QAbstractButton* b : Frame2->findChildren<QAbstractButton*>()) {
    // Push buttons are abstract buttons too, so the search finds them; they keep their own
    // colours.
    if (qobject_cast<QPushButton*>(b)) continue;
    // Starts from the button's current palette so that only the two roles set below change.
    QPalette p = b->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    b->setPalette(p);
  }

  // The toggled signal comes from a change made in code as well as from a click, so ShowOptions
  // can set it off too.
  connect(chkAccessories[4], &QCheckBox::toggled, this, [this] { chkAccessories_Click(4); });
  connect(chkAccessories[3], &QCheckBox::toggled, this, [this] { chkAccessories_Click(3); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdManualNext, &QPushButton::clicked, this, [this] { bins_.SimulateNext(); });
  connect(cmdLoadForBinTesting, &QPushButton::clicked, this, [this] { bins_.LoadForBinTesting(); });
  connect(cmdClearBinQue, &QPushButton::clicked, this, [this] { bins_.ClearBinAndBinQue(); });
  connect(cmdSaveToFile, &QPushButton::clicked, this, [this] { bins_.SaveToFile(); });

  // Hooked up last because showState writes to List1, List2 and lblBinDisplayed, which must exist
  // by then.
  bins_.changed = [this] { showState(); };
  // A first fill, as the hook only reports changes from now on.
  showState();
}

void frmTalArray::showState() {
  fillList(List1, bins_.Log());
  fillList(List2, bins_.BinQueue());
  ui::setCaption(lblBinDisplayed, QString::fromStdString(bins_.BinDisplayed()));
}

void frmTalArray::Display() {
  Show();
  ZOrder();
  // Lets the pending show and resize events run before the frame's size is read for the placing.
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  centreOn(frame().Width(), {Label4, Frame2});
  Frame2->setVisible(true);
  bins_.setLoadedForBinTesting(false);
  // GetFields enters "NONE SELECTED" before it reads the database, so that entry is already there
  // when the read throws. ShowOptions stands outside the try, so the stored options appear either
  // way.
  try {
    GetFields();
  } catch (const vb::Error& e) {
    // Layout.mdb could not be read: the list offers "NONE SELECTED" alone.
    services_.ShowRedMessage(e.report());
  }
  ShowOptions();
}

// Rebuilds the drop-down list and the two vectors together, so they must be cleared together. The
// vectors lack the "NONE SELECTED" row: row n of the list, from 1 on, matches element n - 1 in
// each of them.
void frmTalArray::GetFields() {
  cmboTalArrayField->clear();
  FieldLabels.clear();
  FieldIDNums.clear();
  cmboTalArrayField->addItem("NONE SELECTED", QVariant::fromValue<qlonglong>(0));
  // Mirrors the list row by row, including the leading 0, so a position in items is also a row in
  // the list. With fields 12 and 30 it holds 0, 12, 30, and field 30 is row 2.
  std::vector<long> items{0};
  for (const BinField& f : BinFieldChoices(services_.folders.LayoutDbPath())) {
    cmboTalArrayField->addItem(QString::fromStdString(f.label), QVariant::fromValue<qlonglong>(f.idNum));
    FieldLabels.push_back(f.label);
    FieldIDNums.push_back(f.idNum);
    items.push_back(f.idNum);
  }
  cmboTalArrayField->setCurrentIndex(
      BinFieldListIndex(items, services_.settings.TalArrayUserFieldIDNum()));
}

void frmTalArray::ShowOptions() {
  const TalArrayOptions o = TalArrayOptions::FromSettings(services_.settings);
  // Element 0 belongs to cmboPorts[4] and element 1 to cmboPorts[5], hence the i - 4 below.
  const std::optional<int> ports[] = {o.port1, o.port2};
  for (int i = 4; i <= 5; ++i) {
    // Display runs this each time, so without clearing, the seventeen entries would pile up.
    cmboPorts[i]->clear();
    // Starting at 0 makes the row equal to the port number, which cmdApply_Click relies on when it
    // stores currentIndex as the port.
    for (int n = 0; n <= 16; ++n) cmboPorts[i]->addItem(QString::number(n));
    // A port outside the list (Config.ini edited by hand) leaves the list without a selection.
    cmboPorts[i]->setCurrentIndex(ports[i - 4] ? *ports[i - 4] : -1);
  }
  chkAccessories[3]->setChecked(o.has1);
  chkAccessories[4]->setChecked(o.has2);
  // Called outright because setChecked sends no signal when the box already has that state. At a
  // first showing without a second array the box is already unticked, and the dual frames would
  // otherwise stay visible.
  chkAccessories_Click(4);
  chkInvert[0]->setChecked(o.switchRows);
  chkInvert[1]->setChecked(o.switchCols);
  chkInvert[2]->setChecked(o.switchRows2);
  chkInvert[3]->setChecked(o.switchCols2);
  // Only the chosen option is set; its partner goes off by itself because the pair is
  // auto-exclusive. Option 0 means horizontal here, while in the next line option 1 means filling
  // one array first.
  optHorizontal[o.horizontal ? 0 : 1]->setChecked(true);
  optDualMode[o.fillOne ? 1 : 0]->setChecked(true);
  chkSwap->setChecked(o.swap);
}

// Only the second array's box has an effect: it shows or hides the three frames that matter with
// two arrays. Hidden controls keep their values, and cmdApply_Click still reads them.
void frmTalArray::chkAccessories_Click(int index) {
  if (index != 4) return;
  const bool two = chkAccessories[4]->isChecked();
  for (QWidget* f : {static_cast<QWidget*>(frameDual), static_cast<QWidget*>(Frame8),
                     static_cast<QWidget*>(Frame9)})
    f->setVisible(two);
}

void frmTalArray::cmdApply_Click() {
  TalArrayOptions o;
  o.switchRows = chkInvert[0]->isChecked();
  o.switchCols = chkInvert[1]->isChecked();
  o.switchRows2 = chkInvert[2]->isChecked();
  o.switchCols2 = chkInvert[3]->isChecked();
  o.horizontal = optHorizontal[0]->isChecked();
  // Read from option 0, so fillOne is true whenever "fill across" is not marked.
  o.fillOne = !optDualMode[0]->isChecked();
  o.swap = chkSwap->isChecked();
  // Stores the field's ID carried by the entry, not its row. Without a selection fieldItem keeps
  // the value it was constructed with.
  if (cmboTalArrayField->currentIndex() >= 0)
    o.fieldItem = static_cast<long>(cmboTalArrayField->currentData().toLongLong());
  o.has1 = chkAccessories[3]->isChecked();
  o.has2 = chkAccessories[4]->isChecked();
  // Row and port number are the same, so row 3 is port 3. An index of -1, meaning no selection, is
  // not stored as a port.
  if (cmboPorts[4]->currentIndex() >= 0) o.port1 = cmboPorts[4]->currentIndex();
  if (cmboPorts[5]->currentIndex() >= 0) o.port2 = cmboPorts[5]->currentIndex();
  bins_.ApplyOptions(o);
  Hide();
}

// The controls are not put back here; the next Display loads them from the settings again.
void frmTalArray::cmdCancel_Click() {
  bins_.CancelOptions();
  Hide();
}

// Any number other than 1 starts array 2. The result is kept first so that the screen is hidden
// after success and failure alike.
bool frmTalArray::TalArrayInitialize(int array) {
  const bool ok = array == 1 ? bins_.Initialize1() : bins_.Initialize2();
  Hide();
  return ok;
}

}  // namespace tsst

/*
 * Shows and saves the layout of a label: which layout field goes in each place, the separators
 * between them, and the two barcode, image or QR code objects. The constructor builds the controls
 * once; each Display() then fills them, from the label settings in memory and from the layout and
 * print-label databases. Edits stay in the controls until SAVE, which checks them, copies them to
 * memory and writes them in one transaction, putting memory back if the write fails. SAVE works
 * only after a complete filling, which leaves the connection open for it. CANCEL closes that
 * connection and hides the screen.
 */
#include "labels/frm_cq_labels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "labels/label_printer.h"
#include "labels/label_settings.h"
#include "labels/screen_look.h"
#include "labels/settings_screen_rules.h"
#include "platform/db/database.h"
#include "platform/host/host.h"
#include "platform/ui/font_dialog.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// Boxes 0 to 11 are the text places, three on each of four lines; 12 and 13 are the fields of
// objects 1 and 2. The numbers are also the FieldNum keys in tblPrintFields, so renumbering a box
// would move stored layouts.
constexpr int kFieldBoxes = 14;
constexpr int kSeparatorBoxes = 16;
constexpr auto q = qText;
constexpr auto s = stdText;

// What SAVE changes in memory, kept so that a failed write can put it back.
struct KeptValues {
  // Read and put back through the same pair of inch accessors, although the screen's box goes
  // through NotBeingUsedGap().
  double gapInches = 0;
  LabelSettings::LabelObject objects[2];
  int32_t onScreenFontSize = 0;
  bool printOneLabel = false;
  bool printLabels = false;
  bool fractions = false;
  long inkJetLines = 0;

  // Copies both objects whole, so later writes through labels_.Object() do not reach the kept
  // values. A setting that SAVE starts to change in memory must be added here and in restore(), or
  // a failed write leaves the new value in force.
  static KeptValues of(LabelSettings& l, const Services& services) {
    KeptValues k;
    k.gapInches = l.NotBeingUsedGapInches();
    k.objects[0] = l.Object(0);
    k.objects[1] = l.Object(1);
    k.onScreenFontSize = l.OnScreenFontSize();
    k.printOneLabel = services.settings.CQPrintOneLabel();
    k.printLabels = l.LabelPrintingEnabled();
    k.fractions = l.DimsAsFractions();
    k.inkJetLines = l.InkJetLineCount();
    return k;
  }
  // Puts back memory only. The text in the controls stays as the user left it, so SAVE can be
  // pressed again.
  void restore(LabelSettings& l, Services& services) const {
    l.SetNotBeingUsedGapInches(gapInches);
    l.Object(0) = objects[0];
    l.Object(1) = objects[1];
    l.SetOnScreenFontSize(onScreenFontSize);
    services.settings.setCQPrintOneLabel(printOneLabel);
    l.SetLabelPrintingEnabled(printLabels);
    l.SetDimsAsFractions(fractions);
    l.SetInkJetLineCount(static_cast<int32_t>(inkJetLines));
  }
};

}  // namespace

// Builds each control in code and fills in no stored values; those come with Display(). Positions
// inside Frame3 are relative to it, and Form_Resize() hands that frame and the heading to
// SizeAndCentre().
frmCQLabels::frmCQLabels(ui::MdiFrame& frame, Services& services, LabelSettings& labels,
                         Notices& notices)
    : ui::Screen(frame, screen::frmCQLabels, {1, 1, 14100, 9300}),
      services_(services),
      labels_(labels),
      notices_(notices) {
  setCaptionText("Print Label Layout");
  ui::setFont(this, "Arial", 9.75);
  Label6 = ui::addLabel(this, "Label6", "Cutqueue Label Setup", {150, 60, 13800, 435}, ui::Align::Centre);
  ui::setFont(Label6, "Arial", 14.25, true);
  ui::setForeColor(Label6, kLightOrange);
  ui::setBackColor(Label6, kHeadingBack);
  Frame3 = addBorderlessFrame(this, "Frame3", 150, 600, 13800, 8500);

  Label2 = ui::addLabel(Frame3, "Label2",
                        "NOTE: The type of printer can be selected by going into the Main > Setup  Screen.",
                        {120, 60, 9600, 375});
  chkPrintLabels = ui::addCheck(Frame3, "chkPrintLabels", "Check Here to Enable Printing", {120, 480, 4500, 435});
  cmdUpdate = ui::addButton(Frame3, "cmdUpdate", "SAVE", {9960, 60, 1695, 675});
  cmdCancel = ui::addButton(Frame3, "cmdCancel", "CANCEL", {11880, 60, 1695, 675});
  for (QPushButton* b : {cmdUpdate, cmdCancel}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setFont(b, "Arial", 12, true);
  }
  cmdLabelTypes[0] = ui::addButton(Frame3, ui::arrayName("cmdLabelTypes", 0), "Text Information", {120, 1050, 3000, 555});
  cmdLabelTypes[1] = ui::addButton(Frame3, ui::arrayName("cmdLabelTypes", 1), "Bar Codes / Image", {3240, 1050, 3000, 555});
  chkPrintDimsAsFractions = ui::addCheck(Frame3, "chkPrintDimsAsFractions",
                                         "Print Dimensions (Length, Width, Thickness) as fractions",
                                         {6480, 1110, 7200, 435});
  // Both pages take the same rectangle, so one of them has to be hidden at any time;
  // DisplayLabelType() swaps them.
  fraFields[0] = ui::addFrame(Frame3, ui::arrayName("fraFields", 0), "Text Fields", {120, 1740, 13560, 4350});
  fraFields[1] = ui::addFrame(Frame3, ui::arrayName("fraFields", 1), "Barcode / Image Fields", {120, 1740, 13560, 4350});
  buildTextPage();
  buildObjectsPage();

  fraPrinterType0 = ui::addFrame(Frame3, ui::arrayName("fraPrinterType", 0), "Paper Label Printer ", {120, 6240, 13560, 2040});
  lblStackNote = ui::addLabel(fraPrinterType0, "lblStackNote",
                              "Select how many labels are printed when stacking material.", {240, 360, 8000, 330});
  optPrintQty[0] = ui::addOption(fraPrinterType0, ui::arrayName("optPrintQty", 0), "Always print 1 label.", {240, 720, 4200, 380});
  optPrintQty[1] = ui::addOption(fraPrinterType0, ui::arrayName("optPrintQty", 1), "Print 'stacked' # of labels.", {4600, 720, 4500, 380});
  optPrintQty[0]->setChecked(true);
  Label7 = ui::addLabel(fraPrinterType0, "Label7",
                        "(Pusher Mode Only) Print \"NOT BEING USED\" when gap exceeds:", {240, 1260, 8400, 380});
  txtNoLabelGap = ui::addTextBox(fraPrinterType0, "txtNoLabelGap", "", {8760, 1200, 1500, 450});
  ui::selectAllOnFocus(txtNoLabelGap);

  // Before any filling: the text page and every option frame show.
  fraFields[1]->hide();

  // White captions on the black screen, as on the printer setup screen; a caption longer than
  // its button is set smaller.
  ui::setBackColor(this, ui::vbBlack);
  // findChildren() finds only widgets that already exist, so this loop has to follow the building
  // of both pages and the printer frame. Label6 is passed over to keep its orange heading colour,
  // and labels get a text colour but no background of their own.
  for (QWidget* w : findChildren<QWidget*>()) {
    const bool label = qobject_cast<QLabel*>(w) != nullptr;
    if (label || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QGroupBox*>(w)) {
      if (w == Label6) continue;
      ui::setForeColor(w, ui::vbWhite);
      if (!label) ui::setBackColor(w, ui::vbBlack);
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) ui::fitCaption(b);
  }
  EntriesReadableOnBlack(this);

  connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // The clicked signal comes from the user and not from setChecked(), so filling the check boxes
  // in GetSavedSetting() does not run chkExtension_Click(); the filling sets the visibility
  // itself.
  for (int i = 0; i < 2; ++i) {
    connect(cmdLabelTypes[i], &QPushButton::clicked, this, [this, i] { cmdLabelTypes_Click(i); });
    connect(cmdFont[i], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
    connect(chkExtension[i], &QCheckBox::clicked, this, [this, i] { chkExtension_Click(i); });
  }
  // What shows an object's option frame: a click on or the focus to its type box, a selection in
  // or the focus to its field box (the filling's selections too), a click on a position box.
  connect(cmboObject1, &QComboBox::activated, this, [this] { ShowObjectOptions(1); });
  connect(cmboObject2, &QComboBox::activated, this, [this] { ShowObjectOptions(2); });
  // Unlike activated, currentIndexChanged is also emitted when code selects another entry, which
  // is why GetFields() blocks signals while it rebuilds the lists.
  connect(cmboPrintField[12], &QComboBox::currentIndexChanged, this, [this] { ShowObjectOptions(1); });
  connect(cmboPrintField[13], &QComboBox::currentIndexChanged, this, [this] { ShowObjectOptions(2); });
  // Focus and mouse presses have no signal on these widgets, so eventFilter() watches for them.
  for (QWidget* w : std::initializer_list<QWidget*>{cmboObject1, cmboObject2, cmboPrintField[12], cmboPrintField[13],
                                                    txtBarCode1Offsets[0], txtBarCode1Offsets[1],
                                                    txtBarCode2Offsets[0], txtBarCode2Offsets[1]})
    w->installEventFilter(this);
}

// Lays out the text places as a grid of four lines by three fields, then the on-screen font size
// below it.
void frmCQLabels::buildTextPage() {
  QGroupBox* page = fraFields[0];
  for (int p = 1; p <= 3; ++p)
    ui::addLabel(page, ui::arrayName("lblFieldHead", p), "FIELD " + QString::number(p),
                 {2700.0 + (p - 1) * 3600, 300, 2200, 330}, ui::Align::Centre);
  for (int k = 1; k <= 4; ++k) {
    const double top = 660 + (k - 1) * 600;
    lblLine[k - 1] = ui::addLabel(page, ui::arrayName("lblLine", k), "LINE " + QString::number(k), {120, top + 60, 1000, 400});
    txtSeparator[11 + k] = ui::addTextBox(page, ui::arrayName("txtSeparator", 11 + k), "", {1200, top, 1400, 450});
    for (int p = 1; p <= 3; ++p) {
      const int n = 3 * (k - 1) + (p - 1);
      cmboPrintField[n] = ui::addListCombo(page, ui::arrayName("cmboPrintField", n), {2700.0 + (p - 1) * 3600, top, 2200, 450});
      txtSeparator[n] = ui::addTextBox(page, ui::arrayName("txtSeparator", n), "", {4950.0 + (p - 1) * 3600, top, 1100, 450});
    }
  }
  // Runs after the grid is complete because it visits all 16 boxes, and each pointer must be set
  // by then.
  for (QLineEdit* t : txtSeparator) ui::selectAllOnFocus(t);
  ui::addLabel(page, "lblOnScreenFontSize", "ON-SCREEN VIRTUAL LABEL FONT SIZE", {120, 3260, 4500, 400});
  cmboOnScreenFontSize = ui::addListCombo(page, "cmboOnScreenFontSize", {4700, 3200, 1200, 450});
}

// Each of the two rows holds one object's type, field and position. The type box can be typed
// into, so its text need not be one of the list's entries.
void frmCQLabels::buildObjectsPage() {
  QGroupBox* page = fraFields[1];
  const char* heads[] = {"Object Type", "Field", "X Position (in)", "Y Position (in)"};
  const double left[] = {600, 3300, 6600, 8700};
  const double width[] = {2500, 3100, 1900, 1900};
  for (int c = 0; c < 4; ++c)
    ui::addLabel(page, ui::arrayName("lblObjectHead", c), heads[c], {left[c], 300, width[c], 330}, ui::Align::Centre);
  for (int r = 0; r < 2; ++r) {
    const double top = 660 + r * 600;
    ui::addLabel(page, ui::arrayName("lblObjectRow", r + 1), QString::number(r + 1), {120, top + 60, 400, 400});
    QComboBox* type = ui::addEditCombo(page, r == 0 ? "cmboObject1" : "cmboObject2", {left[0], top, width[0], 450});
    (r == 0 ? cmboObject1 : cmboObject2) = type;
    cmboPrintField[12 + r] = ui::addListCombo(page, ui::arrayName("cmboPrintField", 12 + r), {left[1], top, width[1], 450});
    // Element 0 is the X position and element 1 the Y position; GetSavedSetting() and
    // DataHasErrors() use the same order.
    auto& offsets = r == 0 ? txtBarCode1Offsets : txtBarCode2Offsets;
    const QString name = r == 0 ? "txtBarCode1Offsets" : "txtBarCode2Offsets";
    for (int c = 0; c < 2; ++c) offsets[c] = ui::addTextBox(page, ui::arrayName(name, c), "", {left[2 + c], top, width[2 + c], 450});
  }
  for (int i = 0; i < 2; ++i) buildObjectOptions(i);
}

// Makes the barcode, QR code and image option frames for one object; i is 0 for object 1 and 1 for
// object 2.
void frmCQLabels::buildObjectOptions(int i) {
  QGroupBox* page = fraFields[1];
  const QString line = i == 0 ? "Line 1" : "Line 2";
  // All six option frames, three for each object, share this rectangle. ShowObjectOptions() hides
  // them all before it shows one, so they do not cover each other.
  const ui::TwRect place{120, 1860, 13300, 2350};

  frame39[i] = ui::addFrame(page, ui::arrayName("frame39", i), "Barcode 39 Options " + line, place);
  cmdFont[i] = ui::addButton(frame39[i], ui::arrayName("cmdFont", i), "Change Barcode Font and Size", {240, 360, 3200, 700});
  lblBarCodeFontName[i] = ui::addLabel(frame39[i], ui::arrayName("lblBarCodeFontName", i), "", {3600, 360, 6000, 330});
  lblBarCodeFontSize[i] = ui::addLabel(frame39[i], ui::arrayName("lblBarCodeFontSize", i), "", {3600, 720, 6000, 330});
  Check1[i] = ui::addCheck(frame39[i], ui::arrayName("Check1", i), "Append * to beginning and end of barcode.", {240, 1140, 6400, 330});
  Check2[i] = ui::addCheck(frame39[i], ui::arrayName("Check2", i), "Force barcode letters to uppercase.", {240, 1500, 6400, 330});
  Check3[i] = ui::addCheck(frame39[i], ui::arrayName("Check3", i), "Replace spaces with commas.", {240, 1860, 6400, 330});

  frameQR[i] = ui::addFrame(page, ui::arrayName("frameQR", i), "QR Code Options " + line, place);
  ui::addLabel(frameQR[i], ui::arrayName("lblQRSize", i), "QR Code Size", {240, 390, 2200, 330});
  Combo1[i] = ui::addEditCombo(frameQR[i], ui::arrayName("Combo1", i), {2500, 330, 1100, 420});
  ui::addLabel(frameQR[i], ui::arrayName("lblQRQuality", i), "QR Code Quality", {240, 930, 2200, 330});
  Combo2[i] = ui::addEditCombo(frameQR[i], ui::arrayName("Combo2", i), {2500, 870, 1100, 420});
  const char* legend[] = {"0=Low Quality", "1=Medium Quality", "2=Standard Quality", "3=High Quality"};
  // The legend names are numbered across both objects to stay distinct: 0 to 3 for the first and 4
  // to 7 for the second.
  for (int j = 0; j < 4; ++j)
    ui::addLabel(frameQR[i], ui::arrayName("lblQRLegend", i * 4 + j), legend[j], {4000, 330.0 + j * 360, 3500, 330});
  auto* qrNote = ui::addLabel(frameQR[i], ui::arrayName("lblQRNote", i),
                              "In some cases, increasing the size and lowering the quality will result in a smaller QR Code.",
                              {7800, 330, 5300, 1400});
  qrNote->setWordWrap(true);

  frameImage[i] = ui::addFrame(page, ui::arrayName("frameImage", i), "Image Options " + line, place);
  ui::addLabel(frameImage[i], ui::arrayName("lblImageWidth", i), "Width (in)", {240, 390, 1600, 330});
  txtImageWidth[i] = ui::addTextBox(frameImage[i], ui::arrayName("txtImageWidth", i), "", {1900, 330, 1200, 420});
  ui::addLabel(frameImage[i], ui::arrayName("lblImageHeight", i), "Height (in)", {240, 930, 1600, 330});
  txtImageHeight[i] = ui::addTextBox(frameImage[i], ui::arrayName("txtImageHeight", i), "", {1900, 870, 1200, 420});
  chkExtension[i] = ui::addCheck(frameImage[i], ui::arrayName("chkExtension", i), "Field includes file extension.", {3400, 330, 4200, 420});
  lblFileExtension[i] = ui::addLabel(frameImage[i], ui::arrayName("lblFileExtension", i), "File Extension", {3400, 930, 1800, 330});
  cmboProfileDiagramFileExtension[i] =
      ui::addEditCombo(frameImage[i], ui::arrayName("cmboProfileDiagramFileExtension", i), {5300, 870, 1400, 420});
  auto* imageNote = ui::addLabel(
      frameImage[i], ui::arrayName("lblImageNote", i),
      i == 0 ? "The selected field must contain the image's file name.  The Image must be placed in the folder C:\\ProfileDiagrams\\"
             : "The selected field must contain the image's path and file name. ",
      {7800, 330, 5300, 1600});
  imageNote->setWordWrap(true);
}

void frmCQLabels::Form_Load() {
  setLeft(1);
  setTop(1);
}

// The order matters. Initialize() fills the lists that the saved values are shown in, and
// GetFields() must come before GetSavedSetting(), which looks up stored ids in fields_ and takes
// over fieldsRead_. DisplayLabelType() shows both page buttons, so SetPrinterTypeOptions() has to
// follow it to hide them again for the ink-jet printer.
void frmCQLabels::Display() {
  Initialize();
  GetFields();
  GetSavedSetting();
  Show();
  ZOrder();
  DisplayLabelType(0);
  SetPrinterTypeOptions();
  host().pumpEvents();
  Form_Resize();
}

void frmCQLabels::Form_Resize() {
  SizeAndCentre(*this, Frame3, Label6);
}

// Empties each list before filling it, because the same screen object is displayed again and the
// entries would otherwise double.
void frmCQLabels::Initialize() {
  cmboOnScreenFontSize->clear();
  // The range 8 to 28 has to match the clamp in GetSavedSetting(), which relies on each clamped
  // size being in this list.
  for (int pt = 8; pt <= 28; ++pt) cmboOnScreenFontSize->addItem(QString::number(pt));
  for (QComboBox* type : {cmboObject1, cmboObject2}) {
    type->clear();
    type->addItems({"Barcode 39", "Image", "QR Code"});
  }
  for (int i = 0; i < 2; ++i) {
    Combo1[i]->clear();
    for (int n = 1; n <= 5; ++n) Combo1[i]->addItem(QString::number(n));
    Combo2[i]->clear();
    for (int n = 0; n <= 3; ++n) Combo2[i]->addItem(QString::number(n));
    // Forgets a font chosen on an earlier visit that ended in CANCEL; otherwise the next SAVE
    // would store it. An empty name and size 0 mean that no font was chosen.
    pendingFontName_[i].clear();
    pendingFontSize_[i] = 0;
    cmboProfileDiagramFileExtension[i]->clear();
    for (int32_t j = 0; j < services_.settings.ProfileDiagramExtensionCount(); ++j)
      cmboProfileDiagramFileExtension[i]->addItem(q(services_.settings.ProfileDiagramExtension(j)));
  }
}

// Builds fields_ and gives the same entries in the same order to all 14 field boxes, so a position
// in fields_ is also an index in each box. FindMatchNum() depends on that.
void frmCQLabels::GetFields() {
  fields_ = {{"EMPTY", 0}, {"DATE/TIME", -1}};
  bool read = true;
  try {
    auto conn = db::Connection::open(services_.folders.LayoutDbPath(), db::Origin::Own);
    db::Recordset rs = db::Recordset::query(
        conn, "Select IDNum, GridLabel from tblLayout where ValidPrintField <> 0 order by IDNum");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      fields_.emplace_back(q(rs.text("GridLabel")), static_cast<int32_t>(rs.value("IDNum").toLong()));
  } catch (const vb::Error& e) {
    // Without the layout the places cannot be shown as they are: SAVE must not store them.
    fields_.resize(2);
    read = false;
    notices_.ShowRedMessage(e.report("GetFields, Error #: "));
  }
  for (QComboBox* box : cmboPrintField) {
    // Without the blocker, clearing and refilling boxes 12 and 13 would call ShowObjectOptions()
    // through their currentIndexChanged signal.
    const QSignalBlocker quiet(box);
    box->clear();
    // The id travels as the entry's data; UpdateSettings() reads it back with currentData(), so
    // the stored value does not depend on the order of the list.
    for (const auto& [text, id] : fields_) box->addItem(text, id);
    box->setCurrentIndex(0);
  }
  fieldsRead_ = read;
}

// Returns the list position for a stored id, not the id itself. With a first layout row of IDNum
// 5, id 5 gives position 2, after the two fixed entries, and -1 gives 1. An id that is not in the
// list gives 0, so its place shows as EMPTY.
int32_t frmCQLabels::FindMatchNum(int32_t idNum) const {
  if (idNum == 0) return 0;
  for (size_t p = 1; p < fields_.size(); ++p)
    if (fields_[p].second == idNum) return static_cast<int32_t>(p);
  return 0;
}

// Fills the controls from labels_ first and then from the print-label database. An error at any
// step is reported and ends the filling, with filled_ still false so that SAVE refuses.
void frmCQLabels::GetSavedSetting() {
  filled_ = false;
  try {
    // The types must be set before the field rows are read below, because ShowObjectOptions()
    // picks its frame by this text. setEditText() also shows a stored text that the list does not
    // have.
    cmboObject1->setEditText(q(labels_.Object(0).PrinterObjectType));
    cmboObject2->setEditText(q(labels_.Object(1).PrinterObjectType));
    for (int i = 0; i < 2; ++i) {
      const LabelSettings::LabelObject& o = labels_.Object(static_cast<int16_t>(i));
      cmboProfileDiagramFileExtension[i]->setEditText(q(o.ImageExtension));
      txtImageWidth[i]->setText(q(vb::Format(o.ImageWidth, "###0.000")));
      txtImageHeight[i]->setText(q(vb::Format(o.ImageHeight, "###0.000")));
      chkExtension[i]->setChecked(o.ImageFieldHasExtension);
      lblFileExtension[i]->setVisible(!o.ImageFieldHasExtension);
      cmboProfileDiagramFileExtension[i]->setVisible(!o.ImageFieldHasExtension);
      Combo1[i]->setEditText(QString::number(o.QRCodeSize));
      Combo2[i]->setEditText(QString::number(o.QRCodeQuality));
      lblBarCodeFontName[i]->setText(q("Barcode Font Name: " + o.BarCodeFontName));
      lblBarCodeFontSize[i]->setText("Barcode Font Size: " + QString::number(o.ObjectBarCodeFontSize));
      Check1[i]->setChecked(o.BarCodeAsterisks);
      Check2[i]->setChecked(o.BarCodeUppercase);
      Check3[i]->setChecked(o.BarCodeSpaceToComma);
    }
    txtBarCode1Offsets[0]->setText(q(vb::CStr(labels_.Object(0).ObjectXOffset)));
    txtBarCode1Offsets[1]->setText(q(vb::CStr(labels_.Object(0).ObjectYOffset)));
    txtBarCode2Offsets[0]->setText(q(vb::CStr(labels_.Object(1).ObjectXOffset)));
    txtBarCode2Offsets[1]->setText(q(vb::CStr(labels_.Object(1).ObjectYOffset)));
    txtNoLabelGap->setText(q(vb::CStr(labels_.NotBeingUsedGap())));
    chkPrintLabels->setChecked(labels_.LabelPrintingEnabled());
    // A stored size outside the list shows as the nearest size the list has.
    ui::setComboText(cmboOnScreenFontSize, QString::number(std::clamp(labels_.OnScreenFontSize(), 8, 28)));
    chkPrintDimsAsFractions->setChecked(labels_.DimsAsFractions());

    // Kept in a member, not a local, because UpdateSettings() writes through the same connection;
    // release() drops it when the screen closes.
    conn_ = db::Connection::open(services_.folders.PrintLabelsDbPath(), db::Origin::Own);
    db::Recordset fields = db::Recordset::query(conn_, "SELECT * from tblPrintFields Order by FieldNum");
    // Rows come in FieldNum order, so if both objects have a row, object 1's options are shown
    // first and object 2's replace them. Field 12 gives object number 1 and field 13 gives 2. A
    // place without a row keeps the EMPTY entry that GetFields() selected.
    for (fields.moveFirst(); !fields.eof(); fields.moveNext()) {
      const int64_t n = fields.value("FieldNum").toLong();
      if (n < 0 || n >= kFieldBoxes) continue;  // a row no place has
      cmboPrintField[static_cast<size_t>(n)]->setCurrentIndex(
          FindMatchNum(static_cast<int32_t>(fields.value("IDNum").toLong())));
      // The filling's selection in an object's field box shows that object's options, also
      // when it selects the entry the box already had.
      if (n >= 12) ShowObjectOptions(static_cast<int>(n) - 11);
    }
    db::Recordset seps = db::Recordset::query(conn_, "SELECT * from tblSeparators Order by SeparatorNum");
    for (seps.moveFirst(); !seps.eof(); seps.moveNext()) {
      const int64_t n = seps.value("SeparatorNum").toLong();
      if (n < 0 || n >= kSeparatorBoxes) continue;
      txtSeparator[static_cast<size_t>(n)]->setText(q(seps.text("SeparatorString")));
    }
    // Reached only when both tables were read. If the layout fields could not be read, it still
    // stays false: each place with a layout field would show EMPTY, and saving would overwrite its
    // id with 0.
    filled_ = fieldsRead_;
  } catch (const vb::Error& e) {
    notices_.ShowRedMessage(e.report("GetSavedSettings, Error #: "));
  }
}

// Shows the option frame that fits the object's type and hides the other five. The number is 1 or
// 2, while the arrays count from 0. The text must match exactly, capitals included; with any other
// typed text no frame is shown.
void frmCQLabels::ShowObjectOptions(int objectNumber) {
  for (int i = 0; i < 2; ++i)
    for (QGroupBox* f : {frame39[i], frameQR[i], frameImage[i]}) f->hide();
  const int i = objectNumber - 1;
  const QString type = (objectNumber == 1 ? cmboObject1 : cmboObject2)->currentText();
  if (type == "Barcode 39") frame39[i]->show();
  else if (type == "Image") frameImage[i]->show();
  else if (type == "QR Code") frameQR[i]->show();
}

bool frmCQLabels::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
    // The position boxes react to a press only, so moving into them with the Tab key leaves the
    // shown frame as it is. The type and field boxes react to both.
    const bool click = event->type() == QEvent::MouseButtonPress;
    if (watched == cmboObject1 || watched == cmboPrintField[12] ||
        (click && (watched == txtBarCode1Offsets[0] || watched == txtBarCode1Offsets[1])))
      ShowObjectOptions(1);
    else if (watched == cmboObject2 || watched == cmboPrintField[13] ||
             (click && (watched == txtBarCode2Offsets[0] || watched == txtBarCode2Offsets[1])))
      ShowObjectOptions(2);
  }
  // The event is passed on and not swallowed, so the watched widget still gets its focus or click.
  return ui::Screen::eventFilter(watched, event);
}

// Refreshes both objects whichever box was clicked. The extension list is needed only while the
// field's text does not bring its own extension.
void frmCQLabels::chkExtension_Click(int) {
  for (int i = 0; i < 2; ++i) {
    lblFileExtension[i]->setVisible(!chkExtension[i]->isChecked());
    cmboProfileDiagramFileExtension[i]->setVisible(!chkExtension[i]->isChecked());
  }
}

void frmCQLabels::cmdLabelTypes_Click(int index) { DisplayLabelType(index); }

// Page 1 is the barcode and image page; any other number shows the text page. The yellow button
// marks the page in view.
void frmCQLabels::DisplayLabelType(int32_t page) {
  const int shown = page == 1 ? 1 : 0;
  fraFields[1 - shown]->hide();
  fraFields[shown]->show();
  ui::setBackColor(cmdLabelTypes[1 - shown], ui::vbButtonFace);
  ui::setBackColor(cmdLabelTypes[shown], ui::vbYellow);
  for (QPushButton* b : cmdLabelTypes) b->show();
}

// Fits the screen to the selected printer. With the ink-jet printer the quantity options need no
// handling of their own, since the whole paper printer frame is hidden; with the paper printer
// they show only if the stacking feature is on.
void frmCQLabels::SetPrinterTypeOptions() {
  const bool inkJet = labels_.InkJetPrinterSelected();
  if (!inkJet && services_.settings.StackedExtrusionsFeature()) {
    lblStackNote->show();
    for (QRadioButton* o : optPrintQty) o->show();
    optPrintQty[services_.settings.CQPrintOneLabel() ? 0 : 1]->setChecked(true);
  } else if (!inkJet) {
    lblStackNote->hide();
    for (QRadioButton* o : optPrintQty) o->hide();
  }
  // The ink-jet label has lines 1 and 2 only and no objects.
  std::vector<QWidget*> paperOnly{cmdLabelTypes[0], cmdLabelTypes[1], fraPrinterType0, lblLine[2], lblLine[3],
                                  txtSeparator[14], txtSeparator[15]};
  for (int n = 6; n <= 11; ++n) {
    paperOnly.push_back(cmboPrintField[n]);
    paperOnly.push_back(txtSeparator[n]);
  }
  // Also shows these widgets again, which matters when the printer was changed back to paper since
  // the last Display().
  for (QWidget* w : paperOnly) w->setVisible(!inkJet);
}

// Keeps the chosen font aside and shows it in the two captions; labels_ gets it only in
// UpdateSettings(). Leaving the dialog without a choice changes nothing.
void frmCQLabels::cmdFont_Click(int index) {
  const LabelSettings::LabelObject& o = labels_.Object(static_cast<int16_t>(index));
  const auto choice = ui::ChooseFont(
      this, ui::FontRequest{o.BarCodeFontName, static_cast<double>(o.ObjectBarCodeFontSize), {kCode39FontName}});
  if (!choice) return;
  pendingFontName_[index] = choice->name;
  pendingFontSize_[index] = vb::CLng(choice->size);
  lblBarCodeFontName[index]->setText(q("Barcode Font Name: " + pendingFontName_[index]));
  lblBarCodeFontSize[index]->setText("Barcode Font Size: " + QString::number(pendingFontSize_[index]));
}

// Despite its name it also stores: when all five distances pass, they go into labels_. On an error
// it queues the message and returns true with labels_ untouched, so the caller has nothing to put
// back. With the ink-jet printer these boxes are hidden, so they are neither checked nor stored.
bool frmCQLabels::DataHasErrors() {
  if (labels_.InkJetPrinterSelected()) return false;
  std::string message;
  const auto numbers = CheckDistanceEntries({{"NOT BEING USED Gap", s(txtNoLabelGap->text())},
                                             {"Object 1 X", s(txtBarCode1Offsets[0]->text())},
                                             {"Object 1 Y", s(txtBarCode1Offsets[1]->text())},
                                             {"Object 2 X", s(txtBarCode2Offsets[0]->text())},
                                             {"Object 2 Y", s(txtBarCode2Offsets[1]->text())}},
                                            message);
  if (!numbers) {
    notices_.QueueMessage(message);
    return true;
  }
  // The results come in the order of the list above: the gap, then X and Y of object 1, then X and
  // Y of object 2.
  const auto& n = *numbers;
  labels_.SetNotBeingUsedGap(n[0]);
  labels_.Object(0).ObjectXOffset = n[1];
  labels_.Object(0).ObjectYOffset = n[2];
  labels_.Object(1).ObjectXOffset = n[3];
  labels_.Object(1).ObjectYOffset = n[4];
  return false;
}

// Writes the places, the separators and the label settings in one transaction, so they are stored
// together or not at all. It needs an open conn_, which cmdUpdate_Click() checks. On false,
// labels_ may be partly changed and the caller must restore it.
bool frmCQLabels::UpdateSettings() {
  try {
    db::Transaction transaction(*conn_);
    db::Recordset fields = db::Recordset::openTable(conn_, "tblPrintFields", {}, {{"FieldNum", db::Direction::Asc}});
    // All 14 places are written, also those hidden for the ink-jet printer; the hidden ones write
    // back what the filling selected in them.
    for (int n = 0; n < kFieldBoxes; ++n)
      WriteKeyedRow(fields, "FieldNum", n, "IDNum", cmboPrintField[n]->currentData().toInt());
    fields.clearFilter();
    db::Recordset seps = db::Recordset::openTable(conn_, "tblSeparators", {}, {{"SeparatorNum", db::Direction::Asc}});
    for (int n = 0; n < kSeparatorBoxes; ++n) {
      // An emptied separator is stored as a single blank and therefore comes back as a blank the
      // next time the screen is filled.
      const std::string t = s(txtSeparator[n]->text());
      WriteKeyedRow(seps, "SeparatorNum", n, "SeparatorString", t.empty() ? std::string(" ") : t);
    }
    seps.clearFilter();

    labels_.Object(0).PrinterObjectType = s(cmboObject1->currentText());
    labels_.Object(1).PrinterObjectType = s(cmboObject2->currentText());
    labels_.SetOnScreenFontSize(cmboOnScreenFontSize->currentText().toInt());
    services_.settings.setCQPrintOneLabel(optPrintQty[0]->isChecked());
    for (int i = 0; i < 2; ++i) {
      LabelSettings::LabelObject& o = labels_.Object(static_cast<int16_t>(i));
      o.ImageFieldHasExtension = chkExtension[i]->isChecked();
      o.ImageExtension = s(cmboProfileDiagramFileExtension[i]->currentText());
      // The image sizes raise no message here, unlike the distances that DataHasErrors() checks.
      o.ImageWidth = vb::Val(s(txtImageWidth[i]->text()));
      o.ImageHeight = vb::Val(s(txtImageHeight[i]->text()));
      // The limits are those of the lists made in Initialize(), 1 to 5 for size and 0 to 3 for
      // quality. Both boxes accept typing, so a 9 can be entered as the size; the box is then
      // rewritten to show the value that is stored.
      const BoxNumber size = ReadBoundedBox(s(Combo1[i]->currentText()), 1, 5);
      if (size.clamped) Combo1[i]->setEditText(QString::number(size.value));
      o.QRCodeSize = size.value;
      const BoxNumber quality = ReadBoundedBox(s(Combo2[i]->currentText()), 0, 3);
      if (quality.clamped) Combo2[i]->setEditText(QString::number(quality.value));
      o.QRCodeQuality = quality.value;
      // Size 0 means that no font was chosen, and a chosen size of 6 or less leaves the stored
      // size alone: 6 is passed over, 7 is taken.
      if (pendingFontSize_[i] > 6) o.ObjectBarCodeFontSize = pendingFontSize_[i];
      if (!pendingFontName_[i].empty()) o.BarCodeFontName = pendingFontName_[i];
      o.BarCodeAsterisks = Check1[i]->isChecked();
      o.BarCodeUppercase = Check2[i]->isChecked();
      o.BarCodeSpaceToComma = Check3[i]->isChecked();
    }
    labels_.SetLabelPrintingEnabled(chkPrintLabels->isChecked());
    labels_.SetDimsAsFractions(chkPrintDimsAsFractions->isChecked());
    // Set to 2 whichever printer is selected, in line with the two lines this screen offers for
    // ink-jet labels.
    labels_.SetInkJetLineCount(2);
    // Has to follow the assignments above, since it saves what labels_ holds, and to precede the
    // commit, so that it belongs to the same transaction.
    labels_.SavePrintLabelInfo(conn_);
    transaction.commit();
    return true;
  } catch (const vb::Error& e) {
    notices_.ShowRedMessage(e.report("Error #: "));
    return false;
  }
}

// Runs the save in a fixed order: refuse after an incomplete filling, keep the old values, check,
// write, then reload and hide. After an entry error or a failed write the screen stays open with
// its connection, so the user can correct the entries and press SAVE again.
void frmCQLabels::cmdUpdate_Click() {
  if (!filled_ || !conn_) {
    // Writing now would store places and texts the failed filling never showed.
    notices_.QueueMessage(
        "The label layout could not be read from PrintLabels.mdb, so it can not be saved. "
        "Press CANCEL and open the screen again.");
    return;
  }
  // Must be taken before DataHasErrors(), which already overwrites the gap and the object
  // positions when the entries are good.
  const KeptValues kept = KeptValues::of(labels_, services_);
  if (DataHasErrors()) return;
  if (!UpdateSettings()) {
    kept.restore(labels_, services_);
    return;
  }
  // The screen gives up its own connection before the settings are reloaded from the database that
  // was just written.
  release();
  labels_.GetPrintLabelInfo();
  Hide();
}

// Nothing in memory needs undoing: the entries live in the controls, and the next Display() fills
// those afresh and drops a pending font.
void frmCQLabels::cmdCancel_Click() {
  release();
  Hide();
}

// An empty conn_ also makes cmdUpdate_Click() refuse to save until Display() has opened a new one.
void frmCQLabels::release() { conn_.reset(); }

}  // namespace tsst

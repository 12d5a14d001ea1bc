/*
 * Builds and runs two settings screens from one shared base class, with a constant Design record
 * supplying the names, captions and layout choices that differ. Display opens the layout database,
 * fills the field list from it, then lets the derived class fill the controls from the settings.
 * Saving runs the other way: the offset is checked and stored first, then the derived class stores
 * the remaining controls. The base holds the connection and recordset from Display until Shutdown,
 * which cancel, the close box, a completed save and error reports all go through. The list must be
 * loaded before the settings are applied, because a stored field name can only be selected among
 * entries already there.
 */
#include "cutlist/frm_location_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "config/text_helpers.h"
#include "cutlist/layout.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist {

namespace {

// Red is the low byte, as in VB colour values (0xBBGGRR); read as RGB the same number would be a
// dark blue.
constexpr uint32_t kDarkRed = 0x0000C0;

// The values are matched to the members of Design by position, so a new member must be added at
// the same place in both records. The screen keeps a reference rather than a copy, which is why
// the record stands at namespace scope and outlives it.
const LocationSettingsScreen::Design kNotch{
    screen::frmDoubleMiterNotchSettings,
    "Double Miter Notch Settings",
    "Double Miter Notch Settings",
    "cmboNotchLocationField",
    "FIELD CONTAINING NOTCH LOCATIONS",
    "txtNotchOffset",
    "NOTCH LOCATION OFFSET (Use to adjust notch locations)",
    "",
    "optNotchSpacing",
    "NOTCH LOCATIONS ARE:",
    "INCREMENTAL",
    "ABSOLUTE",
    "chkEnableNotching",
    "Notching is Enabled",
    "Notch Offset",
    false,
    "Microsoft Sans Serif",
};

// The spacing captions show one set of positions written both ways: steps of 1|1|1 add up to the
// absolute positions 1|2|3. The true flag does more than add the message box: it also removes the
// frame's border, moves the check box to the right of its caption and stretches the title in
// Display.
const LocationSettingsScreen::Design kSecondary{
    screen::frmSecondaryOperation,
    "Secondary Operation Settings",
    "Secondary Operation Settings",
    "cmboLocationField",
    "FIELD CONTAINING SECONDARY LOCATIONS",
    "txtOffset",
    "SECONDARY LOCATION OFFSET :",
    "(Use to adjust secondary locations)",
    "optSpacing",
    "SECONDARY LOCATIONS ARE:",
    "INCREMENTAL (1|1|1)",
    "ABSOLUTE (1|2|3)",
    "chkEnable",
    "ENABLE SECONDARY OPERATION",
    "Secondary Operation Offset",
    true,
    "Arial",
};

}  // namespace

// Does no filtering or sorting itself; both come from the query in GetRecordSet. An empty set
// returns before moveFirst, and moveFirst makes the result independent of where the cursor stood.
// Duplicate names are kept, and the cursor is left at the end.
std::vector<std::string> LocationFieldChoices(db::Recordset& layoutRows) {
  std::vector<std::string> out{"NONE"};
  if (layoutRows.recordCount() == 0) return out;
  for (layoutRows.moveFirst(); !layoutRows.eof(); layoutRows.moveNext())
    out.push_back(vb::Trim(layoutRows.text("DBName")));
  return out;
}

// Only builds and wires the controls; their values come with each Display. Positions are in twips,
// so at 15 twips a pixel the width of 11970 is 798 pixels.
LocationSettingsScreen::LocationSettingsScreen(ui::MdiFrame& frame, Services& services,
                                               Notices& notices, const Design& design)
    : ui::Screen(frame, design.name, {1, 1, 11970, 7860}),
      services_(services),
      notices_(notices),
      design_(design) {
  setCaptionText(design.caption);
  ui::setBackColor(this, ui::vbBlack);
  lblTitle = ui::addLabel(this, "Label5", design.title, {0, 120, 6000, 495}, ui::Align::Centre);
  ui::setFont(lblTitle, "Arial", 14.25, true);
  ui::setForeColor(lblTitle, ui::vbYellow);
  ui::setBackColor(lblTitle, kDarkRed);
  lblTitle->setFrameStyle(QFrame::Box | QFrame::Plain);

  Frame1 = ui::addFrame(this, "Frame1", {}, {0, 780, 9000, 6000});
  ui::setBackColor(Frame1, ui::vbBlack);
  if (design.message) Frame1->setStyleSheet("QGroupBox { border: none; }");
  const QString font = design.font;
  auto caption = [&](QLabel* l) {
    ui::setFont(l, font, 12, true);
    ui::setForeColor(l, ui::vbYellow);
    ui::setBackColor(l, ui::vbBlack);
    // The captions are designed one line of their type tall, tightly: a family whose line is
    // taller cut the descenders ("(Use to adjust secondary locations)"). The caption grows
    // downward to its type's line, into the gap below it.
    const QFontMetrics m(l->font());
    // Only ever enlarges. At 15 twips a pixel a 300-twip caption is 20 pixels tall; a font with
    // ascent 17 and descent 5 would raise it to 22.
    if (l->height() < m.ascent() + m.descent()) l->resize(l->width(), m.ascent() + m.descent());
  };
  auto yellowOnBlack = [&](QWidget* w) {
    ui::setFont(w, font, 12, true);
    ui::setForeColor(w, ui::vbYellow);
    ui::setBackColor(w, ui::vbBlack);
  };
  auto blackOnWhite = [&](QWidget* w) {
    ui::setFont(w, font, 12);
    ui::setBackColor(w, ui::vbWhite);
    ui::setForeColor(w, ui::vbBlack);
  };
  chkEnable = ui::addCheck(Frame1, design.enableName, design.enableCaption, {600, 360, 5400, 375});
  yellowOnBlack(chkEnable);
  // The secondary screen's box stands to the right of its caption.
  if (design.message) chkEnable->setLayoutDirection(Qt::RightToLeft);
  lblOffset = ui::addLabel(Frame1, ui::arrayName("Label2", 1), design.offsetCaption, {600, 960, 7800, 300});
  caption(lblOffset);
  txtOffset = ui::addTextBox(Frame1, design.offsetName, {}, {600, 1320, 2000, 375});
  blackOnWhite(txtOffset);
  // With an empty note no label is made and lblOffsetNote stays null, so other code must test it
  // before use.
  if (*design.offsetNote) {
    lblOffsetNote = ui::addLabel(Frame1, ui::arrayName("Label2", 3), design.offsetNote,
                                 {2800, 1360, 5600, 300});
    caption(lblOffsetNote);
  }
  lblList = ui::addLabel(Frame1, ui::arrayName("Label2", 0), design.listCaption, {600, 1980, 7800, 300});
  caption(lblList);
  cmboField = new QComboBox(Frame1);  // a drop-down list: only its own entries can be chosen
  cmboField->setObjectName(design.listName);
  cmboField->setEditable(false);
  ui::setGeometryTw(cmboField, {600, 2340, 5000, 375});
  ui::setFont(cmboField, font, 12);
  lblSpacing = ui::addLabel(Frame1, ui::arrayName("Label2", 2), design.spacingCaption, {600, 3000, 7800, 300});
  caption(lblSpacing);
  // Index 0 is incremental and index 1 absolute; the fill and save steps of both screens rely on
  // that order. The two share Frame1 as parent, so Qt makes them exclusive and a save needs to
  // read only the first.
  optSpacing[0] = ui::addOption(Frame1, ui::arrayName(design.spacingName, 0), design.incremental,
                                {600, 3360, 4000, 375});
  optSpacing[1] = ui::addOption(Frame1, ui::arrayName(design.spacingName, 1), design.absolute,
                                {600, 3780, 4000, 375});
  for (QRadioButton* o : optSpacing) yellowOnBlack(o);
  // frmSecondaryOperation uses txtSecondaryMessage without a null test, so its Design must keep
  // this flag set.
  if (design.message) {
    lblMessage = ui::addLabel(Frame1, ui::arrayName("Label2", 4), "MESSAGE TO BE DISPLAYED :",
                              {600, 4380, 7800, 300});
    caption(lblMessage);
    txtSecondaryMessage = ui::addTextBox(Frame1, "txtSecondaryMessage", {}, {600, 4740, 7800, 375});
    blackOnWhite(txtSecondaryMessage);
  }
  cmdSaveChanges = ui::addButton(Frame1, "cmdSaveChanges", "Save The Changes", {1200, 5280, 3000, 600});
  cmdCancel = ui::addButton(Frame1, "cmdCancel", "Cancel", {4800, 5280, 3000, 600});
  ui::setFont(cmdSaveChanges, "Arial", 12, true);
  ui::setFont(cmdCancel, "Arial", 12, true, true);
  for (QPushButton* b : {cmdSaveChanges, cmdCancel}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setForeColor(b, ui::vbBlack);
  }
  connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { cmdSaveChanges_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// The screen is shown before the database is read, so a failure has to hide it again, which report
// does through Shutdown. vb::Error is caught separately because it carries its own report text;
// other exceptions get the "Error #: " prefix here.
void LocationSettingsScreen::Display() {
  placeInFrame(frame().Width(), frame().Height());
  Show();
  ZOrder();
  if (design_.message) {
    // Leaves 50 twips at each side, hence the width less 100; the other screen keeps its title's
    // width and centres it.
    ui::setGeometryTw(lblTitle, {50, 120, ScaleWidth() - 100, ui::geometryTw(lblTitle).height});
  } else {
    centreOn(Width(), {lblTitle});
  }
  centreOn(Width(), {Frame1});
  // Stretches the frame down to 100 twips above the bottom edge: a scale height of 7860 with the
  // frame's top at 780 gives 6980.
  ui::setHeightTw(Frame1, ScaleHeight() - ui::geometryTw(Frame1).top - 100);
  try {
    ConnectToDB();
    GetRecordSet();
    LoadGrid();
    fillFromSettings();
  } catch (const vb::Error& e) {
    report(e.report());
  } catch (const std::exception& e) {
    report(std::string("Error #: ") + e.what());
  }
}

// Shuts down first, so the screen is hidden and the database released before the red box appears.
void LocationSettingsScreen::report(const std::string& text) {
  Shutdown();
  notices_.ShowRedMessage(text);
}

void LocationSettingsScreen::ConnectToDB() {
  // The recordset was made from the connection, so it is released first. A repeated Display thus
  // drops the old pair before opening the file again.
  rows_.reset();
  conn_.reset();
  conn_ = db::Connection::open(services_.folders.LayoutDbPath(), db::Origin::Own);
}

void LocationSettingsScreen::GetRecordSet() {
  rows_.reset();
  rows_ = std::make_unique<db::Recordset>(
      db::Recordset::query(conn_, "Select * from tblLayout where GridCol > 1 order by GridCol"));
}

// Index 0 exists even for an empty layout, since the choices start with "NONE". Selecting it here
// is what selectField falls back on when it finds no match.
void LocationSettingsScreen::LoadGrid() {
  cmboField->clear();
  for (const std::string& name : LocationFieldChoices(*rows_))
    cmboField->addItem(QString::fromStdString(name));
  cmboField->setCurrentIndex(0);
}

void LocationSettingsScreen::selectField(const std::string& name) {
  // Case counts: a stored "uf_1" does not select "UF_1". With no match the list stays on "NONE",
  // and a later save stores that.
  const int i = cmboField->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i >= 0) cmboField->setCurrentIndex(i);
}

std::string LocationSettingsScreen::fieldText() const {
  return vb::Trim(cmboField->currentText().toStdString());
}

// Blanks around the entry are trimmed before the check, so " 25.4 " is stored as 25.4, while "1/2"
// is refused. Storing here means a true result has already changed the settings, before
// storeSettings runs.
bool LocationSettingsScreen::DataIsGood(std::string& message) {
  const std::string text = vb::Trim(txtOffset->text().toStdString());
  std::string value;
  if (!CheckNumberEntry(design_.checkName, text, 0, 0, 0, 0, message, value)) return false;
  storeOffset(vb::CDbl(value));
  return true;
}

// A refusal returns without Shutdown, which keeps the operator's entries on screen. The error path
// returns early because report has already shut the screen down.
void LocationSettingsScreen::cmdSaveChanges_Click() {
  std::string message;
  if (!DataIsGood(message)) {
    notices_.QueueMessage(message);
    return;
  }
  try {
    storeSettings();
  } catch (const vb::Error& e) {
    // The settings are stored; only the layout's cached column could not follow.
    report(e.report());
    return;
  }
  Shutdown();
}

void LocationSettingsScreen::cmdCancel_Click() { Shutdown(); }

// Hides rather than destroys, so the same screen can be displayed again. Repeated calls do no
// harm, as resetting an empty pointer does nothing.
void LocationSettingsScreen::Shutdown() {
  rows_.reset();
  conn_.reset();
  Hide();
}

// Ignoring the event stops Qt from closing the window itself; hiding it through Shutdown also
// releases the database.
void LocationSettingsScreen::closeEvent(QCloseEvent* e) {
  e->ignore();
  Shutdown();
}

// ---- the notch screen

frmDoubleMiterNotchSettings::frmDoubleMiterNotchSettings(ui::MdiFrame& frame, Services& services,
                                                         Notices& notices)
    : LocationSettingsScreen(frame, services, notices, kNotch) {}

void frmDoubleMiterNotchSettings::fillFromSettings() {
  SetNotchField();
  SetNotchOffset();
  SetNotchSpacing();
  SetNotchingEnable();
}

void frmDoubleMiterNotchSettings::SetNotchField() {
  selectField(services_.settings.DoubleMiterNotchDBName());
}
void frmDoubleMiterNotchSettings::SetNotchOffset() {
  txtOffset->setText(QString::fromStdString(vb::CStr(services_.settings.DoubleMiterNotchOffsetIn())));
}
void frmDoubleMiterNotchSettings::SetNotchSpacing() {
  // True selects index 0, incremental; UpdateNotchSpacing reads the same button back.
  optSpacing[services_.settings.DoubleMiterNotchPosIncremental() ? 0 : 1]->setChecked(true);
}
void frmDoubleMiterNotchSettings::SetNotchingEnable() {
  chkEnable->setChecked(services_.settings.EnableDoubleMiterNotches());
}

void frmDoubleMiterNotchSettings::storeOffset(double displayValue) {
  services_.settings.setDoubleMiterNotchOffsetIn(displayValue);
}

// The offset is absent because DataIsGood has already stored it through storeOffset.
void frmDoubleMiterNotchSettings::storeSettings() {
  SaveNotchFieldName();
  UpdateNotchSpacing();
  UpdateNotchingEnable();
}

void frmDoubleMiterNotchSettings::SaveNotchFieldName() {
  services_.settings.setDoubleMiterNotchDBName(fieldText());
}
void frmDoubleMiterNotchSettings::UpdateNotchSpacing() {
  services_.settings.setDoubleMiterNotchPosIncremental(optSpacing[0]->isChecked());
}
void frmDoubleMiterNotchSettings::UpdateNotchingEnable() {
  services_.settings.setEnableDoubleMiterNotches(chkEnable->isChecked());
}

// ---- the secondary-operation screen

frmSecondaryOperation::frmSecondaryOperation(ui::MdiFrame& frame, Services& services,
                                             Notices& notices)
    : LocationSettingsScreen(frame, services, notices, kSecondary) {}

void frmSecondaryOperation::fillFromSettings() {
  SetField();
  SetOffset();
  SetSpacing();
  SetEnable();
}

// Fills the message box as well as the field, mirroring SaveFieldName, which stores both.
void frmSecondaryOperation::SetField() {
  selectField(services_.settings.SecondaryOperationDBName());
  txtSecondaryMessage->setText(QString::fromStdString(services_.settings.SecondaryOperationMessage()));
}
void frmSecondaryOperation::SetOffset() {
  txtOffset->setText(QString::fromStdString(vb::CStr(services_.settings.SecondaryOperationOffsetIn())));
}
void frmSecondaryOperation::SetSpacing() {
  optSpacing[services_.settings.SecondaryOperationPosIncremental() ? 0 : 1]->setChecked(true);
}
void frmSecondaryOperation::SetEnable() {
  chkEnable->setChecked(services_.settings.SecondaryOperationEnable());
}

void frmSecondaryOperation::storeOffset(double displayValue) {
  services_.settings.setSecondaryOperationOffsetIn(displayValue);
}

// SaveFieldName must run before the layout is re-read, because the column name passed on is taken
// back from the settings. A vb::Error from that read is handled in cmdSaveChanges_Click, by which
// time all the settings are stored.
void frmSecondaryOperation::storeSettings() {
  SaveFieldName();
  UpdateSpacing();
  UpdateEnable();
  // The layout's cached secondary column follows the new choice at once.
  if (layout_ && layout_->IsLoaded())
    layout_->ReadLayoutColumns(services_.settings.SecondaryOperationDBName());
}

// A message of blanks alone is stored as an empty text, not replaced by a default.
void frmSecondaryOperation::SaveFieldName() {
  services_.settings.setSecondaryOperationDBName(fieldText());
  services_.settings.setSecondaryOperationMessage(vb::Trim(txtSecondaryMessage->text().toStdString()));
}
void frmSecondaryOperation::UpdateSpacing() {
  services_.settings.setSecondaryOperationPosIncremental(optSpacing[0]->isChecked());
}
void frmSecondaryOperation::UpdateEnable() {
  services_.settings.setSecondaryOperationEnable(chkEnable->isChecked());
}

}  // namespace tsst::cutlist

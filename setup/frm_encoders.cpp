/*
 * Runs the two drive set-up screens on one shared base, which handles the unit, the I/O option,
 * SAVE and CANCEL, while the derived screens fill Frame2 through showOwn, readOwn and saved.
 * Display takes a snapshot of the settings into shown_. SAVE copies that snapshot, lays the
 * controls' values over it and stores the result; CANCEL uses it to put the unit back. Display
 * therefore has to run before either of them. The unit is the one setting that changes before
 * SAVE, because a click on it goes into memory at once.
 */
#include "setup/frm_encoders.h"

#include <QComboBox>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/config_store.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "setup/setup_look.h"
#include "platform/ui/twips.h"
#include "platform/vb/vb.h"

namespace tsst::setup {

namespace {
// The colours are written blue-green-red, as Visual Basic does, so 0x00FFFF is yellow; read as
// red-green-blue it would be cyan.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kYellow = 0x00FFFF;
constexpr char kMicroLynx[] = "MicroLynx";
constexpr char kMDrive[] = "MDRIVE";

void look(QWidget* w, double size) {
  ui::setFont(w, "Arial", size, true);
  ui::setForeColor(w, kWhite);
  ui::setBackColor(w, kBlack);
}

// An option button whose round indicator shows on the black screen.
void optionLook(QRadioButton* o) {
  look(o, 14.25);
  // setStyleSheet replaces the whole sheet, so the indicator's style is appended to what the
  // widget already has.
  o->setStyleSheet(o->styleSheet() + kOptionIndicatorStyle);
}
}  // namespace

// ---- Both screens ----

EncoderScreen::EncoderScreen(ui::MdiFrame& frame, const QString& name, const QString& title,
                             Services& services, Calls calls)
    : ui::Screen(frame, name, {0, 0, 11910, 8445}), services_(services), calls_(std::move(calls)) {
  ui::setBackColor(this, kBlack);
  Label1 = ui::addLabel(this, "Label1", title, {480, 240, 10935, 735});
  ui::setFont(Label1, "Arial", 24, true);
  ui::setForeColor(Label1, kYellow);
  Label1->setAlignment(Qt::AlignCenter);
  // Qt makes radio buttons exclusive within one parent, so the units need a group box of their
  // own: a drive type chosen in Frame2 then leaves them alone.
  Frame1 = ui::addFrame(this, "Frame1", "Units", {480, 1200, 5295, 1935});
  optInches = ui::addOption(Frame1, "optInches", "Inches", {240, 480, 4695, 615});
  optMillimeters = ui::addOption(Frame1, "optMillimeters", "Millimeters", {240, 1140, 4695, 615});
  Frame2 = ui::addFrame(this, "Frame2", "", {6120, 1200, 5295, 1935});
  Frame3 = ui::addFrame(this, "Frame3", "I/O Option", {480, 3360, 5295, 1335});
  cboIOOption = ui::addListCombo(Frame3, "cboIOOption", {240, 480, 2400, 555});
  for (int i = 0; i <= kHighestIOOption; ++i) cboIOOption->addItem(QString::number(i));
  for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3}) look(w, 14.25);
  optionLook(optInches);
  optionLook(optMillimeters);
  ui::setFont(cboIOOption, "Arial", 14.25, true);
  cmdSave = ui::addButton(this, "cmdSave", "SAVE", {480, 5160, 5295, 1215});
  cmdCancel = ui::addButton(this, "cmdCancel", "CANCEL", {6120, 5160, 5295, 1215});
  ui::setFont(cmdSave, "Arial", 24, true);
  ui::setFont(cmdCancel, "Arial", 24, true);
  // clicked comes from the operator's click and not from setChecked, so filling in the screen in
  // Display does not run unitChosen.
  connect(optMillimeters, &QRadioButton::clicked, this, [this] { unitChosen(true); });
  connect(optInches, &QRadioButton::clicked, this, [this] { unitChosen(false); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  setKeyActions({}, [this] { cmdCancel_Click(); });
}

void EncoderScreen::Display() {
  calls_.reports->DriveSetupStarted();
  shown_ = ReadEncoderSetup(services_.settings);
  // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group;
  // the change takes effect when the other one is checked.
  optMillimeters->setChecked(shown_.metric);
  optInches->setChecked(!shown_.metric);
  // A stored option outside 0 to 4 has no entry in the list and shows as 0.
  cboIOOption->setCurrentIndex(shown_.ioOption >= 0 && shown_.ioOption <= kHighestIOOption
                                   ? shown_.ioOption
                                   : 0);
  // An I/O option the drive program reported is the drive's: shown, not chosen here.
  cboIOOption->setEnabled(!calls_.reports->DriveReportedIOOption());
  showOwn(shown_);
  placeInFrame(frame().Width(), frame().Height());
  // Two columns centred on the screen.
  const double left = std::max(120.0, (Width() - 10935) / 2);
  centreOn(Width(), {Label1});
  // The columns are 5295 wide and start 5640 apart, which makes 10935 in all. At a width of 11910
  // the left one starts at 487.5 and the right one at 6127.5.
  for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, cmdSave}) ui::setLeftTw(w, left);
  for (QWidget* w : std::initializer_list<QWidget*>{Frame2, cmdCancel}) ui::setLeftTw(w, left + 5640);
  Show();
  ZOrder();
}

void EncoderScreen::unitChosen(bool metric) {
  SetMetric(services_.settings, metric);
  calls_.shell->RefreshPositionDisplays();
}

void EncoderScreen::cmdSave_Click() {
  // Starting from the snapshot carries through what this screen does not show, such as the scale
  // on the MicroLynx screen or the drive type on the MDrive one.
  EncoderSetup values = shown_;
  values.metric = optMillimeters->isChecked();
  // A disabled list keeps the snapshot's option, not the entry on show. A stored 7 shows as 0 but
  // stays 7 in values, and StoreEncoderSetup then skips it.
  if (cboIOOption->isEnabled()) values.ioOption = cboIOOption->currentIndex();
  // A refusal returns before anything is stored, and the screen stays open for a correction.
  if (!readOwn(values)) return;
  StoreEncoderSetup(services_.settings, values);
  SaveConfig(services_);
  calls_.shell->RefreshPositionDisplays();
  Hide();
  saved(shown_, values);
}

void EncoderScreen::cmdCancel_Click() {
  // Only the unit needs undoing: the other controls reach the settings through SAVE alone.
  SetMetric(services_.settings, shown_.metric);
  calls_.shell->RefreshPositionDisplays();
  Hide();
  calls_.shell->DisplayHomeToReHome();
}

// ---- frmMDEncoder ----

frmMDEncoder::frmMDEncoder(ui::MdiFrame& frame, Services& services, Calls calls)
    : EncoderScreen(frame, screen::frmMDEncoder, "MDrive Setup", services, std::move(calls)) {
  ui::setCaption(Frame2, "Encoder");
  lblScale = ui::addLabel(Frame2, "lblScale", "Counts per Inch", {240, 480, 4695, 495});
  look(lblScale, 12);
  txtScale = ui::addTextBox(Frame2, "txtScale", "", {240, 1020, 2895, 615});
  cmdScaleKeypad = ui::addButton(Frame2, "cmdScaleKeypad", "KEYPAD", {3375, 1020, 1560, 615});
  ui::setFont(cmdScaleKeypad, "Arial", 12, true);
  connect(cmdScaleKeypad, &QPushButton::clicked, this, [this] { cmdScaleKeypad_Click(); });
  ui::setFont(txtScale, "Arial", 14.25, true);
  ui::setBackColor(txtScale, kWhite);
  ui::setForeColor(txtScale, kBlack);
  ui::selectAllOnFocus(txtScale);
}

frmMDEncoder::~frmMDEncoder() = default;

// The answer only fills the text box. It is checked on SAVE like a typed scale, so a keypad answer
// of 2000000000 is refused there, being above the limit of 1e9.
void frmMDEncoder::cmdScaleKeypad_Click() {
  EntryRequest request;
  request.prompt = "Enter the encoder counts per inch";
  const EntryAnswer answer = calls_.shell->Entry(request);
  // Cancelled, zero, negative or no answer (the program ended): the scale stays as it was.
  if (!answer.ended && answer.result > 0) txtScale->setText(QString::fromStdString(vb::CStr(answer.result)));
}

void frmMDEncoder::showOwn(const EncoderSetup& v) {
  txtScale->setText(QString::fromStdString(vb::CStr(v.scale)));
}

// Leaves v untouched when the scale is refused, and puts the focus back in the box so that it can
// be retyped.
bool frmMDEncoder::readOwn(EncoderSetup& v) {
  const auto scale = ParseEncoderScale(txtScale->text().toStdString());
  if (!scale) {
    MsgBox("The encoder scale must be a number of counts per inch greater than 0.");
    txtScale->setFocus();
    return false;
  }
  v.scale = *scale;
  return true;
}

void frmMDEncoder::saved(const EncoderSetup&, const EncoderSetup&) {
  // Set before the home screen is asked for, so that the flag already stands when that screen
  // looks at it. CANCEL does not clear it, so an earlier save stays pending.
  setupSaved_ = true;
  calls_.shell->DisplayHomeToReHome();
}

// ---- frmMLEncoder ----

frmMLEncoder::frmMLEncoder(ui::MdiFrame& frame, Services& services, Calls calls)
    : EncoderScreen(frame, screen::frmMLEncoder, "MicroLynx Setup", services, std::move(calls)) {
  ui::setCaption(Frame2, "Drive Type");
  optMDrive = ui::addOption(Frame2, "optMDrive", "MDrive", {240, 480, 4695, 615});
  optMicroLynx = ui::addOption(Frame2, "optMicroLynx", "MicroLynx", {240, 1140, 4695, 615});
  optionLook(optMDrive);
  optionLook(optMicroLynx);
}

frmMLEncoder::~frmMLEncoder() = default;

void frmMLEncoder::showOwn(const EncoderSetup& v) {
  // The comparison is exact: a stored type other than "MicroLynx", even an empty one, shows as
  // MDrive.
  const bool microLynx = v.driveType == kMicroLynx;
  optMicroLynx->setChecked(microLynx);
  optMDrive->setChecked(!microLynx);
}

bool frmMLEncoder::readOwn(EncoderSetup& v) {
  v.driveType = optMicroLynx->isChecked() ? kMicroLynx : kMDrive;
  return true;
}

// Compares the stored text, not the buttons. If the type was empty, SAVE with MDrive showing turns
// it into "MDRIVE", which counts as a change and arms the restart.
void frmMLEncoder::saved(const EncoderSetup& before, const EncoderSetup& after) {
  // Another drive is found and started afresh; the same drive is homed again.
  if (after.driveType != before.driveType)
    calls_.shell->ArmRestart();
  else
    calls_.shell->DisplayHomeToReHome();
}

}  // namespace tsst::setup

/*
 * Builds the service screen's controls and joins them to the link. Log text and cartridge state
 * flow one way, from the link to the screen, through callbacks the constructor installs and the
 * destructor empties. Parameters flow both ways: DisplayParameters copies the link's set into the
 * controls, and cmdSaveParameters_Click lays the controls over a copy of that set and hands it
 * back. The callbacks touch the controls, so they are installed only after the controls exist.
 */
#include "devices/reactions/frm_evolution_printer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "config/screen_names.h"
#include "devices/inkjet_link.h"
#include "platform/ui/controls.h"

namespace tsst {

frmEvolutionPrinter::frmEvolutionPrinter(ui::MdiFrame& frame, InkJetLink& link)
    : ui::Screen(frame, screen::frmEvolutionPrinter, {1, 1, 9090, 8550}), link_(link) {
  setCaptionText("Evolution Printer");
  // The window colours of a service screen: dark text on the light button face.
  ui::setBackColor(this, 0xE0E0E0);
  ui::setForeColor(this, ui::vbBlack);

  Text3 = new QPlainTextEdit(this);
  Text3->setObjectName("Text3");
  // The log is the link's; the technician reads it and clears it with CLEAR.
  Text3->setReadOnly(true);
  Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui::setGeometryTw(Text3, {120, 120, 4200, 7560});
  ui::setFont(Text3, "Microsoft Sans Serif", 10.5);
  ui::setBackColor(Text3, ui::vbWhite);
  cmdClear = ui::addButton(this, "cmdClear", "CLEAR", {120, 7800, 1500, 500});
  cmdClose = ui::addButton(this, "cmdClose", "DONE", {7440, 120, 1500, 500});

  QGroupBox* frame1 = ui::addFrame(this, "Frame1", "", {4440, 720, 4500, 4860});
  chkDirection = ui::addCheck(frame1, "chkDirection", "Direction Right to Left", {120, 240, 4200, 330});
  chkPrintInverted = ui::addCheck(frame1, "chkPrintInverted", "Print Image Inverted", {120, 600, 4200, 330});
  ui::addLabel(frame1, "lblEncoderDivider", "Encoder Divider", {120, 1050, 2400, 300});
  txtEncoderDivider = ui::addTextBox(frame1, "txtEncoderDivider", "", {2640, 1000, 900, 360});
  ui::addLabel(frame1, "lblInterCharacter", "Intercharacter Spaces ", {120, 1470, 2400, 300});
  txtInterCharacterSpaces = ui::addTextBox(frame1, "txtInterCharacterSpaces", "", {2640, 1420, 900, 360});
  ui::addLabel(frame1, "lblInkType", "Ink Type", {120, 1890, 2400, 300});
  const char* inks[] = {
      "4500 Ink - Water-based general purpose ink good for any porous substrates, kraft paper and Wood.",
      "4700 Ink - High-solvent based ink good for non-porous substrates, plastics, rubber, paperboard "
      "and Metals."};
  for (int i = 0; i < 2; ++i) {
    // The option itself has no caption; its words stand in a separate label because they need
    // several lines. The second pair starts at 2190 + 720 = 2910 and its label ends at 3590, just
    // above the note at 3620.
    optInk[static_cast<size_t>(i)] =
        ui::addOption(frame1, ui::arrayName("optInk", i), "", {120, 2190 + i * 720.0, 360, 330});
    // The long captions wrap beside their round marks.
    QLabel* text = ui::addLabel(frame1, ui::arrayName("lblInk", i), inks[i], {480, 2190 + i * 720.0, 3900, 680});
    text->setWordWrap(true);
  }
  Label3 = ui::addLabel(frame1, "Label3",
                        "NOTE: IF YOU MAKE ANY CHANGES TO THESE PARMETERS, YOU MUST  PRESS SAVE "
                        "PARAMETERS TO DB.",
                        {120, 3620, 4200, 600});
  Label3->setWordWrap(true);
  ui::setFontSize(Label3, 7.5);
  cmdSaveParameters = ui::addButton(frame1, "cmdSaveParameters", "Save Parameters to DB", {120, 4260, 4200, 460});

  cmdCancelPrint = ui::addButton(this, "cmdCancelPrint", "Send Cancel Print", {4440, 5760, 2200, 560});
  cmdFullReset = ui::addButton(this, "cmdFullReset", "Full Reset", {6740, 5760, 2200, 560});
  cmdPurge = ui::addButton(this, "cmdPurge", "Send Purge", {4440, 6420, 2200, 560});
  cmdCheckHeadStatus = ui::addButton(this, "cmdCheckHeadStatus", "Check Head Status", {6740, 6420, 2200, 560});
  cmdCheckCartridge = ui::addButton(this, "cmdCheckCartridge", "Send Check Cartridge", {4440, 7080, 2200, 560});
  lblCartridgeState = ui::addLabel(this, "lblCartridgeState", "Cartridge State", {6740, 7080, 2200, 560},
                                   ui::Align::Centre);
  lblCartridgeState->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblCartridgeState->setAlignment(Qt::AlignCenter);

  // As designed: both boxes ticked, ink 4500.
  chkDirection->setChecked(true);
  chkPrintInverted->setChecked(true);
  optInk[0]->setChecked(true);

  connect(cmdClear, &QPushButton::clicked, this, [this] { link_.ClearLog(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { Hide(); });
  connect(cmdSaveParameters, &QPushButton::clicked, this, [this] { cmdSaveParameters_Click(); });
  // A port error (the port not open) is shown and the screen goes on.
  connect(cmdCancelPrint, &QPushButton::clicked, this, [this] { link_.Reported([this] { link_.CancelPrint(); }); });
  connect(cmdFullReset, &QPushButton::clicked, this, [this] { link_.FullReset(); });
  // Not wrapped in Reported here, yet the screen test expects the red box from this button too
  // when the port is closed.
  connect(cmdPurge, &QPushButton::clicked, this, [this] { link_.SendPurge(); });
  connect(cmdCheckHeadStatus, &QPushButton::clicked, this,
          [this] { link_.Reported([this] { link_.CheckHeadStatus(); }); });
  connect(cmdCheckCartridge, &QPushButton::clicked, this,
          [this] { link_.Reported([this] { link_.CheckPrinterConfig(); }); });

  // Each callback is assigned, not added to a list, so a second screen on the same link would take
  // these over from the first.
  link_.onLogChanged = [this] { showLog(); };
  link_.onCartridgeChanged = [this] { showCartridge(); };
  link_.onDisplayParameters = [this] { DisplayParameters(); };
  // Shows what the link logged before this screen existed. The parameters wait for Display or for
  // the link's callback.
  showLog();
}

// The callbacks hold a bare pointer to this screen, so they are emptied before it goes. The link
// is only referenced and is written to here, so it must outlive the screen.
frmEvolutionPrinter::~frmEvolutionPrinter() {
  link_.onLogChanged = {};
  link_.onCartridgeChanged = {};
  link_.onDisplayParameters = {};
}

// The parameters are read afresh at each showing, so edits left unsaved when the screen was hidden
// are dropped. The log and the cartridge label need no refresh, as their callbacks also run while
// the screen is hidden.
void frmEvolutionPrinter::Display() {
  centreOnDesktop();
  Show();
  ZOrder();
  DisplayParameters();
}

// Also run by the link through onDisplayParameters; it then overwrites anything typed but not yet
// saved.
void frmEvolutionPrinter::DisplayParameters() {
  const InkJetParameters& p = link_.parameters();
  chkPrintInverted->setChecked(p.printInverted);
  chkDirection->setChecked(p.directionRightToLeft);
  txtEncoderDivider->setText(QString::number(p.encoderDivider));
  txtInterCharacterSpaces->setText(QString::number(p.interCharacter));
  // An ink type other than 0 or 1 matches neither line and leaves the marks as they were.
  if (p.inkType == 0) optInk[0]->setChecked(true);
  if (p.inkType == 1) optInk[1]->setChecked(true);
}

void frmEvolutionPrinter::cmdSaveParameters_Click() {
  // Works on a copy, so the link's own set is untouched until the hand-over at the end, and a
  // value not overwritten below keeps what the link had.
  InkJetParameters p = link_.parameters();
  // The arguments are lowest, highest and default: "-3" gives 0, "9" gives 7, "2.5" gives 2, and a
  // text that is no number gives 1.
  p.encoderDivider = InkJetNumber(txtEncoderDivider->text().toStdString(), 0, 7, 1);
  // The bounded number goes back into the box so the technician sees what is stored, not what was
  // typed.
  txtEncoderDivider->setText(QString::number(p.encoderDivider));
  // Here the range is 1 to 25 with default 5: "0" gives 1, "40" gives 25 and "x" gives 5.
  p.interCharacter = InkJetNumber(txtInterCharacterSpaces->text().toStdString(), 1, 25, 5);
  txtInterCharacterSpaces->setText(QString::number(p.interCharacter));
  p.printInverted = chkPrintInverted->isChecked();
  p.directionRightToLeft = chkDirection->isChecked();
  if (optInk[0]->isChecked()) p.inkType = 0;
  if (optInk[1]->isChecked()) p.inkType = 1;
  link_.SaveAndSendParameters(p);
}

void frmEvolutionPrinter::showLog() {
  // Latin-1 turns each byte into exactly one character, so bytes above 127 in an exchange cannot
  // be misread as parts of a UTF-8 sequence.
  QString text = QString::fromLatin1(link_.log().data(), static_cast<qsizetype>(link_.log().size()));
  // The text box hands its text back with single line feeds. Without this step the comparison
  // below would never find a log with CR LF line ends unchanged.
  text.replace("\r\n", "\n");
  // Setting the same text again would lose the technician's selection and scroll position for
  // nothing.
  if (Text3->toPlainText() == text) return;
  Text3->setPlainText(text);
  // The newest exchange in view.
  Text3->verticalScrollBar()->setValue(Text3->verticalScrollBar()->maximum());
}

void frmEvolutionPrinter::showCartridge() {
  using inkjet::Cartridge;
  switch (link_.cartridge()) {
    case Cartridge::Unknown:
      ui::setCaption(lblCartridgeState, "Cartridge State");
      break;
    case Cartridge::Checking:
      ui::setCaption(lblCartridgeState, "CHECKING");
      // Black is set explicitly because the label may still be blue or red from the result of an
      // earlier check.
      ui::setForeColor(lblCartridgeState, ui::vbBlack);
      break;
    case Cartridge::Valid:
      ui::setCaption(lblCartridgeState, "CARTRIDGE VALID");
      ui::setForeColor(lblCartridgeState, ui::vbBlue);
      break;
    case Cartridge::NotValid:
      ui::setCaption(lblCartridgeState, "CARTRIDGE NOT VALID");
      ui::setForeColor(lblCartridgeState, ui::vbRed);
      break;
  }
}

}  // namespace tsst

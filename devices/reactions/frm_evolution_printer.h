#pragma once
// The ink-jet printer's service screen "Evolution Printer": the five parameters, the service
// commands, the cartridge state and the SND/REC log of every exchange. One instance, built with
// the station; DONE and the close box only hide it. The link owns the parameters, the log and
// the cartridge state; the screen shows them and hands what the technician does to the link.
#include <array>

#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tsst {

class InkJetLink;

class frmEvolutionPrinter : public ui::Screen {
  Q_OBJECT
 public:
  frmEvolutionPrinter(ui::MdiFrame& frame, InkJetLink& link);
  ~frmEvolutionPrinter() override;

  // Centred on the display, shown without blocking, in front, with the parameters shown.
  void Display() override;
  void DisplayParameters();
  // The typed values bounded (a text that is no number takes the default) and written back,
  // then stored and the spacing and divider sent.
  void cmdSaveParameters_Click();

  QPlainTextEdit* Text3;
  QPushButton* cmdClear;
  QPushButton* cmdClose;
  QCheckBox* chkDirection;
  QCheckBox* chkPrintInverted;
  QLineEdit* txtEncoderDivider;
  QLineEdit* txtInterCharacterSpaces;
  std::array<QRadioButton*, 2> optInk{};
  QLabel* Label3;
  QPushButton* cmdSaveParameters;
  QPushButton* cmdCancelPrint;
  QPushButton* cmdFullReset;
  QPushButton* cmdPurge;
  QPushButton* cmdCheckHeadStatus;
  QPushButton* cmdCheckCartridge;
  QLabel* lblCartridgeState;

 private:
  void showLog();
  void showCartridge();

  InkJetLink& link_;
};

}  // namespace tsst

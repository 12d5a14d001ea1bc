#pragma once
// The printer setup screen: which label printer the station has (none, the default printer for
// paper labels, the ink-jet marking printer), whether labels print at all, the paper labels'
// font size, margin and blank lines with a test print, and the ink-jet printer's port and two
// distances with the way to its service screen. Opened from the machine setup screen.
//
// A printer-type button takes effect in memory at once; CANCEL puts the type back as it was at
// opening. SAVE checks the ink-jet distances (only while the ink-jet printer is chosen) before
// taking any, writes its rows of tblPrintSettings in one transaction, reloads the label settings
// and tells the ink-jet printer when its selection or port changed; a failed write keeps the
// file and memory as they were, shows the error and leaves the screen open. Esc saves.
#include <array>
#include <memory>

#include "config/api/subsystem_api.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst {
class InkJetApi;
class LabelPrinter;
class Notices;
class Services;
namespace db {
class Connection;
}

class frmPrintSetup : public ui::Screen {
  Q_OBJECT
 public:
  frmPrintSetup(ui::MdiFrame& frame, Services& services, LabelPrinter& labels, Notices& notices,
                Slot<InkJetApi>& inkJet);

  void Display() override;
  void GetSavedSetting();
  // Writes the screen's rows; false when the write failed (reported, nothing kept).
  bool UpdateSettings();
  void Initialize();
  bool DataHasErrors();
  void DisplayPrinterType(long index);
  void LoadInkJetSerialPortCombo();

  void cmdUpdate_Click();
  void cmdCancel_Click();
  void cmdTest_Click();
  void cmdInkJet_Click();

  QLabel* Label6;
  QGroupBox* Frame3;
  QCheckBox* chkPrintLabels;
  QPushButton* cmdUpdate;
  QPushButton* cmdCancel;
  QLabel* Label11;
  std::array<QPushButton*, 3> cmdPrinterType{};
  std::array<QGroupBox*, 2> fraPrinterType{};
  QComboBox* cmboFontSize;
  QComboBox* cmboLeftMargin;
  QComboBox* cmboBlankLines;
  QPushButton* cmdTest;
  QLineEdit* txtPrintHeadOff;
  QLineEdit* txtLabelOffset;
  QComboBox* cmdboInkJetSerialPort;
  QPushButton* cmdInkJet;

 protected:
  void Form_Load() override;
  void Form_Resize() override;

 private:
  Services& services_;
  LabelPrinter& labels_;
  Notices& notices_;
  Slot<InkJetApi>& inkJet_;
  std::shared_ptr<db::Connection> conn_;
  long stateAtOpening_ = 0;
  bool inkJetAtOpening_ = false;
  int portAtOpening_ = 0;
};

}  // namespace tsst

#pragma once
// The bar-code scanner's calibration screens. "Barcode Scanner Setup" (frmScannerSetup): the
// operator scans two points of the tape, types each one's true distance on the keypad and
// saves; the line through them becomes the station's scanner line (Config.ini). "Barcode
// Scanner Test" (frmScannerTest): every scan shows its reading and its distance by the line.
// Both take every key at form level: a scan is digits and a carriage return, and nothing typed
// reaches their text boxes.
#include <QString>
#include <memory>
#include <string>

#include "boards/scanner_calibration.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tsst {

class Services;
class clsFormResize;

class frmScannerSetup : public ui::Screen {
  Q_OBJECT
 public:
  frmScannerSetup(ui::MdiFrame& frame, Services& services);
  ~frmScannerSetup() override;

  // Loads the stored calibration and shows the screen.
  void Display() override;
  // A finished scan becomes the chosen point's reading.
  void ProcessScanner();
  const std::string& ScanBuffer() const { return scanBuffer_; }
  // The point the keypad and scans work on (0 or 1).
  int ChosenPoint() const { return point_; }

  QLabel* Label3;
  QGroupBox* Frame2;
  QLabel* Label1;
  QLabel* Label2;
  QRadioButton* Option1[2];
  QLabel* lblBarCode[2];
  QLineEdit* txtDist[2];
  QGroupBox* Frame3;
  QPlainTextEdit* Text1;
  QGroupBox* Frame1;
  QPushButton* cmdNumber[10];
  QPushButton* cmdDecimalPoint;
  QPushButton* cmdBackSpace;
  QPushButton* cmdClear;
  QPushButton* cmdCancel;
  QPushButton* cmdDONE;
  QLineEdit* txtFocus;

 private:
  void Option1_Click(int index);
  void keypad(const std::function<void(QString&)>& edit);
  void cmdDone_Click();
  void focusHolder();

  Services& services_;
  std::unique_ptr<clsFormResize> resizer_;
  std::string scanBuffer_;
  int point_ = 0;
};

class frmScannerTest : public ui::Screen {
  Q_OBJECT
 public:
  frmScannerTest(ui::MdiFrame& frame, Services& services);
  ~frmScannerTest() override;

  // Shows the screen with the current line (its slope and intercept only in demonstration mode).
  void Display() override;
  // A finished scan is shown with its distance.
  void ProcessScanner();
  const std::string& ScanBuffer() const { return scanBuffer_; }

  QLabel* Label3;
  QLabel* lblScaleFactor;
  QLabel* lblScaleFactorValue[2];
  QLabel* Label1;
  QLabel* lblScannerInput;
  QLabel* lblScannerInputValue;
  QLabel* lblComputeDistance;
  QLabel* lblComputedDistanceValue;
  QGroupBox* Frame1;
  QPlainTextEdit* Text2;
  QPushButton* cmdDone;
  QLineEdit* Text1;

 private:
  Services& services_;
  std::unique_ptr<clsFormResize> resizer_;
  std::string scanBuffer_;
};

}  // namespace tsst

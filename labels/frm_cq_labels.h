#pragma once
// The label settings screen "Print Label Layout": which parts-list field goes into each of the
// twelve text places of the label, the text before each line and after each field, the two
// label objects (Code 39 bar code, QR code or picture) with their options, the on-screen label's
// font size, printing on or off, fractions, the stacked-label count and the "NOT BEING USED"
// gap. Opened from the cut-list configuration screen's PRINT LABELS.
//
// Every opening fills the controls from the label settings in memory and from PrintLabels.mdb
// (tblPrintFields, tblSeparators), with the field list from the layout in use. SAVE checks every
// typed distance before taking any, then writes the two layout tables and the named settings in
// one transaction and reloads the settings; a failed write leaves the file and memory as they
// were, shows the error and keeps the screen open. CANCEL hides and changes nothing.
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tsst {
class LabelSettings;
class Notices;
class Services;
namespace db {
class Connection;
}

class frmCQLabels : public ui::Screen {
  Q_OBJECT
 public:
  frmCQLabels(ui::MdiFrame& frame, Services& services, LabelSettings& labels, Notices& notices);

  void Display() override;
  void GetFields();
  void GetSavedSetting();
  void Initialize();
  // The field-list position of an IDNum: 0 gives "EMPTY", one not in the list too.
  int32_t FindMatchNum(int32_t idNum) const;
  // Writes what SAVE stores; false when it failed (reported, nothing kept).
  bool UpdateSettings();
  bool DataHasErrors();
  void SetPrinterTypeOptions();
  void DisplayLabelType(int32_t page);

  void cmdUpdate_Click();
  void cmdCancel_Click();
  void cmdFont_Click(int index);
  void chkExtension_Click(int index);
  void cmdLabelTypes_Click(int index);

  // The field list: entry text and its IDNum, by list position.
  const std::vector<std::pair<QString, int32_t>>& fieldList() const { return fields_; }

  QLabel* Label6;
  QGroupBox* Frame3;
  QLabel* Label2;
  QCheckBox* chkPrintLabels;
  QPushButton* cmdUpdate;
  QPushButton* cmdCancel;
  std::array<QPushButton*, 2> cmdLabelTypes{};
  QCheckBox* chkPrintDimsAsFractions;
  std::array<QGroupBox*, 2> fraFields{};
  QGroupBox* fraPrinterType0;
  QLabel* lblStackNote;
  std::array<QRadioButton*, 2> optPrintQty{};
  QLabel* Label7;
  QLineEdit* txtNoLabelGap;
  std::array<QLabel*, 4> lblLine{};
  std::array<QComboBox*, 14> cmboPrintField{};
  std::array<QLineEdit*, 16> txtSeparator{};
  QComboBox* cmboOnScreenFontSize;
  QComboBox* cmboObject1;
  QComboBox* cmboObject2;
  std::array<QLineEdit*, 2> txtBarCode1Offsets{};
  std::array<QLineEdit*, 2> txtBarCode2Offsets{};
  std::array<QGroupBox*, 2> frame39{}, frameQR{}, frameImage{};
  std::array<QPushButton*, 2> cmdFont{};
  std::array<QLabel*, 2> lblBarCodeFontName{}, lblBarCodeFontSize{};
  std::array<QCheckBox*, 2> Check1{}, Check2{}, Check3{};
  std::array<QComboBox*, 2> Combo1{}, Combo2{};
  std::array<QLineEdit*, 2> txtImageWidth{}, txtImageHeight{};
  std::array<QCheckBox*, 2> chkExtension{};
  std::array<QLabel*, 2> lblFileExtension{};
  std::array<QComboBox*, 2> cmboProfileDiagramFileExtension{};

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTextPage();
  void buildObjectsPage();
  void buildObjectOptions(int i);
  void ShowObjectOptions(int objectNumber);
  void release();

  Services& services_;
  LabelSettings& labels_;
  Notices& notices_;
  std::vector<std::pair<QString, int32_t>> fields_;
  std::array<std::string, 2> pendingFontName_{};
  std::array<int32_t, 2> pendingFontSize_{};
  std::shared_ptr<db::Connection> conn_;
  // The last filling read both layout tables; SAVE refuses to write controls it never filled.
  bool filled_ = false;
  bool fieldsRead_ = false;
};

}  // namespace tsst

#pragma once
// The two twin screens that edit work done at listed locations along a part: the double-miter
// notches (frmDoubleMiterNotchSettings) and the secondary operation (frmSecondaryOperation). On
// each the operator picks the parts-list column that holds the locations (among the layout's
// grid columns), an offset in display units, whether the locations are incremental or absolute
// and whether the feature is on; the secondary screen adds the message shown to the operator.
//
// "Save The Changes" checks the offset (a refusal goes to the message queue and the screen stays
// as the operator left it), then stores every setting in memory; Config.ini follows only at the
// next SaveConfig. "Cancel" stores nothing. The station builds each screen once: every Display
// reads the layout and fills every control from the settings again, and closing hides, so each
// opening starts afresh. A layout that cannot be read is shown in the red box and the screen
// does not open.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tsst {
class Notices;
class Services;
}  // namespace tsst

namespace tsst::cutlist {

class Layout;

// The column names a location field may be: "NONE", then the DBName (trimmed) of every layout
// row placed after the grid's two fixed columns, hidden ones included, in grid order.
std::vector<std::string> LocationFieldChoices(db::Recordset& layoutRows);

class LocationSettingsScreen : public ui::Screen {
  Q_OBJECT
 public:
  // What tells the two screens apart.
  struct Design {
    const char* name;
    const char* caption;
    const char* title;
    const char* listName;
    const char* listCaption;
    const char* offsetName;
    const char* offsetCaption;
    const char* offsetNote;  // beside the offset on the secondary screen; empty on the other
    const char* spacingName;
    const char* spacingCaption;
    const char* incremental;
    const char* absolute;
    const char* enableName;
    const char* enableCaption;
    const char* checkName;  // the offset's name in the check messages
    bool message;           // the secondary screen's message box
    const char* font;       // of the controls inside the frame
  };

  void Display() override;
  void cmdSaveChanges_Click();
  void cmdCancel_Click();

  // The steps shared by both screens.
  void ConnectToDB();
  void GetRecordSet();
  void LoadGrid();
  // Checks the offset box; when good stores the offset and returns true, else hands back the
  // message to show.
  bool DataIsGood(std::string& message);
  void Shutdown();

  QLabel* lblTitle;
  QGroupBox* Frame1;
  QCheckBox* chkEnable;
  QLabel* lblOffset;
  QLabel* lblOffsetNote = nullptr;
  QLineEdit* txtOffset;
  QLabel* lblList;
  QComboBox* cmboField;
  QLabel* lblSpacing;
  QRadioButton* optSpacing[2];
  QLabel* lblMessage = nullptr;
  QLineEdit* txtSecondaryMessage = nullptr;
  QPushButton* cmdSaveChanges;
  QPushButton* cmdCancel;

 protected:
  LocationSettingsScreen(ui::MdiFrame& frame, Services& services, Notices& notices,
                         const Design& design);
  void closeEvent(QCloseEvent* e) override;
  // The screen's own steps: filling its controls from its settings, storing them back.
  virtual void fillFromSettings() = 0;
  virtual void storeOffset(double displayValue) = 0;
  virtual void storeSettings() = 0;
  // Selects the list entry with exactly that text (else the first, "NONE", stays selected).
  void selectField(const std::string& name);
  std::string fieldText() const;

  Services& services_;
  Notices& notices_;

 private:
  void report(const std::string& text);
  const Design& design_;
  std::shared_ptr<db::Connection> conn_;
  std::unique_ptr<db::Recordset> rows_;
};

class frmDoubleMiterNotchSettings : public LocationSettingsScreen {
  Q_OBJECT
 public:
  frmDoubleMiterNotchSettings(ui::MdiFrame& frame, Services& services, Notices& notices);

  void SetNotchField();
  void SetNotchOffset();
  void SetNotchSpacing();
  void SetNotchingEnable();
  void SaveNotchFieldName();
  void UpdateNotchSpacing();
  void UpdateNotchingEnable();

 protected:
  void fillFromSettings() override;
  void storeOffset(double displayValue) override;
  void storeSettings() override;
};

class frmSecondaryOperation : public LocationSettingsScreen {
  Q_OBJECT
 public:
  frmSecondaryOperation(ui::MdiFrame& frame, Services& services, Notices& notices);

  // The open list's layout, as the cut-list run holds it: after a save its cached secondary
  // column follows the new choice at once (null: no layout loaded).
  void setLayout(Layout* layout) { layout_ = layout; }

  void SetField();
  void SetOffset();
  void SetSpacing();
  void SetEnable();
  void SaveFieldName();
  void UpdateSpacing();
  void UpdateEnable();

 protected:
  void fillFromSettings() override;
  void storeOffset(double displayValue) override;
  void storeSettings() override;

 private:
  Layout* layout_ = nullptr;
};

}  // namespace tsst::cutlist

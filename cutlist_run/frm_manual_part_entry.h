#pragma once
// frmManualPartEntry, the quick manual parts editor: a quick parts list shown in a grid, and four
// entry fields typed into from the screen's own touch keyboard or a physical one. It only reads
// its database (a copy of it is opened, so the file is never written), and its SAVE, ADD and
// DELETE buttons do nothing yet. CANCEL goes back to the run screen. The field rules are
// ManualPartKeys' (manual_part_keys.h).
#include <array>
#include <memory>
#include <string>

#include "config/ui/form_resize.h"
#include "cutlist_run/manual_part_keys.h"
#include "platform/host/host.h"
#include "platform/ui/screen.h"
#include "config/api/subsystem_api.h"

class QLabel;
class QPushButton;

namespace tsst {
class Notices;
class ShellApi;
class Services;
}  // namespace tsst

namespace tsst::db {
class Connection;
class Recordset;
}  // namespace tsst::db

namespace tsst::ui {
class Grid;
}

namespace tsst::cutlist_run {

inline constexpr const char* kNewManualList = "NEW";

class frmManualPartEntry : public ui::Screen {
  Q_OBJECT
 public:
  frmManualPartEntry(ui::MdiFrame& frame, Services& services, Notices& notices,
                     Slot<ShellApi>& shell);
  ~frmManualPartEntry() override;

  // Shows the list of file, "NEW" for the quick list template of the data folder.
  void Display(const std::string& file);
  using ui::Screen::Display;
  void SendAKey(char key);
  void MakeConnection();
  void GetParts();
  void RefreshList();
  void DeselectAll();
  void cmdCancel_Click();

  const ManualPartKeys& keys() const { return keys_; }
  // The path the last connection was opened on.
  const std::string& connectedPath() const { return connectedPath_; }

  QLabel* Label3;
  std::array<QLabel*, 4> lblTitles;
  QLabel* lblFileName;
  QLabel* lblCutLength;
  QLabel* lblQty;
  QLabel* lblDesc;
  std::array<QLabel*, 4> fields;  // the four above, by field number
  std::array<QLabel*, 4> borders;  // lblFileNameBorder, lblCutLengthBorder, ...
  QLabel* lblErr;
  ui::Grid* VSFlexGrid1;
  std::array<QPushButton*, 45> keyButtons;  // in ManualKeyboard()'s order
  QPushButton* cmdCancel;
  QPushButton* cmdSave;
  QPushButton* cmdAddParts;
  QPushButton* cmdDeleteLine;
  Timer Timer1{100};

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyClicked(const ManualKey& key);
  // Shows the fields, bars and captions as the rules hold them.
  void showKeys();
  void Timer1_Timer();

  Services& services_;
  Notices& notices_;
  Slot<ShellApi>& shell_;
  ManualPartKeys keys_;
  std::string ListPath;
  std::string connectedPath_;
  std::shared_ptr<db::Connection> PartsDB;
  std::unique_ptr<db::Recordset> PartsRS;
  std::unique_ptr<clsFormResize> resizer_;
};

}  // namespace tsst::cutlist_run

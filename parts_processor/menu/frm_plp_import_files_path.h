#pragma once
// The import of the processor's three databases while the processor is unavailable: the operator
// picks a folder (on drive C:, the only drive the station maps), sees for each file whether the
// data folder and the chosen folder hold it, and copies them in one by one or all three at once.
// A borderless child of the frame, left only through Done, which ends the program for a restart
// once all three files are in the data folder.
//
// The rules (which files, whether a chosen file is fit, the copy) are processor_files.h; the
// screen keeps what it found per row and shows it in its labels' and buttons' colours.
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace tsst::parts_processor {

class frmPLPImportFilesPath : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // The data folder (its path text).
    std::function<std::string()> dataFolder;
    // The processor's database prefix set back to none (empty: nothing to do).
    std::function<void()> clearPrefix;
  };
  frmPLPImportFilesPath(ui::MdiFrame& frame, Calls calls);

  // Places the screen over the frame, shows the data folder's files and C:\'s.
  void Display() override;
  // The drive list on C:.
  void SetDrive();
  void ShowDataFolderStatus();
  void ShowSelectedFolderStatus();
  // The folder list's path (a path text, "C:\..."), and a move to another folder as the
  // operator's double click makes it.
  QString Path() const { return path_; }
  void setPath(const QString& path);
  // Import of row i (0 to 2), or of all three (3).
  void cmdImport_Click(int index);
  void cmdCancel_Click();

  QWidget* Frame1;
  QComboBox* Drive1;
  QListWidget* Dir1;
  QLabel* lblNewPath;
  std::array<QLabel*, 6> lblFound{};
  std::array<QLabel*, 3> Label3{};
  std::array<QPushButton*, 4> cmdImport{};
  QPushButton* cmdCancel;

 private:
  void Drive1_Change();
  void fillFolderList();
  bool copy(const std::vector<int>& files);

  Calls calls_;
  QString path_ = "C:\\";
  std::array<bool, 3> inData_{}, inChosen_{};
};

}  // namespace tsst::parts_processor

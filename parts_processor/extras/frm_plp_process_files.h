#pragma once
// The windows of CREATE TALASTOP PROCESS FILE(S): the dialog "Base File Name"
// (frmPLPBaseFileName), which asks for the base name (loaded once and then only hidden, so it
// keeps its text between uses), and "Process Files Created" (frmPLPProcessFilesCreated), the
// list of the files written. CreateProcessFiles is the button's whole action, which the
// conversion screen reaches through a hook the station wires.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "parts_processor/extras/process_files.h"
#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst::ui {
class Grid;
}

namespace tsst::parts_processor {

class frmPLPBaseFileName : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmPLPBaseFileName(ui::MdiFrame& frame);

  const QString& StartFileName() const { return startFileName_; }
  void setStartFileName(const QString& name);
  // Shown modally, centred: the trimmed base name once "Create TalaStop Part File(s)" accepted
  // it, nothing after CANCEL.
  std::optional<std::string> Ask();
  void cmdCreateFiles_Click();
  void cmdCancel_Click();

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* txtBaseFileName;
  QPushButton* cmdCreateFiles;
  QPushButton* cmdCancel;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QString startFileName_;
  bool answered_ = false;
  std::optional<std::string> answer_;
};

class frmPLPProcessFilesCreated : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmPLPProcessFilesCreated(ui::MdiFrame& frame);

  void ClearGrid();
  void AddGridRow(const QString& process, const QString& fileName, const QString& folder);
  // Shown (not modal), in front, centred, its columns fitted.
  void Display() override;
  void SizeTheGrid();

  QLabel* Label1;
  ui::Grid* fgFileCreationGrid;
  QPushButton* cmdOK;
};

// What the button's action needs beside its two windows.
struct ProcessFilesSetup {
  std::shared_ptr<db::Connection> plpDef;  // the conversion screen's connection
  std::string dataFolder;
  RunScreenFile run;
  std::string lastFileOpenedName;          // the base name proposed
};

// CREATE TALASTOP PROCESS FILE(S): with an empty working table its message and nothing else;
// otherwise the dialog, the files, the list of files written. True when the working table was
// emptied (the conversion screen then empties its file label and shows its empty grid).
// longWork: how the files are written (off the loop for the screen; empty: at once).
bool CreateProcessFiles(const ProcessFilesSetup& setup, frmPLPBaseFileName& dialog,
                        frmPLPProcessFilesCreated& list, const LongWork& longWork = {});

}  // namespace tsst::parts_processor

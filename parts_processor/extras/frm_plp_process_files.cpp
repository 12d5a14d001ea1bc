/*
 * Asks for a base name, has the process files written from it and lists the results.
 * CreateProcessFiles drives both windows: it checks the working table, waits in the dialog's Ask,
 * runs the writer and fills the list. The dialog passes its answer through answer_ and answered_:
 * the button handlers set them while Ask pumps events until answered_ turns true. Both windows are
 * hidden rather than destroyed, so each use has to reset what the last one left.
 */
#include "parts_processor/extras/frm_plp_process_files.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "platform/db/database.h"
#include "platform/host/host.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace tsst::parts_processor {

frmPLPBaseFileName::frmPLPBaseFileName(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmPLPBaseFileName, {0, 0, 7800, 3000}, Kind::TopMost) {
  // It alone takes the presses while it asks: the screen behind waits for the name.
  setWindowModality(Qt::ApplicationModal);
  setCaptionText("Base File Name");
  ui::setFont(this, kProcessorFont, 10);
  Label1 = ui::addLabel(this, "Label1",
                        "Enter the Base File Name (No extension). The FileID will be added to the "
                        "Base File Name and used to create the file(s) for the process(es).",
                        {240, 120, 7320, 780});
  Label1->setWordWrap(true);
  Label2 = ui::addLabel(this, "Label2", "BASE FILE NAME", {240, 1080, 1920, 360});
  txtBaseFileName = ui::addTextBox(this, "txtBaseFileName", "", {2220, 1020, 5340, 420});
  cmdCreateFiles = ui::addButton(this, "cmdCreateFiles", "Create TalaStop Part File(s)",
                                 {1200, 1800, 3000, 720});
  ui::setBackColor(cmdCreateFiles, kButtonColour);
  cmdCancel = ui::addButton(this, "cmdCancel", "CANCEL", {4560, 1800, 2040, 720});
  ui::setBackColor(cmdCancel, kExitButtonColour);
  connect(cmdCreateFiles, &QPushButton::clicked, this, [this] { cmdCreateFiles_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Overwrites whatever text the box kept from the previous use, so it has to run before Ask.
void frmPLPBaseFileName::setStartFileName(const QString& name) {
  startFileName_ = name;
  txtBaseFileName->setText(name);
}

std::optional<std::string> frmPLPBaseFileName::Ask() {
  // Both fields still hold the previous outcome. Were answered_ left true, the wait below would
  // end at once and Ask would return nothing.
  answered_ = false;
  answer_.reset();
  Show();
  centreOnDesktop();
  ZOrder();
  txtBaseFileName->setFocus();
  // The program's end takes the question away unanswered, as CANCEL.
  if (!host().pumpUntil([this] { return answered_; })) answer_.reset();
  return answer_;
}

// A refused name returns with the window open and answered_ still false, so Ask goes on waiting
// and the operator can correct the text.
void frmPLPBaseFileName::cmdCreateFiles_Click() {
  const std::string base = txtBaseFileName->text().trimmed().toStdString();
  if (base.empty()) {
    MsgBox(kEmptyBaseName);
    return;
  }
  if (!IsSafeNamePart(base)) {
    MsgBox(kUnsafeBaseName);
    return;
  }
  Hide();
  // answered_ is what ends the wait, so the name is in place before it is set.
  answer_ = base;
  answered_ = true;
}

// An empty answer_ together with answered_ true is what Ask hands back as no name.
void frmPLPBaseFileName::cmdCancel_Click() {
  Hide();
  answer_.reset();
  answered_ = true;
}

void frmPLPBaseFileName::closeEvent(QCloseEvent* e) {
  // No close box of its own: a close from outside counts as CANCEL.
  e->ignore();
  cmdCancel_Click();
}

frmPLPProcessFilesCreated::frmPLPProcessFilesCreated(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmPLPProcessFilesCreated, {0, 0, 9600, 5400}, Kind::TopMost) {
  setCaptionText("Process Files Created");
  // Its close box closes it, as OK does.
  setWindowFlag(Qt::WindowCloseButtonHint);
  ui::setFont(this, kProcessorFont, 10);
  Label1 = ui::addLabel(this, "Label1", "THE FOLLOWING TALASTOP PARTS FILES HAVE BEEN CREATED",
                        {240, 120, 9120, 360});
  Label1->setAlignment(Qt::AlignCenter);
  fgFileCreationGrid = ui::addGrid(this, "fgFileCreationGrid", {240, 600, 9120, 3840});
  // Column 0 is a narrow fixed margin without text; the three values of a file go in columns 1 to
  // 3.
  fgFileCreationGrid->setCols(4);
  fgFileCreationGrid->setFixedCols(1);
  fgFileCreationGrid->setRows(1);
  fgFileCreationGrid->setFixedRows(1);
  fgFileCreationGrid->setEditable(false);
  fgFileCreationGrid->setColWidth(0, 200);
  const char* heads[] = {"Process", "File Name", "Folder"};
  // The headings count from 0 and the grid's text columns from 1, so column 1 takes heads[0].
  for (int c = 1; c <= 3; ++c) fgFileCreationGrid->setTextMatrix(0, c, heads[c - 1]);
  // Centred across the window: (9600 - 1800) / 2 leaves 3900 on either side.
  cmdOK = ui::addButton(this, "cmdOK", "OK", {(9600 - 1800) / 2, 4560, 1800, 600});
  ui::setBackColor(cmdOK, kButtonColour);
  connect(cmdOK, &QPushButton::clicked, this, [this] { Hide(); });
}

// One row remains because row 0 is the heading.
void frmPLPProcessFilesCreated::ClearGrid() { fgFileCreationGrid->setRows(1); }

void frmPLPProcessFilesCreated::AddGridRow(const QString& process, const QString& fileName,
                                           const QString& folder) {
  // Rows() counts the heading, so the old count is the index of the new row: with the heading
  // alone it is 1, and the first file goes in row 1.
  const int row = fgFileCreationGrid->Rows();
  fgFileCreationGrid->setRows(row + 1);
  fgFileCreationGrid->setTextMatrix(row, 1, process);
  fgFileCreationGrid->setTextMatrix(row, 2, fileName);
  fgFileCreationGrid->setTextMatrix(row, 3, folder);
}

// Columns are fitted here and not in AddGridRow, so the rows should be in before this call.
void frmPLPProcessFilesCreated::Display() {
  Show();
  centreOnDesktop();
  ZOrder();
  SizeTheGrid();
}

void frmPLPProcessFilesCreated::SizeTheGrid() { fgFileCreationGrid->AutoSize(0, 3); }

bool CreateProcessFiles(const ProcessFilesSetup& setup, frmPLPBaseFileName& dialog,
                        frmPLPProcessFilesCreated& list, const LongWork& longWork) {
  try {
    // A missing connection gets the same message as an empty table, and testing it first keeps
    // scalar from being called through a null pointer.
    if (!setup.plpDef ||
        setup.plpDef->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate").toLong() == 0) {
      MsgBox("You must open a comma delimited parts file, or there are no parts in the file.");
      return false;
    }
  } catch (const vb::Error& e) {
    MsgBox(e.report("Error: "));
    return false;
  }
  dialog.setStartFileName(QString::fromStdString(setup.lastFileOpenedName));
  const auto base = dialog.Ask();
  // CANCEL, a close from outside and the program's end all arrive here as no name. False tells the
  // caller that the working table was not emptied.
  if (!base) return false;

  // The writer's messages and questions come in as callbacks; for a question, any result but Yes
  // counts as no.
  ProcessFiles run(setup.plpDef, setup.dataFolder, setup.run,
                   ProcessFiles::Ask{[](const std::string& m) { MsgBox(m); },
                                     [](const std::string& q) {
                                       return MsgBox(q, MsgButtons::YesNo, std::string("File Exists")) ==
                                              MsgResult::Yes;
                                     }});
  run.setLongWork(longWork);
  list.ClearGrid();
  const bool emptied = run.DoCreateFilesForProcesses(*base);
  // The list is filled from what was written, whatever emptied says, and it is shown even when it
  // has no rows.
  for (const auto& w : run.written())
    list.AddGridRow(QString::fromStdString(w.process), QString::fromStdString(w.fileName),
                    QString::fromStdString(w.folder));
  list.Display();
  return emptied;
}

}  // namespace tsst::parts_processor

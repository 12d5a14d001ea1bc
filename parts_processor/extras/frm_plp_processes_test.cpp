// "Define Processes" and its folder picker, reached from the menu of a processor that runs on
// its own, over the restored PLPDef.mdb: the list by Description, the add and edit checks with
// their messages in order, the letter-case rules, the picker filling the right box, and the ways
// back to the menu.
#include "parts_processor/extras/frm_plp_processes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "parts_processor/extras/frm_plp_yield_report_path.h"
#include "platform/ui/bound_grid.h"
#include "shell/parent_form.h"
#include "tests/support/processor_extras_fixture.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using parts_processor::frmPLPProcesses;
using parts_processor::frmPLPYieldReportPath;
using Rows = std::vector<std::vector<std::string>>;

class ProcessesScreenTest : public StandAloneProcessorTest {
 protected:
  frmPLPProcesses& open() {
    click(&menu(), "cmdProcesses");
    auto& s = screen();
    EXPECT_TRUE(s.Visible());
    EXPECT_FALSE(menu().Visible());
    return s;
  }
  frmPLPProcesses& screen() {
    return *station->screens().get<frmPLPProcesses>(screen::frmPLPProcesses);
  }
  frmPLPYieldReportPath& picker() {
    return *station->screens().get<frmPLPYieldReportPath>(screen::frmPLPYieldReportPath);
  }
  // tblProcesses as stored, by AutoID.
  Rows stored() {
    Rows rows;
    auto rs = db::Recordset::query(plpDef(), "SELECT Description, FileID, SaveFileTo FROM tblProcesses ORDER BY AutoID");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      rows.push_back({rs.text("Description"), rs.text("FileID"), rs.text("SaveFileTo")});
    return rows;
  }
  // The grid's Description column, top to bottom.
  std::vector<std::string> shown(frmPLPProcesses& s) {
    std::vector<std::string> out;
    for (int r = 1; r < s.fgProcesses->Rows(); ++r) out.push_back(s.fgProcesses->TextMatrix(r, 2).toStdString());
    return out;
  }
  void chooseRow(frmPLPProcesses& s, int row) {
    QTest::mouseClick(s.fgProcesses->view()->viewport(), Qt::LeftButton, {},
                      s.fgProcesses->cellRect(row, 2).center());
  }
  void typeAdd(frmPLPProcesses& s, const char* description, const char* fileId, const char* path) {
    s.txtDescription->setText(description);
    s.txtFileID->setText(fileId);
    s.txtFilePath->setText(path);
  }
  void typeEdit(frmPLPProcesses& s, const char* description, const char* fileId, const char* path) {
    s.txtEditDescription->setText(description);
    s.txtEidtFileID->setText(fileId);
    s.txtEditFilePath->setText(path);
  }
  // Presses a button and answers the one message it shows (none: "").
  std::string press(frmPLPProcesses& s, const char* button) {
    const size_t before = texts().size();
    click(&s, button);
    const auto after = texts();
    EXPECT_LE(after.size(), before + 1);
    return after.size() > before ? after.back() : std::string();
  }
};

TEST_F(ProcessesScreenTest, OpeningListsTheProcessesByDescriptionWithNoRowChosen) {
  plpDef()->execute("INSERT INTO tblProcesses (Description, FileID, SaveFileTo) VALUES ('cnc', 'C', 'C:\\CNC'), ('Edge', 'E', 'C:\\E')");
  auto& s = open();
  EXPECT_EQ(s.Caption(), "Define Processes");
  EXPECT_EQ(shown(s), (std::vector<std::string>{"cnc", "Edge", "STANDARD"}));
  EXPECT_TRUE(s.fgProcesses->ColHidden(1));
  EXPECT_EQ(s.fgProcesses->TextMatrix(0, 2), "Description");
  EXPECT_FALSE(s.fgProcesses->Editable());
  EXPECT_EQ(s.EditRow(), 0);
  // Sized from the work area; DONE and the grid stretched to the right edge.
  const ui::TwRect area = station->parentForm().workAreaTw();
  EXPECT_NEAR(s.Left(), area.left + 100, 20);
  EXPECT_NEAR(s.Width(), area.width - 200, 20);
  EXPECT_NEAR(ui::geometryTw(s.cmdDone).left, s.Width() - ui::geometryTw(s.cmdDone).width - 200, 20);
  // Save Changes before any row is chosen does nothing, without a message.
  typeEdit(s, "X", "X", "C:\\X");
  EXPECT_EQ(press(s, "cmdSaveProcessChanges"), "");
  chooseRow(s, 2);
  EXPECT_EQ(s.EditRow(), 2);
  EXPECT_EQ(s.txtEditDescription->text(), "Edge");
  EXPECT_EQ(s.txtEidtFileID->text(), "E");
  EXPECT_EQ(s.txtEditFilePath->text(), "C:\\E");
  EXPECT_EQ(s.EditProcessID(), 3);
  screenshot(&s, "plp_processes_en.png");
  station->SetSpanish();
  screenshot(&s, "plp_processes_es.png");
  // DONE and the close box both go back to the menu; the next opening starts afresh.
  for (bool closeBox : {false, true}) {
    if (closeBox)
      s.close();
    else
      click(&s, "cmdDone");
    EXPECT_FALSE(s.Visible());
    EXPECT_TRUE(menu().Visible());
    EXPECT_EQ(s.fgProcesses->DataSource(), nullptr);
    auto& again = open();
    EXPECT_EQ(again.EditRow(), 0);
    EXPECT_EQ(again.txtEditDescription->text(), "");
  }
  EXPECT_TRUE(texts().empty()) << texts().front();
}

TEST_F(ProcessesScreenTest, AddProcessRefusesInOrderAndStoresTrimmedValues) {
  auto& s = open();
  const auto before = stored();
  struct Case {
    const char* description;
    const char* fileId;
    const char* path;
    const char* message;
  };
  const Case refused[] = {
      {"   ", "", "", "You need to enter a Description."},
      {" standard ", "", "", "This Description already exists. Descriptions must be unique."},
      {"Edge", " ", "", "You need to enter a FileID."},
      {"Edge", "..", "", parts_processor::kFileIdNotAName},
      {"Edge", "x\\..\\y", "", parts_processor::kFileIdNotAName},
      {"Edge", "std", "", "This FileID already exists. FileIDs must be unique."},
      {"Edge", "E", "  ", "You need to enter or select a Path for SaveFileTo."},
  };
  chooseRow(s, 1);
  for (const Case& c : refused) {
    typeAdd(s, c.description, c.fileId, c.path);
    EXPECT_EQ(press(s, "cmdAddProcess"), c.message);
    // Nothing written, the typed texts kept, the list still bound, the edit frame emptied.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(s.txtDescription->text(), c.description);
    EXPECT_EQ(s.txtFilePath->text(), c.path);
    EXPECT_EQ(s.fgProcesses->Rows(), 2);
    EXPECT_EQ(s.EditRow(), 0);
    EXPECT_EQ(s.txtEditDescription->text(), "");
  }
  typeAdd(s, "  Edge Banding ", " EB ", " C:\\Edge Work\\ ");
  EXPECT_EQ(press(s, "cmdAddProcess"), "");
  Rows after = before;
  after.push_back({"Edge Banding", "EB", "C:\\Edge Work\\"});
  EXPECT_EQ(stored(), after);
  EXPECT_EQ(shown(s), (std::vector<std::string>{"Edge Banding", "STANDARD"}));
  for (QLineEdit* b : {s.txtDescription, s.txtFileID, s.txtFilePath}) EXPECT_EQ(b->text(), "");
  EXPECT_EQ(s.EditRow(), 0);
  EXPECT_EQ(s.fgProcesses->SelectedRows(), 0);
  // An apostrophe is a plain character of a value.
  typeAdd(s, "Bob's", "B'", "C:\\B");
  EXPECT_EQ(press(s, "cmdAddProcess"), "");
  typeAdd(s, "bob'S", "Z", "C:\\B");
  EXPECT_EQ(press(s, "cmdAddProcess"), "This Description already exists. Descriptions must be unique.");
  EXPECT_EQ(stored().size(), 3u);
}

TEST_F(ProcessesScreenTest, SaveChangesChecksInOrderAndACaseOnlyChangeIsNotStored) {
  plpDef()->execute("INSERT INTO tblProcesses (Description, FileID, SaveFileTo) VALUES ('Edge', 'EB', 'C:\\Edge')");
  auto& s = open();
  chooseRow(s, 1);  // Edge
  ASSERT_EQ(s.EditRow(), 1);
  const auto before = stored();
  struct Case {
    const char* description;
    const char* fileId;
    const char* path;
    const char* message;
  };
  const Case refused[] = {
      {" ", "EB", "C:\\Edge", "You must have a Description."},
      {"Standard", "EB", "C:\\Edge", "The Description matches an existing description. Descriptions must be unique."},
      {"Edge", "", "C:\\Edge", "You must have a FileID."},
      {"Edge", "a/b", "C:\\Edge", parts_processor::kFileIdNotAName},
      {"Edge", "Std", "C:\\Edge", "The FileID matches an existing fileid. FileIDs must be unique."},
      {"Edge", "EB", "", "You need to enter or select a Path for SaveFileTo."},
      {" EDGE ", "eb", "c:\\EDGE", "The edited values are the same as the current values. No changes have been made."},
  };
  for (const Case& c : refused) {
    typeEdit(s, c.description, c.fileId, c.path);
    EXPECT_EQ(press(s, "cmdSaveProcessChanges"), c.message);
    EXPECT_EQ(stored(), before);
  }
  // Its own Description and FileID kept, the folder changed: stored, the row kept and chosen.
  typeEdit(s, "Edge", "EB", " C:\\Edge2 ");
  EXPECT_EQ(press(s, "cmdSaveProcessChanges"), "The Changes have been Saved.");
  EXPECT_EQ(stored()[1], (std::vector<std::string>{"Edge", "EB", "C:\\Edge2"}));
  EXPECT_EQ(s.EditRow(), 1);
  EXPECT_TRUE(s.fgProcesses->IsSelected(1));
  EXPECT_EQ(s.fgProcesses->TextMatrix(1, 4), "C:\\Edge2");
  // A new Description that sorts after the other stays in its place until the list is read again.
  typeEdit(s, "Zebra", "Z", "C:\\Edge2");
  EXPECT_EQ(press(s, "cmdSaveProcessChanges"), "The Changes have been Saved.");
  EXPECT_EQ(shown(s), (std::vector<std::string>{"Zebra", "STANDARD"}));
  EXPECT_EQ(stored()[1], (std::vector<std::string>{"Zebra", "Z", "C:\\Edge2"}));
}

TEST_F(ProcessesScreenTest, AnEmptyTableShowsOnlyTheHeadingRow) {
  plpDef()->execute("DELETE FROM tblProcesses");
  auto& s = open();
  EXPECT_EQ(s.fgProcesses->Rows(), 1);
  typeEdit(s, "X", "X", "C:\\X");
  EXPECT_EQ(press(s, "cmdSaveProcessChanges"), "");
  typeAdd(s, "First", "F", "C:\\F");
  EXPECT_EQ(press(s, "cmdAddProcess"), "");
  EXPECT_EQ(stored(), (Rows{{"First", "F", "C:\\F"}}));
}

TEST_F(ProcessesScreenTest, AWriteTheDatabaseRefusesIsReportedAndChangesNothing) {
  plpDef()->execute("CREATE TRIGGER refuse BEFORE INSERT ON tblProcesses BEGIN SELECT RAISE(ABORT, 'refused'); END");
  plpDef()->execute("CREATE TRIGGER refuse2 BEFORE UPDATE ON tblProcesses BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto& s = open();
  const auto before = stored();
  typeAdd(s, "Edge", "E", "C:\\E");
  EXPECT_EQ(press(s, "cmdAddProcess").rfind("Error: ", 0), 0u);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(shown(s), (std::vector<std::string>{"STANDARD"}));
  EXPECT_EQ(s.txtDescription->text(), "Edge");
  chooseRow(s, 1);
  typeEdit(s, "Standard", "STD", "C:\\Other");
  EXPECT_EQ(press(s, "cmdSaveProcessChanges").rfind("Error: ", 0), 0u);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(s.fgProcesses->TextMatrix(1, 4).toStdString(), before[0][2]);
}

TEST_F(ProcessesScreenTest, ThePickerFillsTheBoxOfItsTarget) {
  for (const char* f : {"Edge", "cnc", ".hidden"}) stdfs::create_directories(home() / "C" / "Cutlists" / f);
  auto& s = open();
  click(&s, "cmdPathSelect");
  auto& p = picker();
  EXPECT_TRUE(p.Visible());
  EXPECT_EQ(p.Caption(), "Select the File Output Location for a Process");
  EXPECT_FALSE(p.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // The lists start at the data folder.
  EXPECT_EQ(p.lblNewPath->text().toStdString(), data());
  EXPECT_EQ(p.Drive1->currentText(), "c:");
  // Open C:\, then Cutlists, by the folder list as an operator does (a row, then Enter).
  auto openItem = [&](const QString& name) {
    const auto items = p.Dir1->findItems(name, Qt::MatchEndsWith);
    ASSERT_FALSE(items.empty()) << name.toStdString();
    p.Dir1->setCurrentItem(items.front());
    QTest::keyClick(p.Dir1, Qt::Key_Return);
  };
  openItem("C:\\");
  EXPECT_EQ(p.lblNewPath->text(), "C:\\");
  openItem("Cutlists");
  EXPECT_EQ(p.lblNewPath->text(), "C:\\Cutlists");
  std::vector<std::string> entries;
  for (int i = 0; i < p.Dir1->count(); ++i) entries.push_back(p.Dir1->item(i)->text().trimmed().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"C:\\", "Cutlists", "cnc", "Edge"}));
  screenshot(&p, "plp_picker_es.png");
  station->SetEnglish();
  screenshot(&p, "plp_picker_en.png");
  // Pressing the edit frame's Select Path retargets the open picker.
  click(&s, "cmdEditPathSelect");
  EXPECT_EQ(p.PathTarget, 2);
  EXPECT_EQ(p.lblNewPath->text(), "C:\\Cutlists");
  openItem("Edge");
  click(&p, "cmdSavePath");
  EXPECT_FALSE(p.Visible());
  EXPECT_EQ(s.txtEditFilePath->text(), "C:\\Cutlists\\Edge");
  EXPECT_EQ(s.txtFilePath->text(), "");
  // Target 1; Cancel changes nothing; a drive that cannot be read is not taken.
  click(&s, "cmdPathSelect");
  EXPECT_EQ(p.lblNewPath->text().toStdString(), data());
  openItem("C:\\");
  click(&p, "cmdDone");
  EXPECT_EQ(s.txtFilePath->text(), "");
  click(&s, "cmdPathSelect");
  p.ChooseDrive("d:");
  EXPECT_EQ(p.Drive1->currentText(), "c:");
  EXPECT_EQ(p.lblNewPath->text().toStdString(), data());
  click(&p, "cmdSavePath");
  EXPECT_EQ(s.txtFilePath->text().toStdString(), data());
  EXPECT_EQ(s.txtEditFilePath->text(), "C:\\Cutlists\\Edge");
  // Nothing reached the database.
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_TRUE(texts().empty()) << texts().front();
}

}  // namespace
}  // namespace tsst::test

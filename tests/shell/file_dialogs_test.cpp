// The processor's file dialogs as their screens ask for them: each request, made by the
// operator's button on a built station, is shown by the station's own dialog model over real
// files in the test's TSST_HOME; every "description|pattern" pair is its own file type, the
// first one chosen, and the dialog starts inside drive C:. A save dialog pressed by the operator
// refuses a name Windows cannot give a file, a folder's name taken for a file's or a name too
// long for a file, saying why, and stays; the longest name that fits is saved.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "config/screen_names.h"
#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/editing/entry_panel.h"
#include "parts_processor/editing/frm_plp_manual_parts_entry.h"
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"
#include "parts_processor/mapping/frm_plp_parts_list_mapping.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/file_dialog_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/parent_form.h"
#include "tests/support/processor_station.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using Names = std::vector<std::string>;

// What one dialog showed: where it started and the files listed under each of its types.
struct Listing {
  std::string title;
  std::string folder;
  Names types;
  std::vector<Names> files;  // per type, in the order offered
};

// Scripted answers as before; each request is first shown by the real dialog model, and what it
// lists is recorded.
class ListingFileDialogs : public ScriptedFileDialogs {
 public:
  std::optional<std::string> open(const FileOpenRequest& r) override {
    record(FileDialogMode::Open, r.title, r.filter, r.initialFolder);
    return ScriptedFileDialogs::open(r);
  }
  std::optional<std::string> save(const FileSaveRequest& r) override {
    record(FileDialogMode::Save, r.title, r.filter, r.initialFolder);
    return ScriptedFileDialogs::save(r);
  }
  std::vector<Listing> listings;

 private:
  void record(FileDialogMode mode, const std::string& title, const std::string& filter,
              const std::string& folder) {
    FileDialogModel model(mode, filter, folder);
    Listing l{title, model.folderText(), {}, {}};
    for (size_t i = 0; i < model.filters().size(); ++i) {
      model.selectFilter(static_cast<int>(i));
      l.types.push_back(model.filters()[i].description);
      l.files.push_back(model.fileNames());
    }
    listings.push_back(std::move(l));
  }
};

class ScreenFileDialogsTest : public ProcessorStationTest {
 protected:
  void SetUp() override {
    ProcessorStationTest::SetUp();
    // The same three files where the dialogs start: drive C: itself and C:\Cutlists.
    for (const stdfs::path& folder : {home() / "C", home() / "C" / "Cutlists"}) {
      writeText(folder / "orders.csv", "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,40\r\n");
      writeText(folder / "notes.txt", "not a list\r\n");
      writeText(folder / "Kitchen.tdb", "");
    }
    // Parts files end in CSV, as the settings say.
    plpDef()->execute("UPDATE tblSettings SET SettingValue = 'CSV' WHERE SettingName = 'FileExtension'");
    processor().settings().setFileExtensionSetting("CSV");
    for (const auto& [name, col] : std::map<std::string, long>{{"QUANTITY", 1}, {"PART", 2}, {"MATERIAL", 3}, {"WIDTH", 4}, {"LENGTH", 5}})
      plpDef()->execute("UPDATE tblPartsFileMapping SET PF_Col = ? WHERE MainName = ?", {col, name});
  }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  template <class T>
  T& get(const char* name) {
    return *station->screens().get<T>(name);
  }
  // The manual parts screen opened from the processor's menu, one line typed and added.
  parts_processor::frmPLPManualPartsEntry& manualPartsWithALine() {
    apis().processor->cmdManualPartsList_Click();
    auto& manual = get<parts_processor::frmPLPManualPartsEntry>(screen::frmPLPManualPartsEntry);
    EXPECT_TRUE(manual.Visible());
    manual.panel->txtQuantity->setText("2");
    manual.panel->txtThickness->setText("0.75");
    manual.panel->txtWidth->setText("10");
    manual.panel->txtLength->setText("30");
    manual.panel->cmboPart->setEditText("SHELF");
    manual.panel->cmboMaterial->setEditText("OAK");
    click(&manual, "cmdAddTheParts");
    return manual;
  }
  // The names a folder holds, sorted.
  static Names filesIn(const stdfs::path& folder) {
    Names out;
    for (const auto& e : stdfs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // What the operator met in the station's own save dialog: what each message box read (its
  // title, then its text as it shows it), and whether the dialog still stood once it was
  // answered.
  struct Answered {
    std::vector<Names> told;
    std::vector<bool> stayed;
  };
  // Presses `opener` with the frame shown at 1024x768, the station's own save dialog and message
  // boxes standing in for the scripted ones while the dialog stands; types each refused name in
  // turn, presses Save and then OK in the message box that comes (its shot taken as
  // shotPrefix<n>.png), then types `last` and presses Save. Message boxes after the dialog are
  // scripted again (boxes), so that a failure told after it is recorded, not waited on.
  Answered typeIntoTheSaveDialog(QPushButton* opener, const Names& refused, const std::string& last,
                                 const std::string& shotPrefix) {
    ParentForm& frame = station->parentForm();
    frame.resize(1024, 768);
    frame.setPlacedSize(frame.Width(), frame.Height());
    frame.show();
    setFileDialogs(nullptr);
    setMessageBoxes(nullptr);
    Answered answered;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      [&] {
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "FileDialog");
        auto* name = dialog->findChild<QLineEdit*>("txtFileName");
        auto* save = dialog->findChild<QPushButton*>("cmdOpen");
        for (const auto& typed : refused) {
          name->setText(QString::fromStdString(typed));
          QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            [&] {
              ASSERT_NE(box, nullptr);
              auto* label = box->findChild<QLabel*>("qt_msgbox_label");
              ASSERT_NE(label, nullptr);
              // Read as the screen reader reads it: the text a rich-text label shows, not its
              // markup.
              QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
              ASSERT_NE(shown, nullptr);
              answered.told.push_back({box->windowTitle().toStdString(),
                                       shown->text(QAccessible::Name).toStdString()});
              screenshotOfDesktop(box, shotPrefix + std::to_string(answered.told.size()) + ".png");
              pressAt(box->button(QMessageBox::Ok));
            }();
            if (box && QApplication::activeModalWidget() == box) box->close();
          });
          pressAt(save);
          answered.stayed.push_back(QApplication::activeModalWidget() == dialog &&
                                    dialog->isVisible());
          if (!answered.stayed.back()) return;  // gone with a refused name: nothing more to type
        }
        name->setText(QString::fromStdString(last));
        pressAt(save);
      }();
      setMessageBoxes(&boxes);
      // Anything left open is closed, so that the press returns.
      for (QWidget* w = QApplication::activeModalWidget(); w; w = QApplication::activeModalWidget())
        w->close();
    });
    pressAt(opener);
    setFileDialogs(&dialogs);
    setMessageBoxes(&boxes);
    return answered;
  }
  ListingFileDialogs dialogs;
};

TEST_F(ScreenFileDialogsTest, EachScreensDialogListsItsFilesTypeByType) {
  const Names csvOnly{"orders.csv"}, tdbOnly{"Kitchen.tdb"};
  const Names all{"Kitchen.tdb", "notes.txt", "orders.csv"};

  // The mapping screen's 1st, Open Example Parts File.
  menu().Display();
  click(&menu(), "cmdDefinePartsFile");
  auto& mapping = get<parts_processor::frmPLPPartsListMapping>(screen::frmPLPPartsListMapping);
  ASSERT_TRUE(mapping.Visible());
  EXPECT_EQ(mapping.txtFileExtension->text(), "CSV");
  dialogs.cancel();
  click(&mapping, "cmdOpenFile");
  click(&mapping, "cmdDone");  // its Cancel

  // The conversion screen's OPEN PARTS FILE (a list opened, so that CREATE has parts).
  apis().processor->PrepareProcessor("");
  apis().processor->DisplayMenu();
  click(&menu(), "cmdProcessPartsFile");
  auto& conversion = get<parts_processor::frmPLPProcessPartsFile>(screen::frmPLPProcessPartsFile);
  ASSERT_TRUE(conversion.Visible());
  dialogs.choose((home() / "C" / "orders.csv").string());
  click(&conversion, "cmdOpenPartsFile");
  // Its CREATE TALASTOP PARTS FILE.
  dialogs.cancel();
  click(&conversion, "cmdCreateTOPartsFile");
  click(&conversion, "cmdDone");

  // View/Edit's OPEN.
  menu().Display();
  menu().cmdViewEditTOPartsFile_Click();
  auto& viewEdit = get<parts_processor::frmPLPViewEditTOPartsFile>(screen::frmPLPViewEditTOPartsFile);
  ASSERT_TRUE(viewEdit.Visible());
  dialogs.cancel();
  click(&viewEdit, "cmdOpenFile");
  click(&viewEdit, "cmdDone");

  // The manual parts screen's SAVE TO FILE, a line typed first.
  auto& manual = manualPartsWithALine();
  dialogs.cancel();
  click(&manual, "cmdSaveToFile");

  struct Expected {
    std::string title, folder;
    Names types;
    Names first;
  };
  const std::vector<Expected> expected = {
      {"Open Delimited Parts File", "C:\\Cutlists", {"Parts Files (*.CSV)", "All Files (*.*)"}, csvOnly},
      {"Open Comma Delimited Parts File", "C:\\", {"Parts Files (*.CSV)", "All Files (*.*)"}, csvOnly},
      {"Create Tala Stop Parts File", "C:\\", {"Tala Stop Parts Files (*.tdb)", "All Files (*.*)"}, tdbOnly},
      {"Tala Vovarar Parts Files", "C:\\", {"Tala Vovarar Parts Files (*.tdb)", "All Files (*.*)"}, tdbOnly},
      {"Create Parts File", "C:\\Cutlists", {"Parts Files (*.tdb)", "All Files (*.*)"}, tdbOnly},
  };
  ASSERT_EQ(dialogs.listings.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Listing& l = dialogs.listings[i];
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(l.title, expected[i].title);
    EXPECT_EQ(l.folder, expected[i].folder);
    EXPECT_EQ(l.types, expected[i].types);
    ASSERT_EQ(l.files.size(), 2u);
    EXPECT_EQ(l.files[0], expected[i].first);  // notes.txt not among them
    EXPECT_EQ(l.files[1], all);
  }
}

// The manual parts screen's SAVE FILE in the station's own dialog, driven by the operator's
// presses: each name a Windows file cannot bear is refused in the dialog's message box, which
// reads as written ("a<b" is no markup), the dialog stays and nothing is written; a good name
// then saves the list.
TEST_F(ScreenFileDialogsTest, ASaveDialogRefusesANameWindowsCannotBearAndStays) {
  auto& manual = manualPartsWithALine();
  const stdfs::path cutlists = home() / "C" / "Cutlists";
  Names expected = filesIn(cutlists);
  expected.push_back("Kitchen2.tdb");
  std::sort(expected.begin(), expected.end());

  const std::string notValid =
      "\nThe file name is not valid.\nA file name cannot hold a control character or any of "
      "these: \\ / : * ? \" < > |";
  const std::string device =
      "\nThe file name is reserved for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to "
      "LPT9).\nChoose another name and try again.";
  // A name that ends in a separator names a folder, which these are not: no file is written
  // under the name before it.
  const std::string noFolder = "\nPath does not exist.\nCheck the path and try again.";
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"*", notValid},    {"?.tdb", notValid}, {"a<b", notValid}, {"a>b", notValid},
      {"a|b", notValid},  {"a\"b", notValid},  {"Job?", notValid}, {"CON", device},
      {"lpt1.tdb", device}, {"C:\\Cutlists\\q?x\\", noFolder}, {"con\\", noFolder},
      {"p|x/", noFolder}, {"lpt1.x\\", noFolder}};
  Names typed;
  for (const auto& [name, why] : refused) typed.push_back(name);
  const auto answered = typeIntoTheSaveDialog(manual.cmdSaveToFile, typed, "Kitchen2",
                                              "tsst-save-refuses-name-");

  std::vector<Names> expectedTold;
  for (const auto& [name, why] : refused) expectedTold.push_back({"Create Parts File", name + why});
  EXPECT_EQ(answered.told, expectedTold);
  EXPECT_EQ(answered.stayed, std::vector<bool>(refused.size(), true));
  EXPECT_EQ(filesIn(cutlists), expected);
  EXPECT_TRUE(manual.Visible());
  EXPECT_EQ(boxes.texts(), Names{});
}

// The longest name a list can hold is saved: the dialog's ".tdb" included, and room left for the
// name of the journal the database keeps beside it while it is written ("-journal"). The list is
// whole under it, and it is then opened and written as the station writes a list it opens,
// nothing else left in the folder. One byte more is refused in the dialog, saying why with the
// limit for a list (the name shown by its start and end, so that the message stays on the
// desktop), and the dialog stays for another name.
TEST_F(ScreenFileDialogsTest, ASaveDialogSavesTheLongestNameAFileCanHoldAndRefusesOneByteMore) {
  auto& manual = manualPartsWithALine();
  const stdfs::path cutlists = home() / "C" / "Cutlists";
  const size_t limit = fs::longestFileName(cutlists) - std::string("-journal").size();
  const std::string fits(limit - 4, 'A'), oneMore = fits + "B";
  Names expected = filesIn(cutlists);
  expected.push_back(fits + ".tdb");
  std::sort(expected.begin(), expected.end());

  const auto answered =
      typeIntoTheSaveDialog(manual.cmdSaveToFile, {oneMore}, fits, "tsst-save-refuses-long-name-");

  const std::vector<Names> expectedTold = {
      {"Create Parts File",
       std::string(30, 'A') + "..." + std::string(29, 'A') +
           "B\nThe file name is too long.\nA file name can hold at most " + std::to_string(limit) +
           " characters, its extension included;\nan accented letter or other special character "
           "counts as two or more.\nChoose a shorter name and try again."}};
  EXPECT_EQ(answered.told, expectedTold);
  EXPECT_EQ(answered.stayed, std::vector<bool>{true});
  EXPECT_EQ(boxes.texts(), Names{});  // no error after the dialog
  const std::string saved = (cutlists / (fits + ".tdb")).string();
  {
    auto list = db::Connection::open(saved, db::Origin::Outside);
    list->keepRollbackJournal();
    EXPECT_EQ(list->execute("UPDATE tblParts SET QUANTITY = 5"), 1);
  }
  auto read = db::Connection::openReadOnly(saved, db::Origin::Own);
  EXPECT_EQ(read->scalar("SELECT count(*) FROM tblParts").toLong(), 1);
  EXPECT_EQ(read->scalar("SELECT FileName FROM tblParts").toText(), fits);
  EXPECT_EQ(read->scalar("SELECT QUANTITY FROM tblParts").toLong(), 5);
  EXPECT_EQ(filesIn(cutlists), expected);
  EXPECT_TRUE(manual.Visible());
}

}  // namespace
}  // namespace tsst::test

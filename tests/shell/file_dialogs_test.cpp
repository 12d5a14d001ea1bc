// The processor's file dialogs as their screens ask for them: each request, made by the
// operator's button on a built station, is shown by the station's own dialog model over real
// files in the test's TSST_HOME; every "description|pattern" pair is its own file type, the
// first one chosen, and the dialog starts inside drive C:.
#include <QComboBox>
#include <QLineEdit>

#include <filesystem>
#include <map>

#include "config/screen_names.h"
#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/editing/entry_panel.h"
#include "parts_processor/editing/frm_plp_manual_parts_entry.h"
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"
#include "parts_processor/mapping/frm_plp_parts_list_mapping.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/file_dialog_model.h"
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
  apis().processor->cmdManualPartsList_Click();
  auto& manual = get<parts_processor::frmPLPManualPartsEntry>(screen::frmPLPManualPartsEntry);
  ASSERT_TRUE(manual.Visible());
  manual.panel->txtQuantity->setText("2");
  manual.panel->txtThickness->setText("0.75");
  manual.panel->txtWidth->setText("10");
  manual.panel->txtLength->setText("30");
  manual.panel->cmboPart->setEditText("SHELF");
  manual.panel->cmboMaterial->setEditText("OAK");
  click(&manual, "cmdAddTheParts");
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

}  // namespace
}  // namespace tsst::test

// The import of the processor's databases on an offscreen station: the states and colours of the
// three rows, the question before a file is replaced, "Import all 3", the files refused before
// anything is copied (an Access-era file, an SQLite file without the tables, the data folder
// itself, a failed copy), and Done's two outcomes.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "config/screen_names.h"
#include "parts_processor/menu/frm_plp_import_files_path.h"
#include "parts_processor/menu/processor_files.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "tests/support/plpdef_fixture.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using parts_processor::frmPLPImportFilesPath;
using parts_processor::kGreen;
using parts_processor::kRed;
using parts_processor::kYellow;

const char* kNames[] = {"PLPDef.mdb", "ManualPartsTemplate.mdb", "TOPartsFileTemplate.mdb"};

class ImportTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\TSST", false);
    data_ = *fs::mapPath(services().folders.DataFolder());
    chosen_ = home() / "C" / "Backup" / "Processor";
    stdfs::create_directories(data_);
    stdfs::create_directories(chosen_);
  }
  frmPLPImportFilesPath& screen() {
    return *station->screens().get<frmPLPImportFilesPath>(screen::frmPLPImportFilesPath);
  }
  // A good copy of file i in a folder, its settings row marked so copies can be told apart.
  void good(const stdfs::path& folder, int i, const std::string& mark = "chosen") {
    if (i == 0) {
      ASSERT_TRUE(MakePLPDef(folder / kNames[0]));
      ASSERT_TRUE(MakeDatabase(folder / kNames[0], "INSERT INTO tblSettings (SettingName, SettingValue) "
                                                   "VALUES ('Mark', '" + mark + "')"));
    } else {
      ASSERT_TRUE(MakePartsTemplate(folder / kNames[i]));
      ASSERT_TRUE(MakeDatabase(folder / kNames[i], "INSERT INTO tblUserLabels (DBName) VALUES ('" + mark + "')"));
    }
  }
  std::string markOf(int i) {
    const stdfs::path f = data_ / kNames[i];
    if (!stdfs::exists(f)) return "missing";
    auto c = db::Connection::openReadOnly(f.string());
    return i == 0 ? c->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = 'Mark'").toText()
                  : c->scalar("SELECT DBName FROM tblUserLabels").toText();
  }
  // The operator walks the folder list down to the chosen folder.
  void chooseFolder() {
    for (const char* name : {"Backup", "Processor"}) {
      QListWidget* dir = screen().Dir1;
      QListWidgetItem* found = nullptr;
      for (int k = 0; k < dir->count(); ++k)
        if (dir->item(k)->text().trimmed() == name) found = dir->item(k);
      ASSERT_NE(found, nullptr) << name;
      // The operator moves to the folder's line and opens it with Enter.
      dir->setCurrentItem(found);
      QTest::keyClick(dir, Qt::Key_Return);
      QApplication::processEvents();
    }
    ASSERT_EQ(screen().lblNewPath->text(), "C:\\Backup\\Processor");
  }
  std::vector<uint32_t> colours() {
    std::vector<uint32_t> out;
    for (int i = 0; i < 3; ++i) out.push_back(ui::backColor(screen().cmdImport[static_cast<size_t>(i)]));
    return out;
  }
  stdfs::path data_, chosen_;
};

TEST_F(ImportTest, RowsShowBothFoldersAndImportAllCopiesAFreshSet) {
  for (int i = 0; i < 3; ++i) good(chosen_, i);
  screen().Display();
  ASSERT_TRUE(screen().Visible());
  EXPECT_EQ(screen().Drive1->currentText(), "c:");
  EXPECT_EQ(screen().lblNewPath->text(), "C:\\");
  // C:\ holds none of them: every button red and disabled, "Import all 3" hidden.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(screen().lblFound[static_cast<size_t>(i)]->text(), "Currently Missing");
    EXPECT_EQ(ui::foreColor(screen().lblFound[static_cast<size_t>(i)]), kRed);
    EXPECT_EQ(screen().lblFound[static_cast<size_t>(i) + 3]->text(), "Not found in selected folder");
    EXPECT_FALSE(screen().cmdImport[static_cast<size_t>(i)]->isEnabled());
  }
  EXPECT_EQ(colours(), (std::vector<uint32_t>{kRed, kRed, kRed}));
  EXPECT_FALSE(screen().cmdImport[3]->isVisibleTo(&screen()));

  chooseFolder();
  EXPECT_EQ(colours(), (std::vector<uint32_t>{kGreen, kGreen, kGreen}));
  EXPECT_EQ(screen().lblFound[3]->text(), "Is present in selected folder");
  ASSERT_TRUE(screen().cmdImport[3]->isVisibleTo(&screen()));
  screenshot(&screen(), "plp_import.png");
  click(&screen(), "cmdImport_3");
  EXPECT_TRUE(boxes.shown().empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(markOf(i), "chosen");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(screen().lblFound[static_cast<size_t>(i)]->text(), "Currently Present");
    EXPECT_EQ(ui::foreColor(screen().lblFound[static_cast<size_t>(i)]), kGreen);
  }
  EXPECT_EQ(colours(), (std::vector<uint32_t>{kYellow, kYellow, kYellow}));
  EXPECT_FALSE(screen().cmdImport[3]->isVisibleTo(&screen()));

  // Done with all three present: the restart message and the program's end.
  click(&screen(), "cmdCancel");
  ASSERT_EQ(boxes.texts(), (std::vector<std::string>{
                               "Program must be re-started for changed to take effect.  Press ok to close."}));
  EXPECT_EQ(endProgramCalls, 1);
}

TEST_F(ImportTest, ReplacingAFileIsAskedAndDoneWithFilesMissingJustCloses) {
  good(data_, 0, "old");
  good(chosen_, 0, "new");
  good(chosen_, 1);
  screen().Display();
  chooseFolder();
  EXPECT_EQ(colours(), (std::vector<uint32_t>{kYellow, kGreen, kRed}));
  EXPECT_FALSE(screen().cmdImport[3]->isVisibleTo(&screen()));

  boxes.answer(MsgResult::Cancel);
  click(&screen(), "cmdImport_0");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].title, std::optional<std::string>("WARNING!"));
  EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(markOf(0), "old");
  boxes.answer(MsgResult::OK);
  click(&screen(), "cmdImport_0");
  EXPECT_EQ(markOf(0), "new");
  // A green row is copied without a question.
  click(&screen(), "cmdImport_1");
  EXPECT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(markOf(1), "chosen");
  EXPECT_EQ(colours(), (std::vector<uint32_t>{kYellow, kYellow, kRed}));

  click(&screen(), "cmdCancel");
  EXPECT_FALSE(screen().Visible());
  EXPECT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(endProgramCalls, 0);
}

TEST_F(ImportTest, FilesThatAreNotItsDatabasesAndTheDataFolderItselfAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> make;
    int row;
    const char* says;
  };
  const Case cases[] = {
      {"an Access-era file", [&] { writeText(chosen_ / kNames[1], "Standard Jet DB"); }, 1, "not a database"},
      {"an SQLite file without the tables",
       [&] { ASSERT_TRUE(MakeDatabase(chosen_ / kNames[0], "CREATE TABLE tblSettings (SettingName TEXT)")); }, 0,
       "no table tblDelimiters"},
      {"a template without its labels",
       [&] { ASSERT_TRUE(MakeDatabase(chosen_ / kNames[2], "CREATE TABLE tblParts (PART TEXT)")); }, 2,
       "no table tblUserLabels"},
  };
  screen().Display();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stdfs::remove_all(chosen_);
    stdfs::create_directories(chosen_);
    c.make();
    screen().setPath("C:\\Backup\\Processor");
    const size_t before = boxes.shown().size();
    click(&screen(), ui::arrayName("cmdImport", c.row));
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_NE(boxes.shown().back().text.find(c.says), std::string::npos) << boxes.shown().back().text;
    EXPECT_FALSE(stdfs::exists(data_ / kNames[c.row]));
    EXPECT_TRUE(screen().Visible());
  }

  // The data folder chosen as the source: refused, the file left whole.
  good(data_, 0, "kept");
  screen().ShowDataFolderStatus();
  screen().setPath(QString::fromStdString(services().folders.DataFolder()));
  EXPECT_EQ(ui::backColor(screen().cmdImport[0]), kYellow);
  boxes.answer(MsgResult::OK);
  click(&screen(), "cmdImport_0");
  EXPECT_NE(boxes.shown().back().text.find("data folder itself"), std::string::npos);
  EXPECT_EQ(markOf(0), "kept");

  // A copy that fails is told, and the data folder's file stays as it was.
  good(chosen_, 0, "new");
  screen().setPath("C:\\Backup\\Processor");
  fs::failForTests(fs::Op::Rename, data_ / kNames[0]);
  boxes.answer(MsgResult::OK);
  click(&screen(), "cmdImport_0");
  fs::clearFaultsForTests();
  EXPECT_NE(boxes.shown().back().text.find("could not be copied"), std::string::npos);
  EXPECT_EQ(markOf(0), "kept");
  EXPECT_TRUE(screen().Visible());
}

}  // namespace
}  // namespace tsst::test

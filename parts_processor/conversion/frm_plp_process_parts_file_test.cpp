// The conversion screen on an offscreen station over the restored processor databases: OPEN
// through the menu with the columns shown under their labels, the criteria edited in their grid
// and applied again, the refusals and the skip box, what DONE stores, the hidden preparation.
#include "parts_processor/conversion/frm_plp_process_parts_file.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <stdlib.h>

#include <filesystem>

#include "config/screen_names.h"
#include "config/messages.h"
#include "cutlist_run/frm_conversion_progress.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "parts_processor/core/frm_plp_error_log.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/position_lists.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "shell/parent_form.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/host/off_loop.h"
#include "platform/joystick/joystick.h"
#include "platform/msgbox/file_dialog_model.h"
#include "platform/registry/registry.h"
#include "platform/ui/bound_grid.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using parts_processor::frmPLPProcessPartsFile;
using Texts = std::vector<std::string>;

constexpr const char* kList = "C:\\Lists\\Order 12.csv";

// Calls seen each time the watched object receives an event of the type.
class EventSpy : public QObject {
 public:
  EventSpy(QObject* watched, QEvent::Type type, std::function<void()> seen)
      : type_(type), seen_(std::move(seen)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) seen_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> seen_;
};

class ConversionScreenTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    // The data folder with the run's databases; the processor restores its own from their
    // defaults beside the program.
    PrepareRunList(services().folders, settings());
    station->InitPartsListProcessor();
    ASSERT_TRUE(apis().processor->PLPAvailable());
    stdfs::create_directories(home() / "C" / "Lists");
    stdfs::create_directories(home() / "C" / "Cutlists");
    // QUANTITY, PART NAME, MATERIAL, WIDTH, LENGTH; no SEQ_NUM column: the import numbers them.
    map({{"QUANTITY", 1}, {"PART", 2}, {"MATERIAL", 3}, {"WIDTH", 4}, {"LENGTH", 5}});
    plpDef()->execute("INSERT INTO tblProcesses (Description, FileID, SaveFileTo) VALUES ('CNC', 'CNC', ' C:\\CNC ')");
    writeText(*fs::mapPath(kList), "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,40\r\n3,Shelf,Oak,5,20\r\n");
  }
  void TearDown() override {
    fs::clearFaultsForTests();
    StationTest::TearDown();
  }
  std::string data() { return services().folders.DataFolder(); }
  std::shared_ptr<db::Connection> plpDef() {
    return db::Connection::open(data() + "\\PLPDef.mdb", db::Origin::Own);
  }
  void map(const std::vector<std::pair<std::string, long>>& columns) {
    for (const auto& [name, col] : columns)
      plpDef()->execute("UPDATE tblPartsFileMapping SET PF_Col = ? WHERE MainName = ?", {col, name});
  }
  frmPLPProcessPartsFile& screen() {
    return *station->screens().get<frmPLPProcessPartsFile>(screen::frmPLPProcessPartsFile);
  }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  // The menu's convert button, as the operator reaches the screen.
  frmPLPProcessPartsFile& open() {
    apis().processor->PrepareProcessor("");
    apis().processor->DisplayMenu();
    click(&menu(), "cmdProcessPartsFile");
    EXPECT_TRUE(screen().Visible());
    EXPECT_FALSE(menu().Visible());
    return screen();
  }
  void openList(frmPLPProcessPartsFile& s, const std::string& path = kList) {
    files.choose(path);
    click(&s, "cmdOpenPartsFile");
  }
  // The grid column headed so, or 0.
  static int column(ui::BoundGrid& g, const QString& heading) {
    for (int c = 1; c < g.Cols(); ++c)
      if (g.TextMatrix(0, c) == heading) return c;
    return 0;
  }
  static Texts shownHeadings(ui::BoundGrid& g) {
    Texts out;
    for (int c = 1; c < g.Cols(); ++c)
      if (!g.ColHidden(c)) out.push_back(g.TextMatrix(0, c).toStdString());
    return out;
  }
  static int row(ui::BoundGrid& g, int col, const QString& text) {
    for (int r = 1; r < g.Rows(); ++r)
      if (g.TextMatrix(r, col).compare(text, Qt::CaseInsensitive) == 0) return r;
    return 0;
  }
  std::string working(const std::string& sql) { return plpDef()->scalar(sql).toText(); }
  std::string setting(const std::string& name) {
    return plpDef()->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = ?", {name}).toText();
  }
  Texts texts() const { return boxes.texts(); }
  // The messages shown since the last call.
  Texts fresh() {
    const Texts all = texts();
    Texts out(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return out;
  }
  size_t seen_ = 0;

  // A parts-list database's value, read as another program would.
  static std::string tdb(const std::string& path, const std::string& sql) {
    return db::Connection::open(path, db::Origin::Own)->scalar(sql).toText();
  }
  long rowsIn(const std::string& table) {
    return static_cast<long>(plpDef()->scalar("SELECT COUNT(*) FROM " + table).toLong());
  }
  void create(frmPLPProcessPartsFile& s, const std::string& target) {
    files.choose(target);
    click(&s, "cmdCreateTOPartsFile");
  }

  // The station ended and started again over the same TSST_HOME: its settings store, data folder
  // and processor databases as they were left.
  void restart() {
    station.reset();
    build();
    PrepareRunList(services().folders, settings());
    station->InitPartsListProcessor();
    ASSERT_TRUE(apis().processor->PLPAvailable());
  }

  // ---- The run screen's automatic conversion ----
  cutlist_run::frmMainCQ& runScreen() {
    return *station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ);
  }
  cutlist_run::CutListRun& run() { return runScreen().run(); }
  bool progressShown() {
    return station->screens().get<ui::Screen>(screen::frmConversionProgress)->Visible();
  }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  // OPEN FILE on the run screen, then the timer's ticks.
  void convertOnRunScreen(const std::string& source, int ticks = 6) {
    if (!runScreen().Visible()) run().DisplayForm();
    screen().session().processor().settings().setAskIfValidSetting(0);
    files.choose(source);
    click(&runScreen(), "cmdOpen");
    for (int i = 0; i < ticks; ++i) clock.advance(200);
  }
};

TEST_F(ConversionScreenTest, OpenShowsTheListUnderItsLabelsWithTheCriteriaBeside) {
  auto& s = open();
  EXPECT_EQ(s.fgPartsFile->Rows(), 1);
  s.chkAskIfValid->setChecked(false);  // new parts valid without a question
  openList(s);
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].title, "Open Comma Delimited Parts File");
  EXPECT_EQ(files.shown()[0].filter, "All Files (*.*)|*.*");
  EXPECT_EQ(GetSetting(fs::programFolder().string(), "Settings", "LastPath1"), kList);
  EXPECT_EQ(s.lblFileOpened->text().toStdString(), kList);
  EXPECT_EQ(s.session().LastFileOpenedName(), "Order 12");
  EXPECT_TRUE(texts().empty()) << texts()[0];

  ui::BoundGrid& g = *s.fgPartsFile;
  ASSERT_EQ(g.Rows(), 4);
  // Columns 2, 3 and 6, the numbered lines and the mapped fields under their labels.
  EXPECT_EQ(shownHeadings(g), (Texts{"ValidPart", "PART", "Process", "SEQUENCE NUMBER", "QUANTITY",
                                     "MATERIAL", "WIDTH", "LENGTH"}));
  EXPECT_EQ(g.TextMatrix(0, column(g, "THICKNESS")), "THICKNESS");  // unmapped: hidden
  EXPECT_TRUE(g.ColHidden(column(g, "THICKNESS")));
  EXPECT_EQ(s.LengthCol(), column(g, "LENGTH"));
  EXPECT_EQ(s.ScribesCol(), column(g, "SCRIBES"));
  EXPECT_NE(s.ScribesCol(), 0);
  // The process column offers the processes by description.
  EXPECT_EQ(g.ColComboList(6), "#2;CNC|#1;STANDARD");
  EXPECT_EQ(g.TextMatrix(1, 6), "STANDARD");
  EXPECT_EQ(g.TextMatrix(2, column(g, "SEQUENCE NUMBER")), "2");

  // The criteria grid: the parts met so far with their four columns shown.
  ui::BoundGrid& c = *s.fgPartsCriteria;
  EXPECT_EQ(shownHeadings(c), (Texts{"Part", "Valid_Part", "Process", "Switch_Dims"}));
  EXPECT_EQ(c.Rows(), 3);
  EXPECT_EQ(c.TextMatrix(1, 2), "Door");  // by Part
  EXPECT_NEAR(c.ColWidth(column(c, "Process")), 2000, 15);  // whole pixels
  // The folders of the processes were trimmed when they were read.
  EXPECT_EQ(working("SELECT SaveFileTo FROM tblProcesses WHERE Description = 'CNC'"), "C:\\CNC");
  screenshot(&s, "plp_conversion_screen.png");
}

// The open dialog hands back the file's place on the host; "File Open:" names it as the station
// writes it, in either language, whole on its label.
TEST_F(ConversionScreenTest, TheOpenedFileIsNamedInTheStationsForm) {
  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  for (bool english : {true, false}) {
    english ? apis().shell->SetEnglish() : apis().shell->SetSpanish();
    openList(s, (home() / "C" / "Lists" / "Order 12.csv").string());
    EXPECT_EQ(s.lblFileOpened->text().toStdString(), kList) << english;
    EXPECT_LE(s.lblFileOpened->fontMetrics().horizontalAdvance(s.lblFileOpened->text()),
              s.lblFileOpened->contentsRect().width());
    screenshot(&s, std::string("tsst-conversion-file-open-") + (english ? "en" : "es") + ".png");
  }
  apis().shell->SetEnglish();
  // A list named at length is named whole too, in a smaller type.
  const std::string longName =
      "Kitchen and bath remodel - north wing apartments of building four, second floor - "
      "cabinet doors, face frames, drawer parts and shelving - second delivery for the site "
      "crew on Monday.csv";
  stdfs::copy_file(*fs::mapPath(kList), home() / "C" / "Lists" / longName);
  openList(s, (home() / "C" / "Lists" / longName).string());
  EXPECT_EQ(s.lblFileOpened->text().toStdString(), "C:\\Lists\\" + longName);
  EXPECT_LE(s.lblFileOpened->fontMetrics().horizontalAdvance(s.lblFileOpened->text()),
            s.lblFileOpened->contentsRect().width());
  screenshot(&s, "tsst-conversion-file-open-long.png");
}

// The dialogs answer host paths; the settings store keeps the list last opened and the folder
// of the list last written in the station's form, and the next CREATE offers the list's name in
// that folder. Values a release stored in host form are read in the station's form when they lie
// under drive C:, and as nothing remembered otherwise.
TEST_F(ConversionScreenTest, TheRememberedPathsAreKeptInTheStationsForm) {
  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  const auto host = [&](const std::string& under) { return (home() / "C" / under).string(); };
  writeText(host("Cutlists/jobA.csv"), "2,Shelf,Oak,10,30\r\n");
  const auto stored = [](const char* key) { return GetSetting(fs::programFolder().string(), "Settings", key); };
  openList(s, host("Cutlists/jobA.csv"));
  EXPECT_EQ(stored("LastPath1"), "C:\\Cutlists\\jobA.csv");
  create(s, host("Cutlists/jobA.tdb"));
  EXPECT_EQ(stored("LastPath2"), "C:\\Cutlists");
  ASSERT_TRUE(fs::fileExists("C:\\Cutlists\\jobA.tdb"));
  openList(s, host("Cutlists/jobA.csv"));
  click(&s, "cmdCreateTOPartsFile");  // cancelled: the offered name is what counts
  ASSERT_EQ(files.shown().size(), 2u);
  EXPECT_EQ(files.shown()[1].initialFolder, "C:\\Cutlists\\jobA.csv");
  ASSERT_EQ(files.saves().size(), 2u);
  EXPECT_EQ(files.saves()[1].initialFolder, "C:\\Cutlists");
  EXPECT_EQ(files.saves()[1].fileName, "jobA");

  // Each OPEN and CREATE below is cancelled; the working table still holds jobA.
  struct Case {
    std::string lastPath1, lastPath2;  // as stored
    std::string offered1, offered2;    // as the dialogs are offered them
    std::string startsIn;              // the folder the save dialog then shows
  };
  const std::vector<Case> cases{
      {host("Cutlists/jobA.csv"), host("Cutlists/jobA.tdb"), "C:\\Cutlists\\jobA.csv",
       "C:\\Cutlists\\jobA.tdb", "C:\\Cutlists"},
      {host("Lists"), host("Lists"), "C:\\Lists", "C:\\Lists", "C:\\Lists"},
      {"/etc/passwd", "/tmp", "", "", "C:\\"},
      {(home() / "ports").string(), (home() / "ports").string(), "", "", "C:\\"},
  };
  for (const Case& c : cases) {
    SaveSetting(fs::programFolder().string(), "Settings", "LastPath1", c.lastPath1);
    SaveSetting(fs::programFolder().string(), "Settings", "LastPath2", c.lastPath2);
    files.cancel();
    click(&s, "cmdOpenPartsFile");
    click(&s, "cmdCreateTOPartsFile");
    EXPECT_EQ(files.shown().back().initialFolder, c.offered1) << c.lastPath1;
    EXPECT_EQ(files.saves().back().initialFolder, c.offered2) << c.lastPath2;
    EXPECT_EQ(files.saves().back().fileName, "jobA");
    EXPECT_EQ(FileDialogModel(FileDialogMode::Save, files.saves().back().filter, c.offered2).folderText(), c.startsIn)
        << c.lastPath2;
  }
  EXPECT_TRUE(texts().empty()) << texts()[0];
}

// After a restart OPEN offers the list last opened: the station's own dialog starts in its
// folder with its path in the file-name box, so Open alone converts it again.
TEST_F(ConversionScreenTest, OpenOffersTheListLastOpenedAfterARestart) {
  writeText(home() / "C" / "Cutlists" / "jobA.csv", "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,40\r\n");
  {
    auto& s = open();
    s.chkAskIfValid->setChecked(false);
    openList(s, (home() / "C" / "Cutlists" / "jobA.csv").string());
    create(s, (home() / "C" / "Cutlists" / "jobA.tdb").string());
    ASSERT_TRUE(fs::fileExists("C:\\Cutlists\\jobA.tdb"));
  }
  restart();
  // The station's own dialog, as the operator sees it, until the test ends.
  struct RealDialogs {
    explicit RealDialogs(ScriptedFileDialogs& scripted) : scripted_(scripted) { setFileDialogs(nullptr); }
    ~RealDialogs() { setFileDialogs(&scripted_); }
    ScriptedFileDialogs& scripted_;
  } real(files);
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    auto& s = open();
    s.chkAskIfValid->setChecked(false);
    std::string offered, lookIn;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      [&] {
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "FileDialog");
        offered = dialog->findChild<QLineEdit*>("txtFileName")->text().toStdString();
        lookIn = dialog->findChild<QComboBox*>("cmbLookIn")->currentText().toStdString();
        screenshot(dialog, "tsst-conversion-open-after-restart-" + at + ".png");
        // A press on the screen behind the dialog does nothing while the dialog stands.
        pressAt(s.cmdDone);
        EXPECT_TRUE(s.Visible());
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        pressAt(dialog->findChild<QPushButton*>("cmdOpen"));
      }();
      // Anything left open is closed, so that the press returns.
      for (QWidget* w = QApplication::activeModalWidget(); w; w = QApplication::activeModalWidget()) w->close();
    });
    pressAt(s.cmdOpenPartsFile);
    EXPECT_EQ(offered, "C:\\Cutlists\\jobA.csv");
    EXPECT_EQ(lookIn, "C:\\Cutlists");
    EXPECT_EQ(s.lblFileOpened->text().toStdString(), "C:\\Cutlists\\jobA.csv");
    EXPECT_EQ(s.fgPartsFile->Rows(), 3);
    EXPECT_EQ(s.session().LastFileOpenedName(), "jobA");
    pressAt(s.cmdDone);
    EXPECT_FALSE(s.Visible());
  });
  EXPECT_TRUE(texts().empty()) << texts()[0];
}

// The menu's convert button checks the mapping stored in PLPDef into the error window first: a
// required column unmapped keeps the menu with the findings shown in place of the last report;
// once mapped, the report is emptied and the screen opens.
TEST_F(ConversionScreenTest, TheMenusConvertButtonShowsTheStoredMappingsErrorsFirst) {
  auto& log = *station->screens().get<parts_processor::frmPLPErrorLog>(screen::frmPLPErrorLog);
  log.AddInfo("An earlier report.", true);
  map({{"LENGTH", 0}});
  apis().processor->PrepareProcessor("");
  apis().processor->DisplayMenu();
  click(&menu(), "cmdProcessPartsFile");
  EXPECT_TRUE(log.Visible());
  EXPECT_EQ(log.report().toStdString().rfind("THERE ARE ERRORS IN THE PARTS FILE MAPPING", 0), 0u);
  EXPECT_TRUE(menu().Visible());
  EXPECT_FALSE(screen().Visible());
  map({{"LENGTH", 5}});
  open();
  EXPECT_EQ(log.report(), "");
}

TEST_F(ConversionScreenTest, CriteriaEditedInTheirGridAreAppliedAgainOnce) {
  auto& s = open();
  click(&s, "cmdApplyCriteria");  // nothing imported yet
  EXPECT_EQ(texts(), (Texts{"There are no parts."}));
  s.chkAskIfValid->setChecked(false);
  openList(s);
  ui::BoundGrid& c = *s.fgPartsCriteria;
  auto* model = c.view()->model();
  const int door = row(c, 2, "Door"), shelf = row(c, 2, "Shelf");
  const int valid = column(c, "Valid_Part"), sw = column(c, "Switch_Dims"), proc = column(c, "Process");
  // The operator unticks Door and ticks Shelf's switch, and picks CNC for Shelf.
  model->setData(model->index(door - 1, valid - 1), Qt::Unchecked, Qt::CheckStateRole);
  model->setData(model->index(shelf - 1, sw - 1), Qt::Checked, Qt::CheckStateRole);
  c.setTextMatrix(shelf, proc, "CNC");
  EXPECT_EQ(working("SELECT Process FROM tblPartsCriteria WHERE Part = 'Shelf'"), "2");

  for (int pass = 0; pass < 2; ++pass) {  // a second application changes nothing
    click(&s, "cmdApplyCriteria");
    EXPECT_EQ(working("SELECT ValidPart FROM tblPartsFileProcessTemplate WHERE PART = 'Door'"), "0");
    EXPECT_EQ(working("SELECT WIDTH || '/' || LENGTH FROM tblPartsFileProcessTemplate WHERE SEQ_NUM = 1"),
              "30.0/10.0");
    EXPECT_EQ(working("SELECT Process FROM tblPartsFileProcessTemplate WHERE SEQ_NUM = 3"), "2");
  }
  ui::BoundGrid& g = *s.fgPartsFile;
  EXPECT_EQ(g.TextMatrix(1, 6), "CNC");
  // The switch undone: the lines stand as imported again.
  const int shelfNow = row(c, 2, "Shelf");
  model = c.view()->model();
  model->setData(model->index(shelfNow - 1, sw - 1), Qt::Unchecked, Qt::CheckStateRole);
  click(&s, "cmdApplyCriteria");
  EXPECT_EQ(working("SELECT WIDTH || '/' || LENGTH FROM tblPartsFileProcessTemplate WHERE SEQ_NUM = 1"),
            "10.0/30.0");
  EXPECT_EQ(texts(), (Texts{"There are no parts."}));
}

// A list written carelessly by another program: a byte-order mark, a name in the Windows code
// page, a quantity beyond a whole number, numbers with an exponent or a fraction.
TEST_F(ConversionScreenTest, ACarelessListKeepsEveryGoodLineAsTheOperatorReadsIt) {
  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  writeText(*fs::mapPath(kList), "\xEF\xBB\xBF" "2,Shelf,Oak,10,30\r\n"
                                 "99999999999,Door,Maple,12,40\r\n"
                                 "1,B\xFCro,Oak,5,20\r\n"
                                 "2.5,Top,Birch,1e1,70\r\n");
  openList(s);
  EXPECT_EQ(fresh(), (Texts{"Error: 6, Overflow, TSST"}));
  auto& log = *station->screens().get<parts_processor::frmPLPErrorLog>(screen::frmPLPErrorLog);
  EXPECT_TRUE(log.Visible());
  EXPECT_NE(log.report().toStdString().find("row 2 of the parts file"), std::string::npos);

  ui::BoundGrid& g = *s.fgPartsFile;
  ASSERT_EQ(g.Rows(), 4);
  const int part = column(g, "PART"), quantity = column(g, "QUANTITY"), width = column(g, "WIDTH");
  EXPECT_EQ(g.TextMatrix(1, part), "Shelf");
  EXPECT_EQ(g.TextMatrix(2, part), QString::fromUtf8("B\u00FCro"));
  EXPECT_EQ(g.TextMatrix(3, quantity), "2");
  EXPECT_EQ(g.TextMatrix(3, width), "10");
  // The first name is the known one, not a new one with a mark before it.
  ui::BoundGrid& c = *s.fgPartsCriteria;
  EXPECT_EQ(c.Rows(), 4);
  EXPECT_NE(row(c, 2, "Shelf"), 0);
  EXPECT_NE(row(c, 2, QString::fromUtf8("B\u00FCro")), 0);
}

TEST_F(ConversionScreenTest, RefusedFilesTheSkipBoxAndAnEmptyCreate) {
  auto& s = open();
  // CREATE with nothing imported.
  click(&s, "cmdCreateTOPartsFile");
  EXPECT_EQ(fresh(), (Texts{"You must open a comma delimited parts file, or there are no parts in the file."}));
  EXPECT_TRUE(files.saves().empty());

  // The processor's own database, typed in small letters: refused, yet remembered.
  const std::string own = QString::fromStdString(data() + "\\PLPDef.mdb").toLower().toStdString();
  openList(s, own);
  EXPECT_EQ(fresh(), (Texts{"The file selected is a file used by this software. You can not use this file."}));
  EXPECT_EQ(s.fgPartsFile->Rows(), 1);
  files.cancel();
  click(&s, "cmdOpenPartsFile");
  EXPECT_EQ(files.shown().back().initialFolder, own);

  // A skip count that is no whole number of 0 or more: its message, no dialog.
  const size_t dialogs = files.shown().size();
  for (const char* bad : {"-1", "x", ""}) {
    s.cmboSkipXLines->setEditText(bad);
    click(&s, "cmdOpenPartsFile");
  }
  EXPECT_EQ(files.shown().size(), dialogs);
  EXPECT_EQ(fresh(), (Texts{"Skip first x lines must be >= 0",
                            "Value entered for Skip first x lines can not be evaluated as a number.",
                            "Value required for Skip first x lines."}));
  // A valid count is put back whole, and the first line skipped.
  s.cmboSkipXLines->setEditText(" 1 ");
  s.chkAskIfValid->setChecked(false);
  openList(s);
  EXPECT_EQ(s.cmboSkipXLines->currentText(), "1");
  EXPECT_EQ(s.fgPartsFile->Rows(), 3);
}

TEST_F(ConversionScreenTest, DoneStoresTheChoicesAndTheCloseBoxIsDone) {
  auto& s = open();
  // Untouched check box: no AskIfValid written (a value put there behind the screen stays).
  plpDef()->execute("UPDATE tblSettings SET SettingValue = 'kept' WHERE SettingName = 'AskIfValid'");
  s.optLengthConversion[2]->setChecked(true);
  s.cmboSkipXLines->setEditText("3");
  click(&s, "cmdDone");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_EQ(setting("AskIfValid"), "kept");
  EXPECT_EQ(setting("ConvertLengthType"), "2");
  EXPECT_EQ(setting("ProcessingSkipFirstXLines"), "3");

  // Changed, then an OPEN between (cancelled), then the close box: stored once.
  click(&menu(), "cmdProcessPartsFile");
  EXPECT_TRUE(s.optLengthConversion[2]->isChecked());
  EXPECT_EQ(s.cmboSkipXLines->currentText(), "3");
  s.chkAskIfValid->setChecked(!s.chkAskIfValid->isChecked());
  const std::string now = s.chkAskIfValid->isChecked() ? "1" : "0";
  files.cancel();
  click(&s, "cmdOpenPartsFile");
  s.close();
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_EQ(setting("AskIfValid"), now);
}

TEST_F(ConversionScreenTest, PreparedHiddenAndStoppedWhenThereIsNoProcess) {
  screen().Display(false);
  EXPECT_FALSE(screen().Visible());
  EXPECT_TRUE(screen().session().isConnected());
  EXPECT_EQ(screen().fgPartsCriteria->ColComboList(column(*screen().fgPartsCriteria, "Process")),
            "#2;CNC|#1;STANDARD");
  plpDef()->execute("DELETE FROM tblProcesses");
  screen().Display(false);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].rfind("Error: 3021", 0), 0u) << texts()[0];
  EXPECT_EQ(screen().fgPartsCriteria->Rows(), 1);  // the steps after it did not run
}

TEST_F(ConversionScreenTest, CreateWritesTheValidRowsAndEmptiesTheWorkingTable) {
  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  openList(s);
  // Door not output.
  plpDef()->execute("UPDATE tblPartsCriteria SET Valid_Part = 0 WHERE Part = 'Door'");
  click(&s, "cmdApplyCriteria");
  const int criteriaRows = s.fgPartsCriteria->Rows();

  create(s, "C:\\Cutlists\\Order 12");  // the dialog's default extension
  ASSERT_EQ(files.saves().size(), 1u);
  EXPECT_EQ(files.saves()[0].title, "Create Tala Stop Parts File");
  EXPECT_EQ(files.saves()[0].filter, "Tala Stop Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*");
  EXPECT_EQ(files.saves()[0].fileName, "Order 12");
  EXPECT_EQ(files.saves()[0].initialFolder, "");  // nothing remembered yet
  EXPECT_EQ(files.saves()[0].defaultExtension, "tdb");
  EXPECT_EQ(files.saves()[0].companionSuffix, "-journal");  // room for the list's journal
  EXPECT_TRUE(texts().empty()) << texts()[0];
  const std::string target = "C:\\Cutlists\\Order 12.tdb";
  ASSERT_TRUE(fs::fileExists(target));
  EXPECT_EQ(tdb(target, "SELECT group_concat(PART || ':' || QUANTITY || ':' || LENGTH, ',') FROM tblParts"),
            "Shelf:2:30.0,Shelf:3:20.0");
  EXPECT_EQ(tdb(target, "SELECT THICKNESS IS NULL AND UF_1 = '' FROM tblParts LIMIT 1"), "1");  // Nulls
  EXPECT_EQ(tdb(target, "SELECT UserLabel FROM tblUserLabels WHERE DBName = 'PART'"), "PART NAME");
  EXPECT_EQ(tdb(target, "SELECT FILENAME FROM tblParts LIMIT 1"), "Order 12");
  EXPECT_EQ(GetSetting(fs::programFolder().string(), "Settings", "LastPath2"), "C:\\Cutlists");
  EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 0);
  EXPECT_EQ(s.fgPartsFile->Rows(), 1);
  EXPECT_EQ(s.fgPartsCriteria->Rows(), criteriaRows);
  EXPECT_EQ(s.lblFileOpened->text(), "");

  // A second conversion holds only its own parts; the name offered is in the folder last used.
  writeText(*fs::mapPath("C:\\Lists\\Second.csv"), "4,Top,Birch,7,70\r\n");
  openList(s, "C:\\Lists\\Second.csv");
  create(s, "C:\\Cutlists\\Second.tdb");
  EXPECT_EQ(files.saves()[1].initialFolder, "C:\\Cutlists");
  EXPECT_EQ(files.saves()[1].fileName, "Second");
  EXPECT_EQ(tdb("C:\\Cutlists\\Second.tdb", "SELECT group_concat(PART, ',') FROM tblParts"), "Top");

  // The cut-list run opens what was written.
  apis().cutListRun->AutoOpenFile(target);
  EXPECT_EQ(apis().cutListRun->GetCurrentFilename(), target);
  EXPECT_TRUE(run().state().ListIsOpen) << redText();
}

TEST_F(ConversionScreenTest, CreateRefusesProcessorDatabasesAndKeepsTheListWhenTheWriteFails) {
  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  openList(s);
  fresh();
  // The processor's own databases, in any letter case.
  for (const char* own : {"\\TOPartsFileTemplate.mdb", "\\plpdef.MDB"}) {
    create(s, data() + own);
    EXPECT_EQ(fresh(), (Texts{"The file selected is a file used by this software. You can not use this file."}));
  }
  EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 3);

  // The copy fails: its message, no file, the list kept for another try.
  const std::string target = "C:\\Cutlists\\Order 12.tdb";
  fs::failForTests(fs::Op::Rename, *fs::mapPath(target));
  create(s, target);
  ASSERT_EQ(fresh().size(), 1u);
  EXPECT_FALSE(fs::fileExists(target));
  EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 3);
  EXPECT_EQ(s.fgPartsFile->Rows(), 4);
  fs::clearFaultsForTests();

  // The fill fails (no template): its message, no copy, the list kept.
  const auto templ = *fs::mapPath(data() + "\\TOPartsFileTemplate.mdb");
  stdfs::rename(templ, templ.string() + ".away");
  create(s, target);
  const Texts shown = fresh();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Error: ", 0), 0u) << shown[0];
  EXPECT_FALSE(fs::fileExists(target));
  EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 3);
  stdfs::rename(templ.string() + ".away", templ);
  create(s, target);
  EXPECT_TRUE(fresh().empty());
  EXPECT_EQ(tdb(target, "SELECT COUNT(*) FROM tblParts"), "3");
}

// The files delivered beside the program are read, never written. The save dialog's answer
// naming one (the dialog asked about replacing it and the operator said Yes) is refused as any
// place outside TSST_HOME is: the operator told, the file left byte for byte, the list kept for
// another try. A target under TSST_HOME is still written. The automatic conversion of a list
// found beside the program writes no database there and keeps the list.
TEST_F(ConversionScreenTest, TheFilesBesideTheProgramAreNeverWritten) {
  // A program folder of the test's own, holding copies of the delivered files.
  char tmpl[] = "/tmp/tsst-program-XXXXXX";
  const stdfs::path root = mkdtemp(tmpl), program = root / "tsst";
  stdfs::create_directories(program);
  for (const char* name : {"LayoutDefaults.mdb", "WoodExampleList.tdb"})
    stdfs::copy_file(builtProgramFolder() / name, program / name);
  fs::setProgramFolder(program);
  struct Back {
    stdfs::path root;
    ~Back() {
      fs::setProgramFolder(builtProgramFolder());
      stdfs::remove_all(root);
    }
  } back{root};

  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  openList(s);
  fresh();
  for (const stdfs::path& target :
       {program / "LayoutDefaults.mdb", program / "WoodExampleList.tdb", root / "Outside.tdb"}) {
    SCOPED_TRACE(target);
    const bool delivered = stdfs::exists(target);
    const std::string before = delivered ? readText(target) : "";
    create(s, target.string());
    const Texts shown = fresh();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Path/File access error: " + target.string()), std::string::npos)
        << shown[0];
    if (delivered) {
      EXPECT_EQ(readText(target), before);
    } else {
      EXPECT_FALSE(stdfs::exists(target));
    }
    EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 3);
    EXPECT_EQ(s.fgPartsFile->Rows(), 4);
  }
  create(s, "C:\\Cutlists\\Order 12.tdb");
  EXPECT_TRUE(fresh().empty());
  EXPECT_EQ(tdb("C:\\Cutlists\\Order 12.tdb", "SELECT COUNT(*) FROM tblParts"), "3");
  click(&s, "cmdDone");

  // A list opened from beside the program on the run screen.
  const stdfs::path list = program / "job.csv";
  writeText(list, "2,Shelf,Oak,10,30\r\n");
  convertOnRunScreen(list.string());
  EXPECT_FALSE(stdfs::exists(program / "job.tdb"));
  EXPECT_TRUE(stdfs::exists(list));
  EXPECT_NE(run().GetCurrentFilename(), (program / "job.tdb").string());
  const Texts told = fresh();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("Path/File access error: " + (program / "job.tdb").string()),
            std::string::npos)
      << told[0];
}

// A link under C: that leads out of TSST_HOME names no list. The box that says so, and the
// "File Open:" label, name it as the operator chose it, in the station's form.
TEST_F(ConversionScreenTest, ARefusedLinkIsNamedInTheStationsForm) {
  char tmpl[] = "/tmp/tsst-outside-XXXXXX";
  const stdfs::path outside = mkdtemp(tmpl);
  writeText(outside / "list.csv", "2,Shelf,Oak,10,30\r\n");
  stdfs::create_symlink(outside / "list.csv", home() / "C" / "Cutlists" / "link.csv");
  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  fresh();
  openList(s, (home() / "C" / "Cutlists" / "link.csv").string());
  EXPECT_EQ(fresh(), (Texts{"NO DATA FOUND IN THE FILE:\r\nC:\\Cutlists\\link.csv",
                            "There are no parts."}));
  EXPECT_EQ(s.lblFileOpened->text().toStdString(), "C:\\Cutlists\\link.csv");
  EXPECT_EQ(s.fgPartsFile->Rows(), 1);
  stdfs::remove_all(outside);
}

// The automatic conversion runs on the options the settings store holds, read when it prepares
// the hidden screen: whatever that screen's controls come to say, they are never read (nor
// handed to the work off the loop), the screen is never shown, and the options are stored
// again as they were.
TEST_F(ConversionScreenTest, TheAutomaticConversionRunsOnTheStoredOptions) {
  auto& processor = screen().session().processor();
  processor.settings().setProcessingSkipLinesSetting(1);
  processor.settings().setConvertLengthTypeSetting(1);  // inches to millimetres
  processor.settings().SaveProcessingSettings();
  processor.spaceBalls().setExtraSpaceBallLength(1, "50");
  int shows = 0;
  EventSpy spy(&screen(), QEvent::Show, [&] { ++shows; });
  const std::string source = "C:\\Cutlists\\job.csv", target = "C:\\Cutlists\\job.tdb";
  writeText(*fs::mapPath(source), "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,40\r\n3,Top,Birch,5,20\r\n");
  convertOnRunScreen(source, 1);  // the screen prepared, hidden
  auto& s = screen();
  EXPECT_EQ(s.cmboSkipXLines->currentText(), "1");
  s.cmboSkipXLines->setEditText("0");
  s.optLengthConversion[2]->setChecked(true);
  s.txtExtraSpaceBalls[0]->setText("x");
  for (int i = 0; i < 5; ++i) clock.advance(200);
  EXPECT_EQ(run().GetCurrentFilename(), target) << redText();
  EXPECT_EQ(tdb(target, "SELECT group_concat(PART || ':' || LENGTH, ',') FROM tblParts"),
            "Door:1016.0,Top:508.0");
  EXPECT_EQ(processor.settings().ProcessingSkipLinesSetting(), 1);
  EXPECT_EQ(processor.settings().ConvertLengthTypeSetting(), 1);
  EXPECT_EQ(setting("ProcessingSkipFirstXLines"), "1");
  EXPECT_EQ(setting("ConvertLengthType"), "1");
  EXPECT_EQ(processor.spaceBalls().ExtraSpaceBallLength(1), "50");
  EXPECT_EQ(shows, 0);
  EXPECT_TRUE(texts().empty()) << texts()[0];
}

// A processor on its own offers the process files; the screen lets go of the working table for
// them and shows what is left.
TEST_F(ConversionScreenTest, ProcessFilesFromTheButtonEmptyTheListShown) {
  auto& s = open();
  EXPECT_TRUE(s.cmdCreateProcessFiles->isHidden());  // the station runs the processor embedded
  s.Shutdown();
  s.session().processor().settings().setEmbeddedMode(false);
  s.Display(true);
  ASSERT_FALSE(s.cmdCreateProcessFiles->isHidden());
  openList(s);
  ASSERT_EQ(s.fgPartsFile->Rows(), 4);
  stdfs::create_directories(home() / "C" / "CNC");
  auto* dialog = station->screens().get<parts_processor::frmPLPBaseFileName>(screen::frmPLPBaseFileName);
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
    EXPECT_EQ(dialog->txtBaseFileName->text(), "Order 12");
    test::click(dialog, "cmdCreateFiles");
  }, Qt::QueuedConnection);
  click(&s, "cmdCreateProcessFiles");
  // Every line has the first process; the other has none and gets no file.
  EXPECT_EQ(tdb((home() / "C" / "Cutlists" / "Order 12_STD.tdb").string(), "SELECT COUNT(*) FROM tblParts"), "3");
  EXPECT_FALSE(stdfs::exists(home() / "C" / "CNC" / "Order 12_CNC.tdb"));
  EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 0);
  EXPECT_EQ(s.fgPartsFile->Rows(), 1);
  EXPECT_TRUE(s.lblFileOpened->text().isEmpty());
  EXPECT_TRUE(station->screens().get<ui::Screen>(screen::frmPLPProcessFilesCreated)->Visible());
}

TEST_F(ConversionScreenTest, AnOutsideListOnTheRunScreenIsConvertedOpenedAndDeleted) {
  const std::string source = "C:\\Cutlists\\job.csv", target = "C:\\Cutlists\\job.tdb";
  writeText(*fs::mapPath(source), "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,40\r\n");
  convertOnRunScreen(source);
  EXPECT_FALSE(progressShown());
  EXPECT_EQ(run().GetCurrentFilename(), target) << redText();
  EXPECT_TRUE(run().state().ListIsOpen);
  EXPECT_FALSE(fs::fileExists(source));
  EXPECT_EQ(tdb(target, "SELECT COUNT(*) FROM tblParts"), "2");
  // No processor window came up, and the processor was closed.
  EXPECT_FALSE(screen().Visible());
  EXPECT_FALSE(menu().Visible());
  EXPECT_FALSE(screen().session().isConnected());
  EXPECT_TRUE(texts().empty()) << texts()[0];

  // A stale database of the same name is replaced without a question.
  writeText(*fs::mapPath(source), "5,Top,Birch,7,70\r\n");
  convertOnRunScreen(source);
  EXPECT_EQ(tdb(target, "SELECT group_concat(PART, ',') FROM tblParts"), "Top");
  EXPECT_FALSE(fs::fileExists(source));
  EXPECT_EQ(run().GetCurrentFilename(), target);
}

TEST_F(ConversionScreenTest, AFailedAutomaticStepWritesNothingAndKeepsTheSource) {
  const std::string source = "C:\\Cutlists\\job.csv", target = "C:\\Cutlists\\job.tdb";
  auto& log = *station->screens().get<parts_processor::frmPLPErrorLog>(screen::frmPLPErrorLog);
  struct Case {
    const char* name;
    const char* list;
    std::function<void()> arrange;
    const char* logHas;  // in the error window, or "" when it stays down
  };
  const Case cases[] = {
      {"rejected line", "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,-4\r\n", [] {},
       "row 2 of the parts file"},
      // With a database of the target's name left from an earlier day: it is not taken.
      {"fill", "2,Shelf,Oak,10,30\r\n",
       [&] {
         stdfs::remove(*fs::mapPath(data() + "\\TOPartsFileTemplate.mdb"));
         ASSERT_TRUE(fs::copyFile((fs::programFolder() / "WoodExampleList.tdb").string(), target));
       },
       ""},
      {"mapping", "2,Shelf,Oak,10,30\r\n",
       [&] { map({{"LENGTH", 0}}); }, "THERE ARE ERRORS IN THE PARTS FILE MAPPING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(*fs::mapPath(source), c.list);
    c.arrange();
    log.Hide();
    const size_t before = texts().size();
    convertOnRunScreen(source);
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(fs::fileExists(source));
    EXPECT_NE(run().GetCurrentFilename(), target);
    if (std::string(c.name) == "fill") {
      EXPECT_NE(tdb(target, "SELECT COUNT(*) FROM tblParts"), "1");  // the old list, untouched
      fs::deleteFile(target);
    }
    EXPECT_FALSE(fs::fileExists(target));
    if (std::string(c.name) == "fill") {
      EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 1);
    }
    if (*c.logHas) {
      EXPECT_TRUE(log.Visible());
      EXPECT_NE(log.report().toStdString().find(c.logHas), std::string::npos);
    } else {
      EXPECT_EQ(texts().size(), before + 1);  // the writer's message
    }
  }
  // The mapping case prepared the screen all the same: the list the failed fill kept is gone.
  EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), 0);
}

TEST_F(ConversionScreenTest, ReadOnlyOpenAndDottedTargetsAsTheOperatorExpects) {
  // A read-only source is converted and opened but kept, and the operator told.
  const std::string source = "C:\\Cutlists\\job.csv", target = "C:\\Cutlists\\job.tdb";
  writeText(*fs::mapPath(source), "2,Shelf,Oak,10,30\r\n");
  stdfs::permissions(*fs::mapPath(source), stdfs::perms::owner_read | stdfs::perms::group_read);
  convertOnRunScreen(source);
  EXPECT_EQ(run().GetCurrentFilename(), target);
  EXPECT_TRUE(fs::fileExists(source));
  EXPECT_NE(redText().find("read-only"), std::string::npos) << redText();
  stdfs::permissions(*fs::mapPath(source), stdfs::perms::owner_all);

  // The target is the list the run screen holds: let go of first, then replaced and reopened.
  writeText(*fs::mapPath(source), "1,Door,Maple,12,40\r\n4,Top,Birch,7,70\r\n");
  convertOnRunScreen(source);
  EXPECT_EQ(run().GetCurrentFilename(), target) << redText();
  EXPECT_TRUE(run().state().ListIsOpen);
  EXPECT_EQ(tdb(target, "SELECT COUNT(*) FROM tblParts"), "2");
  EXPECT_FALSE(fs::fileExists(source));

  // A dotted folder keeps its name; only the list's own extension goes.
  const std::string dotted = "C:\\Cutlists\\v1.2\\job";
  stdfs::create_directories(*fs::mapPath("C:\\Cutlists\\v1.2"));
  writeText(*fs::mapPath(dotted), "2,Shelf,Oak,10,30\r\n");
  convertOnRunScreen(dotted);
  EXPECT_EQ(run().GetCurrentFilename(), dotted + ".tdb") << redText();
  EXPECT_TRUE(fs::fileExists(dotted + ".tdb"));
  EXPECT_FALSE(fs::fileExists(dotted));
}

TEST_F(ConversionScreenTest, WithTheAccessoriesOnTheChecksFindTheFirstBadListAndTheThresholdsGoBack) {
  // The station forces the accessories off; the code still serves them.
  auto& processor = screen().session().processor();
  processor.settings().setScribesEnabled(true);
  processor.settings().setSpaceBallsEnabled(true);
  processor.spaceBalls().setExtraSpaceBallLength(1, "50");
  processor.spaceBalls().setExtraSpaceBallLength(2, "");
  screen().Display(true);
  auto& s = screen();
  EXPECT_TRUE(s.cmdCheckScribes->isVisible());
  EXPECT_TRUE(s.cmdCheckSpaceBalls->isVisible());
  EXPECT_TRUE(s.fraSpaceBalls->isVisible());
  EXPECT_EQ(s.txtExtraSpaceBalls[0]->text(), "50");
  click(&s, "cmdCheckScribes");
  EXPECT_EQ(fresh(), (Texts{"There are no parts."}));
  s.chkAskIfValid->setChecked(false);
  openList(s);
  ui::BoundGrid& g = *s.fgPartsFile;
  ASSERT_NE(s.ScribesCol(), 0);
  EXPECT_FALSE(g.ColHidden(s.ScribesCol()));
  g.setTextMatrix(1, s.ScribesCol(), "10|5");
  g.setTextMatrix(3, s.ScribesCol(), "10|x");
  click(&s, "cmdCheckScribes");
  ASSERT_EQ(boxes.shown().size(), seen_ + 1);
  EXPECT_EQ(boxes.shown().back().title.value_or(""), "Scribe Error");
  EXPECT_EQ(boxes.shown().back().text.rfind(parts_processor::kScribesFaultHead, 0), 0u);
  EXPECT_EQ(g.view()->currentIndex().row(), 2);  // the third line's cell selected
  fresh();
  g.setTextMatrix(3, s.ScribesCol(), "10|5");
  click(&s, "cmdCheckScribes");
  click(&s, "cmdCheckSpaceBalls");
  EXPECT_EQ(fresh(), (Texts{"No errors found in the Scribes column.", "No errors found in the SpaceBalls column."}));

  // The boxes' texts go back to the thresholds, trimmed, when the screen is left.
  s.txtExtraSpaceBalls[1]->setText(" 80 ");
  click(&s, "cmdDone");
  EXPECT_EQ(processor.spaceBalls().ExtraSpaceBallLength(2), "80");
}

// The conversion screen with a list open shows each caption whole whichever language the station
// speaks (its own captions have one), with the accessories' checks and thresholds too, on the
// tests' desktop of 1024x768.
TEST_F(ConversionScreenTest, CaptionsFitInBothLanguages) {
  auto& s = open();
  s.chkAskIfValid->setChecked(false);
  openList(s);
  auto& settings = s.session().processor().settings();
  for (bool accessories : {false, true}) {
    settings.setScribesEnabled(accessories);
    settings.setSpaceBallsEnabled(accessories);
    if (accessories) s.Display(true);
    for (bool english : {true, false}) {
      if (english) {
        station->SetEnglish();
      } else {
        station->SetSpanish();
      }
      ExpectCaptionsFit(&s, std::string("plp_conversion") + (accessories ? "_accessories" : "") +
                                (english ? "_en.png" : "_other.png"));
    }
  }
}

// Every heading the criteria grid shows is seen whole in its column, the accessories' columns
// ("Space_Ball_Loc", "Reverse_Scribes") too, on a desktop of either size in either language.
TEST_F(ConversionScreenTest, TheCriteriaHeadingsAreSeenWholeAtBothDesktopSizes) {
  auto& settings = screen().session().processor().settings();
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    auto& s = open();
    settings.setScribesEnabled(true);
    settings.setSpaceBallsEnabled(true);
    s.Display(true);
    QApplication::processEvents();
    ui::BoundGrid& c = *s.fgPartsCriteria;
    QHeaderView* h = c.view()->horizontalHeader();
    Texts shown;
    for (int col = 1; col < c.Cols(); ++col) {
      if (c.ColHidden(col)) continue;
      const QString heading = c.TextMatrix(0, col);
      shown.push_back(heading.toStdString());
      const int section = h->logicalIndex(h->visualIndex(col - 1));
      EXPECT_LE(h->fontMetrics().horizontalAdvance(heading) +
                    2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h),
                h->sectionSize(section))
          << heading.toStdString();
    }
    EXPECT_EQ(shown, (Texts{"Part", "Valid_Part", "Space_Ball_Loc", "Process", "Switch_Dims",
                            "Reverse_Scribes"}));
    screenshot(&s, "tsst_frmPLPProcessPartsFile_" + at + ".png");
    settings.setScribesEnabled(false);
    settings.setSpaceBallsEnabled(false);
    click(&s, "cmdDone");
  });
}

// The pendant held on its E-stop buttons from the start: its 50 ms poll raises the E-stop as
// soon as the loop turns, which it does while OPEN imports a long list off the loop.
class ConversionWhileEStopTest : public ConversionScreenTest {
 protected:
  void SetUp() override {
    options.joysticks = pad;
    ConversionScreenTest::SetUp();
    station->parentForm().tmrJoystick.setEnabled(true);
  }
  std::shared_ptr<joystick::FakeJoysticks> pad = std::make_shared<joystick::FakeJoysticks>();
};

TEST_F(ConversionWhileEStopTest, TheEStopIsServedWhileAListIsImportedAndTheResultIsTheSame) {
  // 20,000 lines; two new part names, the second first met late in the list, so that the
  // stretch before its question runs long enough for the pendant's poll.
  constexpr int kLines = 20000;
  std::string text;
  for (int i = 0; i < kLines; ++i)
    text += std::to_string(1 + i % 3) + (i < 15000 ? ",Shelf" : i % 2 ? ",Shelf" : ",Door") +
            ",Oak,10," + std::to_string(20 + i % 50) + "\r\n";
  writeText(*fs::mapPath("C:\\Lists\\Long.csv"), text);
  auto& s = open();
  s.chkAskIfValid->setChecked(true);
  ui::Screen& estop = station->screens().at(screen::frmEStop);
  ui::Screen& wait = station->screens().at(screen::frmWait);
  struct Seen {
    bool estop = false, wait = false, running = false;
  } seen;
  Timer during(100, [&] {
    if (!longWorkRunning()) return;
    seen.running = true;
    seen.estop = seen.estop || estop.Visible();
    seen.wait = seen.wait || wait.Visible();
    // The screen's buttons do nothing while the list is imported.
    click(&s, "cmdApplyCriteria");
    click(&s, "cmdDone");
  });
  during.setEnabled(true);
  boxes.answer(MsgResult::Yes);  // Shelf is output
  boxes.answer(MsgResult::No);   // Door is not
  pad->buttons = ~uint32_t{0x1FF};
  openList(s, "C:\\Lists\\Long.csv");
  during.setEnabled(false);
  ASSERT_TRUE(seen.running) << "the import ended before the loop had turned for 100 ms";
  EXPECT_TRUE(seen.estop);
  EXPECT_TRUE(seen.wait);
  // The questions in the list's order, each asked once, and nothing else shown.
  const std::string question = " is a new Part Name. Would you like this Part output to the Tala Stop?";
  EXPECT_EQ(texts(), (Texts{"The Part name: 'Shelf'" + question, "The Part name: 'Door'" + question}));
  EXPECT_EQ(boxes.shown()[0].title, "New Part Name");
  // Every line stored, the criteria applied as answered, and the grid shows them all.
  EXPECT_EQ(rowsIn("tblPartsFileProcessTemplate"), kLines);
  EXPECT_EQ(working("SELECT COUNT(*) FROM tblPartsFileProcessTemplate WHERE ValidPart = 0"), "2500");
  EXPECT_EQ(working("SELECT group_concat(Part || ':' || Valid_Part, ',') FROM tblPartsCriteria"),
            "Shelf:-1,Door:0");
  EXPECT_EQ(working("SELECT MAX(SEQ_NUM) FROM tblPartsFileProcessTemplate"), std::to_string(kLines));
  EXPECT_EQ(s.fgPartsFile->Rows(), kLines + 1);
  EXPECT_EQ(s.fgPartsCriteria->Rows(), 3);
  EXPECT_TRUE(s.Visible());
  // The wait screen is gone and the E-stop stays in front of the screen.
  EXPECT_FALSE(wait.Visible());
  EXPECT_TRUE(estop.Visible());
  EXPECT_GT(estop.frontAt(), s.frontAt());
}

}  // namespace
}  // namespace tsst::test

// The process files on real copies of the delivered databases: one file per process with only
// its valid lines and the labels, the folder and "File Exists" rules, refused names, failures
// that keep the working table, and the button's windows on an offscreen station.
#include "parts_processor/extras/process_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/grid.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;
using Texts = std::vector<std::string>;

// The second case already ends in "\" once trimmed and gets no second one; the third has no
// FileID, so the "_" goes too, while the dot inside "Job.v2" stays.
TEST(ProcessFileNames, AreBuiltFromTrimmedParts) {
  struct Case {
    std::string folder, base, id, full, name;
  } cases[] = {
      {"C:\\Cut", "Job", "1", "C:\\Cut\\Job_1.tdb", "Job_1.tdb"},
      {" C:\\Cut\\ ", " Job ", " 2 ", "C:\\Cut\\Job_2.tdb", "Job_2.tdb"},
      {"C:\\Cut", "Job.v2", "", "C:\\Cut\\Job.v2.tdb", "Job.v2.tdb"},
  };
  for (const auto& c : cases) {
    const auto n = CreateProcessFileName(c.folder, c.base, c.id);
    EXPECT_EQ(n.fullPath, c.full);
    EXPECT_EQ(n.fileName, c.name);
  }
  // The last text is built with its length 3; as a plain literal it would shrink to "a" and be
  // accepted.
  for (const std::string& bad : Texts{"a/b", "a\\b", ".", "..", std::string("a\0b", 3)})
    EXPECT_FALSE(IsSafeNamePart(bad)) << bad;
  // "..x" shows that dots are refused only when they make up the whole name.
  for (const std::string good : {"Job", "Job.v2", "..x", "a b"}) EXPECT_TRUE(IsSafeNamePart(good)) << good;
}

// Gives each test its own PLPDef.mdb and template, two process folders and five working lines. The
// folder "C" under the test home plays drive C:, so "C:\\Data\\PLPDef.mdb" opens the copy placed
// in data.
class ProcessFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(data);
    // Copies are used because the tests change labels, delete processes and even drop a column.
    stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", data / "PLPDef.mdb");
    stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb",
                     data / "TOPartsFileTemplate.mdb");
    for (const char* f : {"Cutlists", "Paint"}) stdfs::create_directories(test::home() / "C" / f);
    // Opened only after the copy above, which puts the file in place.
    plp = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
    // STANDARD (1, STD, C:\Cutlists) comes with the database.
    plp->execute("INSERT INTO tblProcesses (AutoID, Description, FileID, SaveFileTo) "
                 "VALUES (2, 'PAINT', 'P', 'C:\\Paint\\')");
    // STANDARD gets one valid line and one scrap line, PAINT two valid ones, and process 7 has no
    // row in tblProcesses.
    row(1, -1, "Shelf");
    row(1, 0, "Scrap");
    row(2, -1, "Door");
    row(2, -1, "Lid");
    row(7, -1, "Nowhere");  // no such process
  }
  // valid is -1 for a valid part and 0 for scrap; the run takes every value that is neither 0 nor
  // NULL.
  void row(long process, long valid, const std::string& part) {
    plp->execute("INSERT INTO tblPartsFileProcessTemplate (Process, ValidPart, PART, QUANTITY) "
                 "VALUES (?, ?, ?, 1)", {process, valid, part});
  }
  // Messages and questions go into the same list, so a test can check their order. The answer is
  // read from replace when the question comes, not when the run is made.
  ProcessFiles make() {
    return ProcessFiles(plp, "C:\\Data", {},
                        {[this](const std::string& m) { said.push_back(m); },
                         [this](const std::string& q) {
                           said.push_back(q);
                           return replace;
                         }});
  }
  // Opens the written file anew and read-only, so the test sees what is on disk, as one text such
  // as "Door,Lid".
  std::string parts(const std::string& file) {
    return db::Connection::openReadOnly(file, db::Origin::Own)
        ->scalar("SELECT group_concat(PART, ',') FROM tblParts")
        .toText();
  }
  // Counts every line, valid or not: 5 after SetUp and 0 after a complete run.
  long working() { return static_cast<long>(plp->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate").toLong()); }

  const stdfs::path data = test::home() / "C" / "Data";
  std::shared_ptr<db::Connection> plp;
  Texts said;
  // No is the default, so a test that wants a file replaced has to say so.
  bool replace = false;
};

TEST_F(ProcessFilesTest, OneFilePerProcessWithOnlyItsValidLines) {
  // The label gets a closing blank on purpose; the file is expected to hold "Name" without it.
  plp->execute("UPDATE tblPartsFileMapping SET UserLabel = 'Name ' WHERE MainName = 'PART'");
  auto run = make();
  ASSERT_TRUE(run.DoCreateFilesForProcesses(" Job "));
  // Neither file existed and both folders did, so the run had nothing to ask or tell.
  EXPECT_EQ(said, Texts{});
  ASSERT_EQ(run.written().size(), 2u);
  EXPECT_EQ(run.written()[0].process, "PAINT");  // Description order
  EXPECT_EQ(run.written()[0].fileName, "Job_P.tdb");
  // The folder is listed as the process row holds it, closing "\" included, not as the path on
  // disk.
  EXPECT_EQ(run.written()[0].folder, "C:\\Paint\\");
  EXPECT_EQ(run.written()[1].fileName, "Job_STD.tdb");
  EXPECT_EQ(parts("C:\\Paint\\Job_P.tdb"), "Door,Lid");
  EXPECT_EQ(parts("C:\\Cutlists\\Job_STD.tdb"), "Shelf");
  EXPECT_EQ(db::Connection::openReadOnly("C:\\Paint\\Job_P.tdb", db::Origin::Own)
                ->scalar("SELECT UserLabel FROM tblUserLabels WHERE DBName = 'PART'")
                .toText(),
            "Name");
  // The emptying takes the whole table, so the scrap line and the line of process 7 are gone as
  // well.
  EXPECT_EQ(working(), 0);
}

TEST_F(ProcessFilesTest, AMissingFolderOrAKeptFileSkipsOnlyThatProcess) {
  stdfs::remove(test::home() / "C" / "Paint");
  // The text is no database, so any write to the file would show when it is read back.
  test::writeText(test::home() / "C" / "Cutlists" / "Job_STD.tdb", "older");
  auto run = make();
  // True although nothing was written: a missing folder and an answer of No are skips, not
  // failures.
  EXPECT_TRUE(run.DoCreateFilesForProcesses("Job"));
  // PAINT speaks first because the processes run in Description order. The question names the
  // folder without a closing "\", as STANDARD's row stores it.
  EXPECT_EQ(said, (Texts{"The Path, C:\\Paint\\, for Process, PAINT, does not exist. The File will "
                         "not be created for this process.",
                         "For Process: STANDARD\r\nA file named: Job_STD.tdb\r\nAlready exists in the "
                         "folder: C:\\Cutlists\r\n\r\nWould you like to replace the existing file with "
                         "the new file being created?"}));
  EXPECT_TRUE(run.written().empty());
  EXPECT_EQ(test::readText(test::home() / "C" / "Cutlists" / "Job_STD.tdb"), "older");
}

TEST_F(ProcessFilesTest, AReplacedFileTheRunScreenHoldsIsClosedThereFirst) {
  test::writeText(test::home() / "C" / "Cutlists" / "Job_STD.tdb", "older");
  replace = true;
  int closes = 0;
  // The first function names the file the run screen holds, in other letter case than the target,
  // and the second closes it. Two files are written but one close is expected, as only STANDARD's
  // target is the held file.
  ProcessFiles run(plp, "C:\\Data", {[] { return std::string("C:\\CUTLISTS\\job_std.tdb"); }, [&] { ++closes; }},
                   {[this](const std::string& m) { said.push_back(m); }, [](const std::string&) { return true; }});
  ASSERT_TRUE(run.DoCreateFilesForProcesses("Job"));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(parts("C:\\Cutlists\\Job_STD.tdb"), "Shelf");
  EXPECT_EQ(run.written().size(), 2u);
}

// The cases share one database and their setups add up: the bad FileID of the third case stays
// until the fourth deletes all processes.
TEST_F(ProcessFilesTest, RefusalsAndFailuresKeepTheWorkingTable) {
  struct Case {
    std::string base, setup, said;
    size_t written;
  } cases[] = {
      {"../Job", "", kUnsafeBaseName, 0},
      {"..", "", kUnsafeBaseName, 0},
      {"Job", "UPDATE tblProcesses SET FileID = '../x' WHERE AutoID = 2",
       "The FileID, ../x, for Process, PAINT, can not be used in a file name. The File will not be "
       "created for this process.", 1},
      {"Job", "DELETE FROM tblProcesses",
       "There are no processes defined, so no process files were created. The parts stay in the list.", 0},
  };
  for (const auto& c : cases) {
    said.clear();
    if (!c.setup.empty()) plp->execute(c.setup);
    // A new run for each case, so written() counts the files of that case alone.
    auto run = make();
    EXPECT_FALSE(run.DoCreateFilesForProcesses(c.base)) << c.base;
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), c.said);
    // In the third case PAINT is refused and STANDARD still written, hence 1; the working table is
    // kept all the same.
    EXPECT_EQ(run.written().size(), c.written);
    EXPECT_EQ(working(), 5);
  }
  EXPECT_FALSE(stdfs::exists(test::home() / "C" / "x.tdb"));
  EXPECT_FALSE(stdfs::exists(test::home() / "Job.tdb"));
}

TEST_F(ProcessFilesTest, AFailedFillIsNotListed) {
  // The count names only Process and ValidPart and still works, so the failure comes later, in the
  // fill.
  plp->execute("ALTER TABLE tblPartsFileProcessTemplate DROP COLUMN UF_3");
  auto run = make();
  EXPECT_FALSE(run.DoCreateFilesForProcesses("Job"));
  // One message for each process: a failed fill of PAINT does not keep STANDARD from being tried.
  ASSERT_EQ(said.size(), 2u);
  // rfind from position 0 tests the beginning only, which leaves the wording after the error
  // number open.
  EXPECT_EQ(said[0].rfind("Error: 3265, ", 0), 0u) << said[0];
  EXPECT_TRUE(run.written().empty());
  EXPECT_FALSE(stdfs::exists(test::home() / "C" / "Paint" / "Job_P.tdb"));
  EXPECT_EQ(working(), 5);
}

// ---- The windows, as the conversion screen's button reaches them ----

class ProcessFilesScreenTest : public test::StationTest {};

// Goes through three runs with the same dialog and list: an empty working table, a name refused
// and then accepted, and a cancel.
TEST_F(ProcessFilesScreenTest, TheDialogAsksAndTheListShowsWhatWasWritten) {
  build();
  const auto dataDir = test::home() / "C" / "Data";
  stdfs::create_directories(dataDir);
  stdfs::create_directories(test::home() / "C" / "Cutlists");
  stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", dataDir / "PLPDef.mdb");
  stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb",
                   dataDir / "TOPartsFileTemplate.mdb");
  auto plp = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
  auto& dialog = *station->screens().get<frmPLPBaseFileName>(screen::frmPLPBaseFileName);
  auto& list = *station->screens().get<frmPLPProcessFilesCreated>(screen::frmPLPProcessFilesCreated);
  // The empty third value means no run screen file, and "Order12" is the name the dialog proposes.
  const ProcessFilesSetup setup{plp, "C:\\Data", {}, "Order12"};

  // Nothing converted yet.
  EXPECT_FALSE(CreateProcessFiles(setup, dialog, list));
  EXPECT_EQ(boxes.texts(),
            Texts{"You must open a comma delimited parts file, or there are no parts in the file."});

  plp->execute("INSERT INTO tblPartsFileProcessTemplate (Process, ValidPart, PART) VALUES (1, -1, 'Shelf')");
  // The operator first clears the name, then types one with blanks around it.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
    // Queued beforehand because CreateProcessFiles does not return while the dialog waits; this
    // code runs from the dialog's event loop, where the dialog is already visible.
    ASSERT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.txtBaseFileName->text(), "Order12");
    test::screenshot(&dialog, "plp_base_file_name.png");
    dialog.txtBaseFileName->setText("  ");
    test::click(&dialog, "cmdCreateFiles");
    // A refused name leaves the dialog open, so the operator can type again in the same run.
    EXPECT_TRUE(dialog.Visible());
    dialog.txtBaseFileName->setText(" Order12 ");
    test::click(&dialog, "cmdCreateFiles");
  }, Qt::QueuedConnection);
  EXPECT_TRUE(CreateProcessFiles(setup, dialog, list));
  EXPECT_EQ(boxes.texts().back(), "You must enter a Base File Name.");
  EXPECT_TRUE(stdfs::exists(test::home() / "C" / "Cutlists" / "Order12_STD.tdb"));
  // The list is still up after CreateProcessFiles has returned, so it does not hold the caller as
  // the dialog does.
  ASSERT_TRUE(list.Visible());
  // One heading row and one file.
  ASSERT_EQ(list.fgFileCreationGrid->Rows(), 2);
  EXPECT_EQ(list.fgFileCreationGrid->TextMatrix(1, 1), "STANDARD");
  EXPECT_EQ(list.fgFileCreationGrid->TextMatrix(1, 2), "Order12_STD.tdb");
  EXPECT_EQ(list.fgFileCreationGrid->TextMatrix(1, 3), "C:\\Cutlists");
  test::screenshot(&list, "plp_process_files_created.png");
  test::click(&list, "cmdOK");
  EXPECT_FALSE(list.Visible());

  // CANCEL writes nothing.
  plp->execute("INSERT INTO tblPartsFileProcessTemplate (Process, ValidPart, PART) VALUES (1, -1, 'Door')");
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { test::click(&dialog, "cmdCancel"); },
                            Qt::QueuedConnection);
  EXPECT_FALSE(CreateProcessFiles(setup, dialog, list));
  // The count is 1 because the run before emptied the table and only "Door" was added since.
  EXPECT_EQ(plp->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate").toLong(), 1);
}

// A stop request while "File Exists" stands ends the program there: the file asked about keeps
// what it held, the working table stays, and no window comes up after the end, the list of the
// files made among them.
TEST_F(ProcessFilesScreenTest, AStopWhileFileExistsStandsWritesNothingAndShowsNoWindowAfterIt) {
  // The program's end is the end of the event loops, the box's among them.
  hooks.endProgram = [this] {
    ++endProgramCalls;
    // Leaves the running event loops, so the nested calls return and the test can look at what
    // they did next.
    QCoreApplication::exit(0);
  };
  build();
  const auto dataDir = test::home() / "C" / "Data";
  const auto cutlists = test::home() / "C" / "Cutlists";
  stdfs::create_directories(dataDir);
  stdfs::create_directories(cutlists);
  stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", dataDir / "PLPDef.mdb");
  stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb",
                   dataDir / "TOPartsFileTemplate.mdb");
  // The file has to exist beforehand, or the run would never ask.
  test::writeText(cutlists / "Order12_STD.tdb", "kept");
  auto plp = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
  plp->execute("INSERT INTO tblPartsFileProcessTemplate (Process, ValidPart, PART) VALUES (1, -1, 'Shelf')");
  auto& dialog = *station->screens().get<frmPLPBaseFileName>(screen::frmPLPBaseFileName);
  auto& list = *station->screens().get<frmPLPProcessFilesCreated>(screen::frmPLPProcessFilesCreated);
  const ProcessFilesSetup setup{plp, "C:\\Data", {}, "Order12"};

  // The station's own boxes; the system's close as the program installs it.
  setMessageBoxes(nullptr);
  onTerminationSignal([this] { station->parentForm().CloseForTheSystem(); });
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { test::click(&dialog, "cmdCreateFiles"); },
                            Qt::QueuedConnection);
  // Once "File Exists" stands, the stop request comes.
  QTimer request;
  // Looks every 20 ms, since the box opens inside a nested loop and the test gets no call at that
  // moment.
  request.setInterval(20);
  QObject::connect(&request, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The cast gives null while the name dialog is the modal window, so the tick passes and the
    // next one looks again.
    if (!box || box->windowTitle() != "File Exists") return;
    // Stopped first, so a later tick can not send a second request while the box closes.
    request.stop();
    requestTermination();
  });
  request.start();
  // Set up before the run, so a window shown during the ending is recorded too.
  test::WindowsShown shown(test::WindowsShown::OnceEnding);
  EXPECT_FALSE(CreateProcessFiles(setup, dialog, list));
  // Lets events still waiting in the queue run before the checks, so a window that comes up late
  // is caught.
  QApplication::processEvents();
  // The handler captures this test, so it is taken out before the test ends.
  onTerminationSignal({});
  setMessageBoxes(&boxes);

  EXPECT_TRUE(programEnding());
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(shown.names, Texts{});
  EXPECT_FALSE(list.Visible());
  // The run asks programEnding() right after the question and returns before it looks at the
  // answer, so neither fill nor copy starts.
  EXPECT_EQ(test::readText(cutlists / "Order12_STD.tdb"), "kept");
  EXPECT_EQ(plp->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate").toLong(), 1);
}

}  // namespace
}  // namespace tsst::parts_processor

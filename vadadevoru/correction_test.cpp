/*
 * Checks the correction table from the file's text up to the operator's screen. The early tests
 * write small files and compare the parsed rows, the corrected targets and the notices with
 * numbers worked out by hand. The last one drives the import and removal through the screen logic
 * with a scripted file dialog and scripted answers, then opens the real window on the same table.
 * The tests that load a table install the file first, because the table changes only when it is
 * loaded.
 */
#include "vadadevoru/correction.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "tests/support/scripted_notices.h"
#include "vadadevoru/reactions/frm_correction.h"

namespace tsst {
namespace {

// Binary mode keeps the CR and LF bytes of a case as written. The temporary stream closes at the
// end of its statement, so the text is on disk before the path is returned.
std::filesystem::path writeFile(const std::string& windowsPath, const std::string& text) {
  auto p = *fs::mapPath(windowsPath);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

class CorrectionTest : public ::testing::Test {
 protected:
  Services services;
  test::ScriptedNotices boxes;
  // Declared after services and boxes because it keeps references to both; members are built in
  // this order and destroyed in reverse.
  Correction table{services, boxes};
  Settings& settings() { return services.settings; }
  void SetUp() override {
    services.folders.useForTests("C:\\Data", false);
    std::filesystem::create_directories(*fs::mapPath(services.folders.DataFolder()));
    // One count an inch and no home offset, so the numbers in a test's file are also the counts in
    // the table unless the test sets others.
    settings().setDriveScale(0, 1);
    settings().setHomeOffset(0, 0);
  }
  void install(const std::string& text) { writeFile(table.CorrectionFilePath(), text); }
};

TEST_F(CorrectionTest, FileRules) {
  struct Case {
    const char* text;
    bool valid;
    size_t rows;
  };
  const Case cases[] = {
      {"0,10\n100,20\n", true, 2},
      {"10,1\n", false, 1},                                 // one line only
      {"", false, 0},                                       // empty
      {"Position,Error\n0,1\n5,2\n", false, 0},             // a header of words
      {"0,1\n\nno comma\n1,2,3\n5,2\r\n", true, 2},         // passed-over lines
      {"0,1\n5,x\n9,2\n10,3\n", false, 1},                  // stops at the first bad line
      {" 1 , 2 \r3,4", true, 2},                            // CR line ends, blanks around
  };
  for (const auto& c : cases) {
    auto file = writeFile("C:\\in\\case.csv", c.text);
    // Starts as the opposite of the expected answer, so a flag that is never written fails the
    // check.
    bool valid = !c.valid;
    auto rows = ReadCorrectionFile(file.string(), &valid, nullptr);
    ASSERT_TRUE(rows) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    EXPECT_EQ(rows->size(), c.rows) << c.text;
    EXPECT_EQ(ValidateCorrectionFile(file.string(), boxes), c.valid) << c.text;
  }
  // Invalid content raises no notice from ValidateCorrectionFile; only a file that cannot be read
  // does.
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CorrectionTest, LastRowAtOrBelowTheTarget) {
  install("100000,20\n0,10\n");  // any order
  table.LoadCorrectionTable();
  ASSERT_TRUE(table.CorrectionLoaded());
  EXPECT_EQ(table.CorrectionTable(), (std::vector<CorrectionRow>{{0, 10}, {100000, 20}}));
  struct Case {
    double target, sent, error;
  };
  // A target equal to a row's position already takes that row: 100000 gets 20, not 10. The target
  // -5 lies below the first row, so it gets no error and is only raised to 1.
  const Case cases[] = {
      {50000, 50010, 10}, {100000, 100020, 20}, {150000, 150020, 20}, {0, 10, 10}, {-5, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(table.ApplyCorrection(c.target), c.sent) << c.target;
    EXPECT_DOUBLE_EQ(table.LastCorrectionError(), c.error) << c.target;
  }
  // A report is corrected back with the last target's error, wherever the stop is.
  table.ApplyCorrection(50000);
  EXPECT_DOUBLE_EQ(table.RemoveCorrection(50010), 50000);
  EXPECT_DOUBLE_EQ(table.RemoveCorrection(20000), 19990);
}

TEST_F(CorrectionTest, BelowTheFirstRowZeroAndNegativeResults) {
  EXPECT_DOUBLE_EQ(table.ApplyCorrection(0), 1);  // no table
  EXPECT_DOUBLE_EQ(table.ApplyCorrection(-5), 1);
  install("1000,0\n2000,-3000\n");
  table.LoadCorrectionTable();
  // 500 lies below the first row at 1000, so it goes out unchanged.
  EXPECT_DOUBLE_EQ(table.ApplyCorrection(500), 500);
  EXPECT_DOUBLE_EQ(table.LastCorrectionError(), 0);
  // The row at 2000 applies, and 2500 - 3000 = -500 is raised to 1.
  EXPECT_DOUBLE_EQ(table.ApplyCorrection(2500), 1);  // a negative error below zero
}

TEST_F(CorrectionTest, EqualPositionsLaterWinsAndConversionToCounts) {
  // Sorting gives 0, 5, 5 with the two equal rows still in file order, so the search for 6 ends on
  // the later one, with error 2.
  install("5,1\n5,2\n0,0\n");
  table.LoadCorrectionTable();
  table.ApplyCorrection(6);
  EXPECT_DOUBLE_EQ(table.LastCorrectionError(), 2);

  settings().setDriveScale(0, 3468);
  settings().setHomeOffset(0, 0.5);
  install("10,0.01\n0,0\n");
  // The new scale and offset count only from this load on, as rows are converted while loading.
  // The row at 10 inches becomes 10 * 3468 + 0.5 * 3468 = 36414.
  table.LoadCorrectionTable();
  ASSERT_EQ(table.CorrectionTable().size(), 2u);
  EXPECT_DOUBLE_EQ(table.CorrectionTable()[1].position, 36414);
  EXPECT_DOUBLE_EQ(table.CorrectionTable()[1].error, 34.68);
}

TEST_F(CorrectionTest, LoadMessages) {
  table.LoadCorrectionTable();  // no file: silently off
  EXPECT_FALSE(table.CorrectionLoaded());
  EXPECT_TRUE(boxes.shown().empty());
  // One good row is still too few for a table, and unlike a missing file this is told to the
  // operator.
  install("0,1\n");
  table.LoadCorrectionTable();
  EXPECT_FALSE(table.CorrectionLoaded());
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Invalid data in InchCorrection.csv"});
}

TEST_F(CorrectionTest, ScreenImportsRemovesAndReportsInvalidFiles) {
  VirtualHost vh;
  CorrectionScreen screen(services, table, boxes);
  std::optional<std::string> chosen;
  std::vector<FileOpenRequest> asked;
  int displayed = 0;
  // Captures chosen by reference, so assigning it later sets what the next dialog returns; while
  // it is empty the dialog counts as cancelled.
  screen.openFile = [&](const FileOpenRequest& r) {
    asked.push_back(r);
    return chosen;
  };
  screen.display = [&] { ++displayed; };

  // Cancelling changes nothing and shows nothing.
  screen.selectFileClicked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].filter, "Comma Seperated File (*.csv)|*.csv");
  EXPECT_EQ(asked[0].title, "Select an Error Compensation File to import.");
  EXPECT_TRUE(boxes.shown().empty());

  // An import before any load finds its place in the data folder.
  chosen = writeFile("C:\\in\\good.csv", "0,1\n10,2\n").string();
  screen.selectFileClicked();
  EXPECT_TRUE(table.CorrectionLoaded());
  EXPECT_TRUE(fs::fileExists(table.CorrectionFilePath()));
  // One display for the import and none for the cancelled dialog before it.
  EXPECT_EQ(displayed, 1);
  EXPECT_EQ(screen.selectFileCaption(),
            "Using Error Compensation file: \r\n(C:\\Data\\ErrorCompensation\\InchCorrection.csv)"
            "\r\nPress to import a new Error Compensation File.");

  chosen = writeFile("C:\\in\\bad.csv", "Position,Error\n0,1\n").string();
  screen.selectFileClicked();
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Correction File is not valid"});
  // A refused import leaves the earlier table of two rows in use.
  EXPECT_TRUE(table.CorrectionLoaded());
  EXPECT_EQ(table.CorrectionTable().size(), 2u);

  // Answers the next question only; the second removeClicked gets the default answer and goes
  // through.
  boxes.answer(MsgResult::Cancel);
  screen.removeClicked();
  EXPECT_TRUE(fs::fileExists(table.CorrectionFilePath()));
  screen.removeClicked();  // OK
  EXPECT_FALSE(fs::fileExists(table.CorrectionFilePath()));
  EXPECT_FALSE(table.CorrectionLoaded());
  EXPECT_EQ(boxes.shown().back().title, "WARNING");
  EXPECT_EQ(screen.selectFileCaption(),
            "No file has been selected.  Press to import a new Error Compensation File.");

  ui::MdiFrame frame;
  frame.resize(1024, 768);
  // The window shares the table whose file was just removed, so its button must start with the
  // caption for no file.
  frmCorrection window(frame, services, table, boxes);
  bool setupShown = false;
  window.showSetup = [&] { setupShown = true; };
  window.Display();
  EXPECT_TRUE(window.Visible());
  EXPECT_NEAR(window.Width(), frame.Width() - 400, 15);  // sized to the frame
  EXPECT_NEAR(window.Height(), frame.Height() - 700, 15);
  // The button must also be findable under its object name, not just through the member.
  EXPECT_EQ(window.findChild<QPushButton*>("cmdSelectFile_0"), window.cmdSelectFile0);
  EXPECT_TRUE(window.cmdSelectFile0->text().startsWith("No file has been selected."));
  EXPECT_TRUE(window.Label1->text().startsWith("Note: Before creating"));
  // Closing has to hide the window and call showSetup, which brings the operator back to the setup
  // screen.
  window.cmdClose->click();
  EXPECT_FALSE(window.Visible());
  EXPECT_TRUE(setupShown);
}

}  // namespace
}  // namespace tsst

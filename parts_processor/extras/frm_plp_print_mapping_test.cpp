// "Print Current Mapping" on an offscreen station over real processor databases: reached from
// the menu of a processor on its own, the table as the mapping stands (order, YES/NO, the
// SCRIBES row, labels as stored, rows without a value), its failures, the printout (recorded and
// as PDF), a failed print, and Done back to the menu.
#include "parts_processor/extras/frm_plp_print_mapping.h"

#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/extras/mapping_printout.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/printing/qt_printer.h"
#include "platform/printing/recording_printer.h"
#include "platform/ui/grid.h"
#include "shell/parent_form.h"
#include "tests/support/plpdef_fixture.h"
#include "tests/support/processor_station.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using parts_processor::frmPLPPrintMapping;
using Texts = std::vector<std::string>;

class PrintMappingTest : public ProcessorStationTest {
 protected:
  void SetUp() override {
    ProcessorStationTest::SetUp();
    folder = *fs::mapPath(services().folders.DataFolder());
  }
  std::string plpDefPath() { return services().folders.DataFolder() + "\\PLPDef.mdb"; }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  frmPLPPrintMapping& screen() {
    return *station->screens().get<frmPLPPrintMapping>(screen::frmPLPPrintMapping);
  }
  // A screen of the test's own over the given printer.
  std::unique_ptr<frmPLPPrintMapping> ownScreen(printing::Printer& printer) {
    return std::make_unique<frmPLPPrintMapping>(
        station->parentForm(), printer,
        frmPLPPrintMapping::Calls{[this] { return plpDefPath(); }, [this] { ++menuShown; }},
        station->notices());
  }
  static Texts row(const ui::Grid& g, int r) {
    Texts t;
    for (int c = 0; c < g.Cols(); ++c) t.push_back(g.TextMatrix(r, c).toStdString());
    return t;
  }
  // The texts a document printed, in order.
  static Texts printed(const printing::RecordingPrinter::Document& d) {
    Texts t;
    for (const auto& e : d) t.push_back(e.substr(e.find(": ") + 2));
    return t;
  }

  stdfs::path folder;
  int menuShown = 0;
};

TEST_F(PrintMappingTest, TheMenuOfAProcessorOnItsOwnOpensItAndDoneComesBack) {
  auto& menuApi = dynamic_cast<parts_processor::ProcessorMenu&>(apis().processor.get());
  dynamic_cast<parts_processor::PartsProcessor&>(menuApi.core()).settings().setEmbeddedMode(false);
  apis().processor->DisplayMenu();
  ASSERT_FALSE(menu().cmdPrintMapping->isHidden());
  click(&menu(), "cmdPrintMapping");
  auto& s = screen();
  ASSERT_TRUE(s.Visible());
  EXPECT_FALSE(menu().Visible());
  EXPECT_EQ(s.Caption(), "Print Current Mapping");
  EXPECT_FALSE(s.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(s.windowFlags().testFlag(Qt::WindowSystemMenuHint));
  const ui::TwRect desk = station->parentForm().screenTw();
  EXPECT_NEAR(s.Left(), desk.left + (desk.width - s.Width()) / 2, 15);

  // The delivered mapping: 28 rows under the header row, in IDNum order.
  const ui::Grid& g = *s.fgUserLabels;
  ASSERT_EQ(g.Rows(), 29);
  EXPECT_EQ(row(g, 0), (Texts{"", "DB Name", "Display Label", "Mapped Column", "Manual Parts Field"}));
  EXPECT_EQ(row(g, 1), (Texts{"", "SEQ_NUM", "SEQUENCE NUMBER", "NO", "YES"}));
  EXPECT_EQ(row(g, 8), (Texts{"", "SCRIBES", "SCRIBES", "NO", "Config. Settings"}));
  EXPECT_GT(g.ColWidth(2), g.ColWidth(0));  // widths fitted to the texts
  EXPECT_TRUE(boxes.texts().empty());
  station->SetEnglish();
  screenshot(&s, "plp_print_mapping_en.png");
  station->SetSpanish();
  screenshot(&s, "plp_print_mapping_es.png");

  s.close();  // no close box: the window stays
  EXPECT_TRUE(s.Visible());
  click(&s, "cmdDone");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_FALSE(menu().cmdPrintMapping->isHidden());

  // The mapping changed meanwhile: the next display shows it, a label with blanks as stored.
  db::Connection::open(plpDefPath(), db::Origin::Own)
      ->execute("UPDATE tblPartsFileMapping SET UserLabel = '  SEQ  ', PF_Col = 3 WHERE IDNum = 1");
  click(&menu(), "cmdPrintMapping");
  EXPECT_EQ(row(*screen().fgUserLabels, 1), (Texts{"", "SEQ_NUM", "  SEQ  ", "YES", "YES"}));
  EXPECT_EQ(screen().fgUserLabels->Rows(), 29);
}

TEST_F(PrintMappingTest, EachMappingRowAsItStandsAndItsPrintout) {
  // A mapping of the test's own: rows stored out of IDNum order, values missing.
  stdfs::remove(folder / "PLPDef.mdb");
  ASSERT_TRUE(MakeDatabase(folder / "PLPDef.mdb",
                           "CREATE TABLE tblPartsFileMapping (IDNum INTEGER PRIMARY KEY,"
                           " MainName TEXT, UserLabel TEXT, PF_Col INTEGER, ManualField BOOLEAN);"
                           "INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col,"
                               " ManualField) VALUES (9, 'LENGTH', 'Len', 3, -1),"
                               " (2, 'SCRIBES', 'Scr', 1, -1), (5, 'scribes', 'Lower', 0, -1),"
                               " (7, 'UF_1', NULL, NULL, NULL), (3, NULL, 'No name', 2, 0),"
                               " (1, 'PART', 'Part', 0, 0);"));
  printing::RecordingPrinter printer;
  auto s = ownScreen(printer);
  s->Display();
  const ui::Grid& g = *s->fgUserLabels;
  ASSERT_EQ(g.Rows(), 7);
  const std::vector<Texts> expected{
      {"", "DB Name", "Display Label", "Mapped Column", "Manual Parts Field"},
      {"", "PART", "Part", "NO", "NO"},
      {"", "SCRIBES", "Scr", "YES", "Config. Settings"},
      {"", "", "No name", "YES", "NO"},  // a row without a name still shown
      {"", "scribes", "Lower", "NO", "YES"},
      {"", "UF_1", "", "NO", "NO"},
      {"", "LENGTH", "Len", "YES", "YES"},
  };
  for (int r = 0; r < g.Rows(); ++r) EXPECT_EQ(row(g, r), expected[static_cast<size_t>(r)]) << r;
  EXPECT_TRUE(boxes.texts().empty());

  // The printout: one document, the table as shown, row by row, each column further right.
  click(s.get(), "cmdPrint");
  ASSERT_EQ(printer.ended.size(), 1u);
  Texts all;
  for (const auto& r : expected)
    for (const auto& t : r)
      if (!t.empty()) all.push_back(t);
  EXPECT_EQ(printed(printer.ended[0]), all);
  EXPECT_EQ(printer.ended[0][0].rfind("text ", 0), 0u);
  EXPECT_NE(printer.ended[0][0].find("Microsoft Sans Serif"), std::string::npos);

  // A failed print is reported and the window stays open.
  printer.failOn = "begin";
  click(s.get(), "cmdPrint");
  EXPECT_EQ(printer.ended.size(), 1u);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0].rfind("Error: 482, Printer error", 0), 0u);
  EXPECT_TRUE(s->Visible());
  click(s.get(), "cmdDone");
  EXPECT_EQ(menuShown, 1);
  EXPECT_FALSE(s->Visible());
}

TEST_F(PrintMappingTest, AnEmptyMappingOrNoDatabaseIsReported) {
  printing::RecordingPrinter printer;
  auto s = ownScreen(printer);
  db::Connection::open(plpDefPath(), db::Origin::Own)->execute("DELETE FROM tblPartsFileMapping");
  s->Display();
  EXPECT_EQ(s->fgUserLabels->Rows(), 1);  // the header row alone
  EXPECT_EQ(s->fgUserLabels->TextMatrix(0, 1), "DB Name");
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0].rfind("Error: 3021, ", 0), 0u);
  click(s.get(), "cmdDone");

  stdfs::remove(folder / "PLPDef.mdb");
  s->Display();  // the designed, empty table
  EXPECT_TRUE(s->Visible());
  EXPECT_EQ(s->fgUserLabels->Rows(), 1);
  EXPECT_EQ(s->fgUserLabels->TextMatrix(0, 1), "");
  ASSERT_EQ(boxes.texts().size(), 2u);
  EXPECT_EQ(boxes.texts()[1].rfind("Error: ", 0), 0u);
}

TEST_F(PrintMappingTest, ALongTableGoesOnFurtherPagesUnderItsHeadAndToPdf) {
  std::vector<std::vector<std::string>> cells{{"", "DB Name", "Display Label"}};
  for (int i = 1; i <= 100; ++i) cells.push_back({"", "UF_" + std::to_string(i), "Label"});
  printing::RecordingPrinter printer;
  parts_processor::PrintTable(printer, cells, {240, 1500, 0});  // the last column hidden
  ASSERT_EQ(printer.ended.size(), 3u);
  size_t rows = 0;
  for (const auto& d : printer.ended) {
    EXPECT_EQ(printed(d)[0], "DB Name");
    rows += d.size() - 1;
  }
  EXPECT_EQ(rows, 100u);

  // The delivered mapping on the PDF back end, kept for a look.
  const std::string pdf = "/tmp/plp_print_mapping.pdf";
  stdfs::remove(pdf);
  printing::QtPrinter paper(pdf);
  auto s = ownScreen(paper);
  s->Display();
  click(s.get(), "cmdPrint");
  EXPECT_TRUE(boxes.texts().empty());
  ASSERT_TRUE(stdfs::exists(pdf));
  EXPECT_EQ(readText(pdf).substr(0, 5), "%PDF-");
  screenshot(s.get(), "plp_print_mapping_own.png");
}

}  // namespace
}  // namespace tsst::test

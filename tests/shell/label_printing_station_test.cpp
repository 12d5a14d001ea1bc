// Label printing in a whole station: the main and preset screens' Print Dimension tickets and
// the optimise screen's on-screen label go through label printing, and one label with every
// object printed to a PDF file.
#include <QImage>
#include <filesystem>

#include "config/screen_names.h"
#include "labels/label_printer.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/printing/qt_printer.h"
#include "platform/printing/recording_printer.h"
#include "shell/frm_main.h"
#include "shell/frm_presets.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

using Doc = printing::RecordingPrinter::Document;

// Runs label printing inside a started station, so a click on a screen's print button travels
// through the station's printing slot to a label printer built by the test. The print settings are
// in the data folder before start-up, then each test wires in its own printer: a recording one
// whose text lines can be compared, or one that writes PDF files. The printer is declared ahead of
// the labels that use it, so it outlives them. Messages meant for the operator collect in a list,
// which stays empty when printing succeeds.
class LabelPrintingStationTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    writeConfig("[SYSTEM]\r\nDemo=True\r\n");
    const auto dir = home() / "C" / "VadadevoruRunTimeFiles" / fs::programFolder().filename();
    std::filesystem::create_directories(dir);
    const auto db = (dir / "PrintLabels.mdb").string();
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), db));
    // These rows decide the ticket text checked below: the font and size appear in each recorded
    // line, the one blank line comes out first as an empty text, and the left margin of 3 becomes
    // three leading spaces.
    auto conn = db::Connection::open(db, db::Origin::Own);
    for (auto [key, text] : {std::pair{"PrinterState", "1"}, std::pair{"FONTNAME", "DejaVu Sans"},
                             std::pair{"FONTSIZE", "12"}, std::pair{"BLANKLINES", "1"},
                             std::pair{"LEFTMARGIN", "3"}})
      conn->execute("INSERT INTO tblPrintSettings (FieldName, FieldText) VALUES (?, ?)", {key, text});
    // Gives up the test's own connection before the station starts on the same data folder.
    conn.reset();
    Station& s = build();
    s.Start();
    // The test clock moves only when told to, so start-up work waiting on a timer runs here.
    clock.advance(100);
  }

  // Label printing over the station's own services and slots, printing on the printer given.
  std::unique_ptr<LabelPrinter> labelsOn(printing::Printer& printer) {
    auto labels = std::make_unique<LabelPrinter>(
        services(), [](long) { return std::string(); }, [this](const std::string& t) { red.push_back(t); },
        LabelPrinter::Calls{apis().cutListRun, apis().autoPusher, apis().inkJet, station->runs()}, printer);
    // Settings are loaded before the wiring, so the first print request from a screen already
    // finds the font and margins.
    labels->GetPrintLabelInfo();
    apis().printing.wire(*labels);
    return labels;
  }

  std::vector<std::string> red;
};

TEST_F(LabelPrintingStationTest, PrintDimensionOfTheMainAndPresetScreensPrintsThroughLabelPrinting) {
  printing::RecordingPrinter paper;
  auto labels = labelsOn(paper);
  frmMain& main = station->main();
  main.Display();
  click(&main, "cmdPrint");
  ASSERT_EQ(paper.ended.size(), 1u);
  ASSERT_EQ(paper.ended[0].size(), 2u);
  EXPECT_EQ(paper.ended[0][0], "text 0,0 DejaVu Sans 12: ");
  // The second line stands at 240, which equals 12 points at 20 twips each; only its start is
  // compared, as the dimension follows the margin.
  EXPECT_EQ(paper.ended[0][1].rfind("text 0,240 DejaVu Sans 12:    ", 0), 0u) << paper.ended[0][1];

  auto& page = *station->screens().get<frmPresets>(screen::frmPresets1);
  page.Display();
  click(&page, "cmdPrint");
  ASSERT_EQ(paper.ended.size(), 2u);
  EXPECT_EQ(paper.ended[1][0], "text 0,0 DejaVu Sans 12: ");

  // No default printer: the ticket fails whole and nothing stays pending.
  paper.failOn = "begin";
  // Called directly instead of by a click, so the error arrives here as an exception.
  EXPECT_THROW(labels->PrinterPrint(""), vb::Error);
  EXPECT_FALSE(paper.DocumentOpen());
}

TEST_F(LabelPrintingStationTest, TheOnScreenLabelText) {
  printing::RecordingPrinter paper;
  auto labels = labelsOn(paper);
  // Every field starts as EMPTY and just two are named; the expected text shows that EMPTY fields
  // add neither a line nor a separator.
  labels->LabelFieldNames = std::vector<std::string>(15, "EMPTY");
  labels->LabelFieldNames[1] = "PartName";
  labels->LabelFieldNames[4] = "LENGTH";
  labels->LabelSeparators = std::vector<std::string>(17, " ");
  labels->SetDimsAsFractions(true);
  writeText(home() / "parts.mdb", "");
  auto conn = db::Connection::open((home() / "parts.mdb").string());
  conn->execute("CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, PartName TEXT, LENGTH DOUBLE)");
  conn->execute("INSERT INTO tblParts VALUES (3, 'Rail', 36.375)");
  auto parts = db::Recordset::openTable(conn, "tblParts");

  // The 3 picks the row by its AutoIDNum. Each named field gives one line led by its one-space
  // separator, and 36.375 is written as 36 3/8 because fractions are on.
  EXPECT_EQ(station->plugs().printing->OnScreenLabelText(parts, 3, "Job"), " Rail\n 36 3/8\n");
  EXPECT_TRUE(red.empty());
}

// Writes label.pdf into TSST_HOME (and, when TSST_LABEL_PDF names a file, there too, to look at).
TEST_F(LabelPrintingStationTest, OneLabelWithEveryObjectPrintsToPdf) {
  const char* keep = std::getenv("TSST_LABEL_PDF");
  const auto pdf = keep ? std::filesystem::path(keep) : home() / "label.pdf";
  printing::QtPrinter paper(pdf.string());
  auto labels = labelsOn(paper);
  // The C folder under the test home stands for drive C:, so this file is the one the second label
  // asks for as C:\Pics\P100.png.
  const auto picture = home() / "C" / "Pics" / "P100.png";
  std::filesystem::create_directories(picture.parent_path());
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  // Draws a diagonal that stays inside the image: the last column, 119, gives row 119 * 80 / 120 =
  // 79.
  for (int x = 0; x < 120; ++x) image.setPixel(x, x * 80 / 120, qRgb(255, 200, 0));
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));

  auto& bar = labels->Object(0);
  bar.PrinterObjectType = "Barcode 39";
  bar.ObjectXOffset = 0.25;
  bar.ObjectYOffset = 1.25;
  bar.BarCodeFontName = kCode39FontName;
  bar.ObjectBarCodeFontSize = 14;
  auto& qr = labels->Object(1);
  qr.PrinterObjectType = "QR Code";
  qr.ObjectXOffset = 3;
  qr.ObjectYOffset = 0.25;
  qr.QRCodeSize = 3;
  qr.QRCodeQuality = 2;
  labels->PrintPaperLabel("Door 12 1/2", "Oak", "Job42", "", "part 100", "PART-100 Oak 12.5");
  // The picture on a second label: an image object at its size beside the not-found line.
  auto& pic = labels->Object(1);
  // This is the same object that held the QR code, so it may change only after the first label has
  // been printed.
  pic.PrinterObjectType = "Image";
  pic.ImageFieldHasExtension = true;
  pic.ImageWidth = 1.5;
  pic.ImageHeight = 1;
  const auto second = pdf.parent_path() / (pdf.stem().string() + "-picture.pdf");
  printing::QtPrinter paper2(second.string());
  // A new label printer starts from the stored settings alone, so the objects set up on the first
  // are copied over; the offsets below then change the copy.
  auto labels2 = labelsOn(paper2);
  labels2->Object(0) = labels->Object(0);
  labels2->Object(1) = pic;
  labels2->Object(1).ObjectXOffset = 3;
  labels2->Object(1).ObjectYOffset = 0.25;
  labels2->PrintPaperLabel("Door 12 1/2", "Oak", "Job42", "", "part 100",
                           "C:\\Pics\\P100.png");
  EXPECT_TRUE(red.empty()) << (red.empty() ? "" : red[0]);
  for (const auto& file : {pdf, second}) {
    ASSERT_TRUE(std::filesystem::exists(file));
    // A PDF file begins with this signature, and the size check rules out a file that holds little
    // more than a header.
    EXPECT_EQ(readText(file).substr(0, 5), "%PDF-");
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
  }
}

}  // namespace
}  // namespace tsst::test

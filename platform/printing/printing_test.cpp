// The printer object: positions and lines in twips, documents that begin with their first
// output, a failure that aborts the open document, and the PDF and default-printer back ends.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinterInfo>
#include <filesystem>

#include "platform/printing/qr_code.h"
#include "platform/printing/qt_printer.h"
#include "platform/printing/recording_printer.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"

namespace tsst::printing {
namespace {

using Doc = RecordingPrinter::Document;

TEST(PrinterTest, LinesMoveDownFromTheLeftEdgeAndEachDocumentStandsAlone) {
  RecordingPrinter p;
  p.SetFontName("Courier");
  p.SetFontSize(12);
  p.SetCurrentX(720);
  p.SetCurrentY(1440);
  EXPECT_FALSE(p.DocumentOpen());
  p.Print("one");
  EXPECT_TRUE(p.DocumentOpen());
  p.Print("");
  EXPECT_EQ(p.CurrentX(), 0);
  // The recording printer's line is 12 points x 20 = 240 twips high, and the empty line counts as
  // a full one.
  EXPECT_EQ(p.CurrentY(), 1440 + 2 * 240);
  QImage picture(96, 48, QImage::Format_RGB32);
  // 3780 dots per metre is 96 dpi, so 96 x 48 pixels come to 1440 x 720 twips.
  picture.setDotsPerMeterX(3780);
  picture.setDotsPerMeterY(3780);
  p.DrawPicture(picture, 100, 200);        // natural size: an inch by half an inch
  p.DrawPicture(picture, 100, 200, 50, 60);
  p.EndDoc();
  p.EndDoc();  // nothing open: nothing sent
  ASSERT_EQ(p.ended.size(), 1u);
  EXPECT_EQ(p.ended[0], (Doc{"text 720,1440 Courier 12: one", "text 0,1680 Courier 12: ",
                             "picture 100,200 1440x720 (pixels 96x48)", "picture 100,200 50x60 (pixels 96x48)"}));
  EXPECT_EQ(p.CurrentY(), 0);
  EXPECT_EQ(p.FontName(), "Courier");  // the font outlives the document
}

// Fails once in the middle of a document and once at its end. The refused second line is missing
// from the first aborted document, while the second holds both lines, since only the sending
// failed.
TEST(PrinterTest, AFailureAbortsTheOpenDocumentBeforeItIsRaised) {
  struct Case {
    const char* failOn;
    Doc aborted;
  };
  for (const Case& c : {Case{"text 0,240", Doc{"text 0,0 Arial 12: a"}}, Case{"end", Doc{"text 0,0 Arial 12: a",
                                                                                       "text 0,240 Arial 12: b"}}}) {
    RecordingPrinter p;
    p.failOn = c.failOn;
    try {
      p.Print("a");
      p.Print("b");
      p.EndDoc();
      ADD_FAILURE() << c.failOn;
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number(), 482);
    }
    EXPECT_FALSE(p.DocumentOpen());
    ASSERT_EQ(p.aborted.size(), 1u);
    EXPECT_EQ(p.aborted[0], c.aborted);
    EXPECT_TRUE(p.ended.empty());
    // The printer stays usable: failOn clears itself when it fires, and the abort put the position
    // back, so this line lands at 0,0 in a document of its own.
    p.Print("next");
    p.EndDoc();
    EXPECT_EQ(p.ended[0], (Doc{"text 0,0 Arial 12: next"}));
  }
}

// Draws text, bars and a picture through the real Qt back end, then looks only at whether the file
// exists and starts with the PDF signature, not at how the page looks.
TEST(PrinterTest, APdfDocumentIsWrittenAtItsEnd) {
  const auto pdf = test::home() / "label.pdf";
  QtPrinter p(pdf.string());
  p.SetFontName("DejaVu Sans");
  p.SetFontSize(12);
  p.Print("TSST");
  // Only x changes; y stays one line down from the text just printed.
  p.SetCurrentX(1440);
  p.SetFontSize(11);
  p.PrintCode39("*A1*");
  p.DrawPicture(QImage(20, 20, QImage::Format_RGB32), 0, 1440);
  p.EndDoc();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(test::readText(pdf).substr(0, 5), "%PDF-");

  // A PDF that cannot be written is a printer error.
  QtPrinter nowhere((test::home() / "missing" / "folder" / "x.pdf").string());
  // The error comes at the first output, not in the constructor, because the file is opened when
  // the document begins.
  EXPECT_THROW(nowhere.Print("x"), vb::Error);
  EXPECT_FALSE(nowhere.DocumentOpen());
}

TEST(PrinterTest, WithoutADefaultPrinterPrintingIsAPrinterError) {
  // The outcome depends on the machine: with a default printer the test would send it a real page,
  // so it is skipped there.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  QtPrinter p;
  try {
    p.Print("x");
    ADD_FAILURE();
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.report(), "Error #: 482, Printer error: there is no default printer, Printer");
  }
  EXPECT_FALSE(p.DocumentOpen());
}

TEST(PrinterTest, QrBitmapsFollowSizeAndRefuseWhatTheEncoderRefuses) {
  QImage small, large;
  ASSERT_TRUE(small.loadFromData(QByteArray::fromStdString(*QrCodeBitmap("A", 1, 0)), "BMP"));
  ASSERT_TRUE(large.loadFromData(QByteArray::fromStdString(*QrCodeBitmap("A", 5, 0)), "BMP"));
  // A version 1 code is 21 modules wide and the quiet zone adds 4 on each side, so 29 pixels at
  // one pixel a module and 145 at five.
  EXPECT_EQ(small.width(), 21 + 8);  // version 1 and the quiet zone
  EXPECT_EQ(large.width(), 5 * small.width());
  // 3000 bytes are too many for the largest QR code at level 3, which holds 1273.
  EXPECT_FALSE(QrCodeBitmap(std::string(3000, 'x'), 2, 3));
  EXPECT_FALSE(QrCodeBitmap("A", 0, 2));
  EXPECT_FALSE(QrCodeBitmap("A", 2, 4));
  EXPECT_FALSE(QrCodeBitmap("A", 2, -1));
}

}  // namespace
}  // namespace tsst::printing

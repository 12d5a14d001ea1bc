// Paper labels through the recording printer: the printing switch and the printer choice,
// blank lines, margin and copies, the not-used note, bar codes, pictures and QR codes, and
// failures (each aborts its copy and is reported once).
#include "labels/label_printer.h"

#include <qrencode.h>

#include <QImage>
#include <memory>

#include "platform/printing/code39.h"
#include "tests/support/labels_fixture.h"

namespace tsst::test {
namespace {

using Doc = printing::RecordingPrinter::Document;

// Fixture whose tests compare whole documents as strings: each entry gives the kind of output, its
// place in twips (1440 to the inch), the font or size, and the content. Text lines at 10 points
// advance by 200, so the y value also tells how many lines went before.
class LabelPrinterTest : public LabelsTest {
 protected:
  // Also called from inside some tests, once per table case. Those loops count documents without
  // clearing them, so each call has to leave the recorder empty.
  void SetUp() override {
    LabelsTest::SetUp();
    // Slots 2 and 3 stay unset. Empty lines take no room on paper, so the material in slot 4
    // prints directly below the part name, at 200 and not at 600.
    slot(1, "PartName");
    slot(4, "Material");
  }
  void cutListLabel(int32_t id = 1) { labels.PrintCutQueueLabel(parts, id, "Job42"); }
  void pusherLabel() { labels.PrintPartLabel("P1", "P2", "P3", "", "", "", 7.5); }
  // Counts finished documents only; a failed copy lands in paper.aborted and one still being drawn
  // in paper.open.
  size_t printed() const { return paper.ended.size(); }
  // Object i's kind and place, the other object nothing.
  LabelSettings::LabelObject& object(int i, const std::string& kind) {
    auto& o = labels.Object(static_cast<int16_t>(i));
    o.PrinterObjectType = kind;
    // The offsets are inches: 1 and 0.5 become the 1440,720 that the expected strings carry. Both
    // objects get the same place, so tests tell them apart by content.
    o.ObjectXOffset = 1;
    o.ObjectYOffset = 0.5;
    return o;
  }
  // A picture at a Windows path under the home, or at a host path as it stands.
  void writePicture(const std::string& path, int w = 8, int h = 4) {
    // The path must not be empty, since its first character decides whether it is mapped under the
    // home or used directly.
    const std::filesystem::path file = path.front() == '/' ? std::filesystem::path(path) : *fs::mapPath(path);
    std::filesystem::create_directories(file.parent_path());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The format is named explicitly, so the content is a bitmap whatever the file name says. A
    // failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
  }
  std::filesystem::path tmpBmp() const { return *fs::mapPath("C:\\Data\\tmp.bmp"); }
};

// Covers the four ways to ask for a label. Switched-off printing is a normal state: no document is
// even begun, and the red box stays empty.
TEST_F(LabelPrinterTest, WithPrintingOffNothingPrintsAndNothingIsShown) {
  labels.SetLabelPrintingEnabled(false);
  cutListLabel();
  pusherLabel();
  labels.PrintPaperLabel("A", "", "", "", "", "");
  labels.PrintNotBeingUsed(5);
  EXPECT_EQ(printed(), 0u);
  EXPECT_TRUE(paper.open.empty());
  EXPECT_TRUE(labels.inkJet.empty());
  EXPECT_TRUE(red.empty());
}

TEST_F(LabelPrinterTest, ThePrinterChoiceDecidesWhereEachLabelGoes) {
  struct Case {
    long state;
    size_t cutListDocs, pusherDocs;
    bool inkJet;
  };
  for (const Case c : {Case{0, 1, 0, false}, Case{1, 1, 1, false}, Case{2, 0, 0, true}}) {
    SetUp();
    labels.SetPrinterState(c.state);
    cutListLabel();
    EXPECT_EQ(printed(), c.cutListDocs) << c.state;
    // Without this the pusher count below would include the cut-list document.
    paper.ended.clear();
    pusherLabel();
    EXPECT_EQ(printed(), c.pusherDocs) << c.state;
    EXPECT_EQ(labels.inkJet, c.inkJet ? std::vector<std::string>{"P1|P2|7.500000"} : std::vector<std::string>{})
        << c.state;
  }
}

TEST_F(LabelPrinterTest, BlankLinesThenTheLinesThatAreNotEmptyEachAfterTheMargin) {
  setting("BLANKLINES", "2");
  labels.PrintPaperLabel("A", "", "C", "", "", "");
  ASSERT_EQ(printed(), 1u);
  // The two blank lines take 0 and 200. The empty second line is skipped without leaving a gap, so
  // C follows A at 600. The two spaces before each text are the margin, which blank lines do not
  // get.
  EXPECT_EQ(paper.ended[0], (Doc{"text 0,0 Courier 10: ", "text 0,200 Courier 10: ",
                                 "text 0,400 Courier 10:   A", "text 0,600 Courier 10:   C"}));

  // The cut-list label composes the part's lines; a part not in the list prints only the
  // blank lines.
  paper.ended.clear();
  cutListLabel(1);
  cutListLabel(99);
  ASSERT_EQ(printed(), 2u);
  EXPECT_EQ(paper.ended[0], (Doc{"text 0,0 Courier 10: ", "text 0,200 Courier 10: ",
                                 "text 0,400 Courier 10:   Door", "text 0,600 Courier 10:   Oak"}));
  EXPECT_EQ(paper.ended[1], (Doc{"text 0,0 Courier 10: ", "text 0,200 Courier 10: "}));
  // Composing labels, even for an id that is not found, leaves the caller's recordset with its
  // three records.
  EXPECT_EQ(parts.recordCount(), 3);
}

TEST_F(LabelPrinterTest, CopiesFollowTheStackedCountAndTheRunSource) {
  struct Case {
    const char* what;
    bool oneLabel, stackedFeature;
    long runStacked;
    size_t docs;
  };
  // The stacked count applies only with the feature on and the one-label setting off, and is
  // raised to at least 1. 40000 exceeds the 16-bit maximum of 32767, so the label fails with an
  // overflow before any copy prints.
  const Case cutList[] = {
      {"three stacked", false, true, 3, 3}, {"none stacked", false, true, 0, 1},
      {"fewer than none", false, true, -2, 1}, {"one label", true, true, 3, 1},
      {"no stacking", false, false, 3, 1}, {"beyond 16 bits", false, true, 40000, 0},
  };
  for (const Case& c : cutList) {
    SetUp();
    services.settings.setCQPrintOneLabel(c.oneLabel);
    services.settings.setStackedExtrusionsFeature(c.stackedFeature);
    runImpl.stacked = c.runStacked;
    cutListLabel();
    EXPECT_EQ(printed(), c.docs) << c.what;
    EXPECT_EQ(red.size(), c.docs == 0 ? 1u : 0u) << c.what;
    EXPECT_TRUE(paper.open.empty()) << c.what;
  }
  // Reads the message of the last case, so the overflow case must stay at the end of the table.
  EXPECT_EQ(red.back(), "Error #: 6, Overflow, PrintCutQueueLabel");

  // A pusher or test label: the auto pusher's count with run source 2 (none below 1), one with
  // run source 1.
  struct Source {
    RunSource runSource;
    int16_t pusherStacked;
    size_t docs;
  };
  // With the batch source the pusher's count of 4 is ignored and one copy prints.
  for (const Source s : {Source{RunSource::AutoPusher, 4, 4}, Source{RunSource::AutoPusher, 0, 0},
                         Source{RunSource::Batch, 4, 1}}) {
    SetUp();
    runs.runs().setRunSource(s.runSource);
    pusherImpl.stacked = s.pusherStacked;
    labels.PrintPaperLabel("A", "", "", "", "", "");
    EXPECT_EQ(printed(), s.docs) << static_cast<int>(s.runSource) << "/" << s.pusherStacked;
  }
}

// 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 hundredths goes to the even 12,
// and 37.5 to the even 38. Trailing zeros are not printed, so 3 stays "3".
TEST_F(LabelPrinterTest, TheNotUsedNoteRoundsToTwoDecimalsTiesToEven) {
  // The note ignores this setting: the expected document has a single blank line, not three.
  setting("BLANKLINES", "3");
  const std::pair<double, const char*> cases[] = {
      {12.3456, "12.35"}, {12.5, "12.5"}, {3, "3"}, {0.125, "0.12"}, {0.375, "0.38"}};
  for (const auto& [gap, text] : cases) {
    paper.ended.clear();
    labels.SetPrinterState(0);  // the caller's test, not the note's
    labels.PrintNotBeingUsed(gap);
    ASSERT_EQ(printed(), 1u);
    EXPECT_EQ(paper.ended[0],
              (Doc{"text 0,0 Courier 10: ", std::string("text 0,200 Courier 10:   NOT BEING USED: ") + text}));
  }
}

TEST_F(LabelPrinterTest, BarCodesFollowTheirOptionsAndThePaperFontComesBack) {
  auto& code = object(0, "Barcode 39");
  code.BarCodeFontName = kCode39FontName;
  code.ObjectBarCodeFontSize = 11;
  labels.PrintPaperLabel("A", "", "", "", "ab 12", "");
  ASSERT_EQ(printed(), 1u);
  // *AB,12*: seven symbols of 16 modules, the module 22 twips (the last gap is not drawn).
  EXPECT_EQ(paper.ended[0].back(), "bars 1440,720 11: *AB,12* (35 bars, 2442 wide)");
  // The bar code was drawn at size 11; the label font must be back afterwards, or the next label's
  // lines would print in the wrong font.
  EXPECT_EQ(paper.FontName(), "Courier");
  EXPECT_EQ(paper.FontSize(), 10);

  // Options off: drawn as given; the blank and the lower-case letters, outside Code 39, leave
  // blanks of a symbol's width.
  code.BarCodeAsterisks = code.BarCodeUppercase = code.BarCodeSpaceToComma = false;
  paper.ended.clear();
  labels.PrintPaperLabel("A", "", "", "", "ab 12", "");
  EXPECT_EQ(paper.ended[0].back(), "bars 1440,720 11: ab 12 (10 bars, 1738 wide)");
  // The letters a and b and the blank each take 16 modules of 22 twips, 352 in all, so the first
  // bar, that of the digit 1, starts at 1440 + 1056 = 2496. Only the two digits are drawn, hence
  // 10 bars.
  EXPECT_EQ(paper.lastBars.front().x, 1440 + 3 * 16 * 22);

  // Another font name prints the text in that font.
  code.BarCodeFontName = "Free 3 of 9";
  // The other two options are still off from above, so only the asterisks are added and the text
  // keeps its lower case and its blank.
  code.BarCodeAsterisks = true;
  paper.ended.clear();
  labels.PrintPaperLabel("A", "", "", "", "ab 12", "");
  EXPECT_EQ(paper.ended[0].back(), "text 1440,720 Free 3 of 9 11: *ab 12*");
  EXPECT_EQ(paper.FontName(), "Courier");
  EXPECT_TRUE(red.empty());
}

// A 1 marks a wide element. With wide elements of three modules, a symbol takes 3 x 3 + 6 narrow +
// 1 gap = 16 modules, the width the bar positions rely on; a pattern with another count of wide
// elements would shift everything after it.
TEST_F(LabelPrinterTest, Code39SymbolsHaveThreeWideElementsOfNine) {
  const std::string set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.,*$/+%";
  for (char c : set) {
    const auto p = printing::Code39Pattern(c);
    ASSERT_TRUE(p) << c;
    EXPECT_EQ(std::count(p->begin(), p->end(), '1'), 3) << c;
  }
  EXPECT_EQ(printing::Code39Pattern('*'), "010010100");
  EXPECT_EQ(printing::Code39Pattern(','), "011000100");  // the Code 39 space
  // A real space has no pattern of its own, so it can be encoded only after being turned into a
  // comma.
  for (char c : std::string(" a#_\"")) EXPECT_FALSE(printing::Code39Pattern(c)) << c;
}

TEST_F(LabelPrinterTest, PicturesAreFoundUnderTheHomeOnlyAndDrawnAtTheirSize) {
  auto& pic = object(0, "Image");
  // Appended with a dot when the field is said to have no extension. When it is said to have one,
  // the text is used unchanged, which is why "C:\Pics\P100" is then not found.
  pic.ImageExtension = "BMP";
  pic.ImageWidth = 0.75;
  pic.ImageHeight = 0.5;
  writePicture("C:\\Pics\\P100.BMP");
  writePicture("C:\\ProfileDiagrams\\Bare.BMP");
  // A file outside TSST_HOME, and a link inside it that leads there.
  const auto outside = home().parent_path() / ("outside-" + home().filename().string() + ".BMP");
  writePicture(outside.string());
  std::filesystem::create_symlink(outside, *fs::mapPath("C:\\Pics\\Link.BMP"));
  std::filesystem::create_directories(*fs::mapPath("C:\\Pics\\Folder.BMP"));

  struct Case {
    std::string text;
    bool hasExtension;
    std::string drawn;
  };
  // Sizes are inches times 1440, so 0.75 by 0.5 gives 1080x720 whatever the pixel count. A picture
  // that is refused prints its name and "Not Found" as the next text line, at 400 after A and B.
  // The link is refused although its own path is under the home, so the check has to follow links.
  const Case cases[] = {
      {"C:\\Pics\\P100", false, "picture 1440,720 1080x720 (pixels 8x4)"},
      {"c:\\pics\\p100.bmp", true, "picture 1440,720 1080x720 (pixels 8x4)"},
      {"Bare", false, "picture 1440,720 1080x720 (pixels 8x4)"},  // the profile-diagram folder
      {"C:\\Pics\\P200", false, "text 0,400 Courier 10: C:\\Pics\\P200.BMPNot Found"},
      {"C:\\Pics\\P100", true, "text 0,400 Courier 10: C:\\Pics\\P100Not Found"},
      {outside.string(), true, "text 0,400 Courier 10: " + outside.string() + "Not Found"},
      {"C:\\Pics\\Link", false, "text 0,400 Courier 10: C:\\Pics\\Link.BMPNot Found"},
      {"C:\\Pics\\Folder", false, "text 0,400 Courier 10: C:\\Pics\\Folder.BMPNot Found"},
      {"C:\\..\\..\\etc\\passwd", true, "text 0,400 Courier 10: C:\\..\\..\\etc\\passwdNot Found"},
  };
  for (const Case& c : cases) {
    paper.ended.clear();
    pic.ImageFieldHasExtension = c.hasExtension;
    labels.PrintPaperLabel("A", "B", "", "", c.text, "");
    ASSERT_EQ(printed(), 1u) << c.text;
    EXPECT_EQ(paper.ended[0].back(), c.drawn) << c.text;
  }
  EXPECT_TRUE(labels.PictureFileExists("C:\\Pics\\P100.BMP"));
  EXPECT_FALSE(labels.PictureFileExists(""));
  EXPECT_FALSE(labels.PictureFileExists("C:\\Pics"));
  EXPECT_FALSE(labels.PictureFileExists(outside.string()));
  // The file is outside the home, so the test removes it itself.
  std::filesystem::remove(outside);
  // A missing picture is reported on the label only, never in the red box.
  EXPECT_TRUE(red.empty());
}

TEST_F(LabelPrinterTest, AnUnreadableOrOversizedPicture) {
  object(0, "Image").ImageFieldHasExtension = true;
  object(1, "Barcode 39").BarCodeFontName = kCode39FontName;
  writeText(*fs::mapPath("C:\\Pics\\Bad.BMP"), "not a picture");
  // A header claiming 15000 x 15000 pixels: refused before anything is decoded.
  std::string header(54, '\0');
  header[0] = 'B';
  header[1] = 'M';
  // Writes a 32-bit value low byte first, as the bitmap header requires.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // Pixel data offset, info header size, width and height, then one plane and 24 bits per pixel.
  // 15000 x 15000 is 225,000,000 pixels, over the limit of 40,000,000. No pixel data follows the
  // header.
  put(10, 54), put(14, 40), put(18, 15000), put(22, 15000);
  header[26] = 1, header[28] = 24;
  writeText(*fs::mapPath("C:\\Pics\\Huge.BMP"), header);

  labels.PrintPaperLabel("A", "", "", "", "C:\\Pics\\Huge.BMP", "");
  ASSERT_EQ(printed(), 1u);
  EXPECT_EQ(paper.ended[0].back(), "text 0,200 Courier 10: C:\\Pics\\Huge.BMPNot Found");

  // Unreadable: the object fails, object 2 is not drawn, the lines stay and the copy ends.
  paper.ended.clear();
  labels.PrintPaperLabel("A", "", "", "", "C:\\Pics\\Bad.BMP", "X1");
  ASSERT_EQ(printed(), 1u);
  EXPECT_EQ(paper.ended[0], (Doc{"text 0,0 Courier 10:   A"}));
  // One message in total, so the oversized picture before it was treated as missing and raised no
  // error.
  ASSERT_EQ(red.size(), 1u) << red[0];
  EXPECT_EQ(red[0], "Sub PrintObjects, Error #: 481, Invalid picture: Bad.BMP, LoadPicture");
  EXPECT_EQ(paper.FontName(), "Courier");
}

TEST_F(LabelPrinterTest, AQrCodeReplacesTheScratchBitmapAndIsDrawnAtItsNaturalSize) {
  auto& qr = object(0, "QR Code");
  qr.QRCodeSize = 3;
  qr.QRCodeQuality = 1;
  // Left over from an earlier code; it must be gone before the new one is drawn, or a label could
  // carry another part's code.
  writeText(tmpBmp(), "stale");
  const int64_t slept = clock.sleptMs();
  labels.PrintPaperLabel("A", "", "", "", "PART-100 Oak", "");
  // The pause runs on the fixture's clock, so the test checks the 200 ms without depending on real
  // time.
  EXPECT_EQ(clock.sleptMs() - slept, 200);

  // Encodes the same text separately as the reference. Version 0 lets the library pick the
  // smallest size that fits, and quality 1 corresponds to level M. The pointer's deleter releases
  // the code.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit("PART-100 Oak", 0, QR_ECLEVEL_M),
                                                       &QRcode_free);
  ASSERT_TRUE(code);
  QImage bitmap(QString::fromStdString(tmpBmp().string()));
  // Four quiet modules on each side add 8, and a module is 3 pixels wide. These 12 characters fit
  // the smallest code, 21 modules wide, so the side is (21 + 8) * 3 = 87 pixels.
  const int side = (code->width + 8) * 3;
  ASSERT_EQ(bitmap.width(), side);
  ASSERT_EQ(bitmap.height(), side);
  for (int row = 0; row < code->width; ++row)
    for (int col = 0; col < code->width; ++col) {
      // The lowest bit of each byte tells whether the module is dark; the other bits hold encoder
      // details and must be masked off.
      const bool dark = code->data[row * code->width + col] & 1;
      // Skips the quiet zone and samples the middle pixel of the 3x3 block.
      const QRgb px = bitmap.pixel((col + 4) * 3 + 1, (row + 4) * 3 + 1);
      ASSERT_EQ(qGray(px) < 128, dark) << row << "," << col;
    }
  EXPECT_EQ(qGray(bitmap.pixel(0, 0)), 255);  // the quiet zone

  ASSERT_EQ(printed(), 1u);
  // A pixel counts as 15 twips, that is 96 to the inch, so 87 pixels print 1305 twips wide.
  const std::string twips = std::to_string(side * 15);
  EXPECT_EQ(paper.ended[0].back(), "picture 1440,720 " + twips + "x" + twips + " (pixels " + std::to_string(side) +
                                       "x" + std::to_string(side) + ")");
  EXPECT_TRUE(red.empty());
}

TEST_F(LabelPrinterTest, QrFailuresPrintTheirLineOrFailTheObject) {
  auto& qr = object(0, "QR Code");
  qr.QRCodeSize = 2;
  qr.QRCodeQuality = 3;
  object(1, "Barcode 39").BarCodeFontName = "Arial";

  // The encoder refuses a text too long for any QR code: no bitmap, the error line.
  writeText(tmpBmp(), "stale");
  labels.PrintPaperLabel("A", "", "", "", std::string(4000, 'x'), "X1");
  ASSERT_EQ(printed(), 1u);
  // The error line takes the next text position and the copy goes on: object 2 is still drawn,
  // unlike in the failures below.
  EXPECT_EQ(paper.ended[0], (Doc{"text 0,0 Courier 10:   A", "text 0,200 Courier 10: QRCode Error",
                                 "text 1440,720 Arial 11: *X1*"}));
  EXPECT_FALSE(std::filesystem::exists(tmpBmp()));

  // A stale bitmap that cannot be deleted fails the object: object 2 is not drawn.
  writeText(tmpBmp(), "stale");
  // Makes deleting this one file fail. Carrying on would risk printing the old bitmap as the new
  // code.
  fs::failForTests(fs::Op::Remove, tmpBmp());
  paper.ended.clear();
  labels.PrintPaperLabel("A", "", "", "", "code", "X1");
  fs::clearFaultsForTests();
  ASSERT_EQ(printed(), 1u);
  EXPECT_EQ(paper.ended[0], (Doc{"text 0,0 Courier 10:   A"}));
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].rfind("Sub PrintObjects, Error #: 75, ", 0), 0u) << red[0];

  // A bitmap that is there but unreadable after the wait fails the object as well.
  clock.setSleepHook([&](int) { writeText(tmpBmp(), "garbage"); });
  paper.ended.clear();
  labels.PrintPaperLabel("A", "", "", "", std::string(4000, 'x'), "");
  clock.setSleepHook({});
  ASSERT_EQ(red.size(), 2u);
  EXPECT_EQ(red[1], "Sub PrintObjects, Error #: 481, Invalid picture: tmp.bmp, LoadPicture");
}

TEST_F(LabelPrinterTest, AFailedCopyIsAbortedReportedAndNotMergedIntoTheNext) {
  services.settings.setStackedExtrusionsFeature(true);
  runImpl.stacked = 3;
  // Three copies are due, but the failure ends the whole label: nothing is finished, and one
  // aborted document holds the line drawn before it.
  paper.failOn = "text 0,200";  // the second line of the first copy
  cutListLabel();
  EXPECT_EQ(printed(), 0u);
  ASSERT_EQ(paper.aborted.size(), 1u);
  EXPECT_EQ(paper.aborted[0], (Doc{"text 0,0 Courier 10:   Door"}));
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].rfind("Error #: 482, Printer error: ", 0), 0u) << red[0];
  EXPECT_FALSE(paper.DocumentOpen());

  // No printer at all: the same.
  paper.failOn = "begin";
  labels.PrintNotBeingUsed(1);
  EXPECT_EQ(red.size(), 2u);

  // The next label prints whole and alone.
  runImpl.stacked = 1;
  cutListLabel();
  ASSERT_EQ(printed(), 1u);
  EXPECT_EQ(paper.ended[0], (Doc{"text 0,0 Courier 10:   Door", "text 0,200 Courier 10:   Oak"}));
  EXPECT_EQ(paper.FontName(), "Courier");
}

TEST_F(LabelPrinterTest, ALabelAskedForDuringTheQrPauseIsPrintedAfterTheOneUnderWay) {
  object(0, "QR Code").QRCodeSize = 1;
  int asked = 0;
  clock.setSleepHook([&](int) {
    // Asks on the first pause only, so a further pause could not queue more notes.
    if (asked++ == 0) labels.PrintNotBeingUsed(2);
  });
  labels.PrintPaperLabel("A", "", "", "", "code", "");
  clock.setSleepHook({});
  ASSERT_EQ(printed(), 2u);
  // The note did not slip into the open page: the first document holds just its own two entries,
  // and the note follows as a document of its own.
  EXPECT_EQ(paper.ended[0].size(), 2u);  // the line and the QR code
  EXPECT_EQ(paper.ended[1].back(), "text 0,200 Courier 10:   NOT BEING USED: 2");
}

TEST_F(LabelPrinterTest, ThePrinterFontIsSwitchedOnlyWhenItDiffers) {
  labels.SetPrinterFont("Courier");
  EXPECT_EQ(paper.FontName(), "Courier");
  labels.PrinterFontName("Times");
  labels.PrinterFontSize(14);
  // Ticket lines print as given, without the labels' margin or blank lines, in the font set before
  // them. The page counts as printed only once the document is ended.
  labels.PrinterPrint("12.500");
  labels.PrinterEndDoc();
  ASSERT_EQ(printed(), 1u);
  EXPECT_EQ(paper.ended[0], (Doc{"text 0,0 Times 14: 12.500"}));
}

}  // namespace
}  // namespace tsst::test

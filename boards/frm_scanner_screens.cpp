/*
 * Builds the two calibration screens and runs their scans. On each, the FormKeys object adds
 * digits to scanBuffer_ and calls ProcessScanner when a scan ends; a numeric buffer is shown, and
 * the buffer is emptied either way. On the setup screen point_ picks the reading label and
 * distance box that scans and keypad change, and those controls are the only store of the entry
 * until SAVE. SAVE checks the four texts, puts them into Settings, has the line computed and
 * writes the configuration. The test screen changes no setting: it turns each reading into a
 * distance through Settings::ScannerDistance.
 */
#include "boards/frm_scanner_screens.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/config_store.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "config/ui/form_resize.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// Colours are written blue, green, red from the high byte down: 0x00FFFF has full green and red,
// hence yellow, and 0x000040 has a little red only.
constexpr uint32_t kDarkRed = 0x000040;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kLightYellow = 0xC0FFFF;
constexpr uint32_t kScrollBar = 0xC8C8C8;  // the system's scroll-bar colour

// Six entries, one for each step. Steps 2 and 4 are two adjacent literals that the language joins,
// so a comma lost between steps would silently merge them.
const char* const kInstructions[] = {
    "1.  Lay a tape measure on the Vadadevoru with the 'zero' end at the saw blade.",
    "2.  Select 'Point 1'.  Scan a point on the barcode tape, a number will appear in the "
    "'Barcode Value' Box.",
    "3.  Enter the actual distance in the 'Input Distance' box.",
    "4.  Select 'Point 2'.  Scan a point on the barcode tape, a number will appear in the "
    "'Barcode Value' Box.",
    "5.  Enter the actual distance in the 'Input Distance' box.",
    "6.  Press the 'SAVE' button."};

// One string with its own line breaks, unlike the instructions, which are joined when their screen
// is shown. The indented last line continues tip 3.
const char* const kTips =
    "1.  Scan the Barcode on the charging cradle to 'link' the Scanner to the Base.\r\n"
    "2.  Hold the Scanner parallel with the barcode tape strip for best scanning results.\r\n"
    "3.  If the scanner seems to scan ok, but nothing is on the screen, Find the USB \r\n"
    "     Section in the user manual, and scan \"Enable USB\".\r\n";

// The caption is fitted last, once its font and alignment are set.
QLabel* title(QWidget* parent, const char* caption) {
  QLabel* l = ui::addLabel(parent, "Label3", caption, {60, 60, 11835, 375}, ui::Align::Centre);
  ui::setBackColor(l, kDarkRed);
  ui::setForeColor(l, kYellow);
  ui::setFont(l, "Arial", 14.25);
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignCenter);
  ui::fitCaption(l);
  return l;
}

// Controls made with the returned box as parent are placed relative to its corner, not to the
// screen's.
QGroupBox* frameBox(QWidget* parent, const char* name, const char* caption, const ui::TwRect& r) {
  QGroupBox* f = ui::addFrame(parent, name, caption, r);
  ui::setBackColor(f, ui::vbBlack);
  ui::setForeColor(f, kYellow);
  ui::setFont(f, "Microsoft Sans Serif", 12, true);
  return f;
}

// The digit keys, the point and the backspace pass 18 for pt; the wider buttons keep the default
// size.
QPushButton* yellowButton(QWidget* parent, const QString& name, const QString& caption,
                          const ui::TwRect& r, double pt = 14.25) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, kYellow);
  ui::setForeColor(b, ui::vbBlack);
  ui::setFont(b, "Microsoft Sans Serif", pt, true);
  return b;
}

// The widget is created directly here, so its object name and geometry have to be set by hand. It
// is read-only to the operator, but setPlainText still fills it.
QPlainTextEdit* multiLine(QWidget* parent, const char* name, const ui::TwRect& r) {
  auto* t = new QPlainTextEdit(parent);
  t->setObjectName(name);
  ui::setGeometryTw(t, r);
  ui::setBackColor(t, ui::vbBlack);
  ui::setForeColor(t, ui::vbWhite);
  ui::setFont(t, "Microsoft Sans Serif", 8.25, true);
  t->setReadOnly(true);
  return t;
}

// The text a stored number is shown with. On the setup screen SAVE reads the same text back with
// vb::Val, so an untouched field makes the round trip as text.
QString shortest(double v) { return QString::fromStdString(vb::CStr(v)); }

}  // namespace

// ---- Barcode Scanner Setup ----

frmScannerSetup::frmScannerSetup(ui::MdiFrame& frame, Services& services)
    : ui::Screen(frame, screen::frmScannerSetup, {1, 1, 11910, 7770}), services_(services) {
  setCaptionText("Barcode Scanner Setup");
  ui::setBackColor(this, ui::vbBlack);
  Label3 = title(this, "Barcode Scanner Setup");
  Frame2 = frameBox(this, "Frame2", "Calibration Points For Barcode Scanner:",
                    {360, 660, 7290, 3870});
  Label1 = ui::addLabel(Frame2, "Label1", "Barcode Scan Value", {2340, 960, 2220, 720},
                        ui::Align::Centre);
  Label2 = ui::addLabel(Frame2, "Label2", "Input Distance (in inches)", {4680, 900, 2160, 720},
                        ui::Align::Centre);
  for (QLabel* l : {Label1, Label2}) {
    ui::setForeColor(l, ui::vbWhite);
    ui::setFont(l, "Microsoft Sans Serif", 12, true);
    l->setWordWrap(true);
  }
  // The three tables are indexed by point, 0 for the upper row and 1 for the lower.
  const ui::TwRect options[] = {{480, 1800, 1980, 372}, {480, 2520, 1995, 372}};
  const ui::TwRect readings[] = {{2505, 1740, 1815, 495}, {2520, 2460, 1815, 495}};
  const ui::TwRect distances[] = {{4860, 1740, 1812, 495}, {4860, 2460, 1812, 495}};
  for (int i = 0; i < 2; ++i) {
    Option1[i] = ui::addOption(Frame2, ui::arrayName("Option1", i), i == 0 ? "POINT 1" : "POINT 2",
                               options[i]);
    ui::setFont(Option1[i], "Microsoft Sans Serif", 12, true);
    lblBarCode[i] = ui::addLabel(Frame2, ui::arrayName("lblBarCode", i), "", readings[i],
                                 ui::Align::Centre);
    lblBarCode[i]->setFrameShape(QFrame::Box);
    ui::setBackColor(lblBarCode[i], ui::vbWhite);
    ui::setForeColor(lblBarCode[i], ui::vbBlack);
    ui::setFont(lblBarCode[i], "Microsoft Sans Serif", 14.25, true);
    txtDist[i] = ui::addTextBox(Frame2, ui::arrayName("txtDist", i), "", distances[i]);
    ui::setFont(txtDist[i], "Microsoft Sans Serif", 14.25, true);
    ui::setForeColor(txtDist[i], ui::vbBlack);
    // i is captured by value, so each button keeps its own point after the loop has ended.
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  Frame3 = frameBox(this, "Frame3", "Instructions:", {360, 4620, 11235, 2115});
  Text1 = multiLine(Frame3, "Text1", {240, 420, 10815, 1635});

  // The keypad works on the chosen point's distance.
  Frame1 = frameBox(this, "Frame1", "", {8040, 720, 3525, 3795});
  // Digits are laid out with 7-8-9 on top. For 7, row is 2 - 6/3 = 0 and col is 6 % 3 = 0, the top
  // left; for 5, row is 2 - 4/3 = 1 and col is 1, the middle; for 1, row is 2.
  const double cols[] = {120, 1240, 2370};
  const double rows[] = {180, 870, 1560};
  for (int d = 1; d <= 9; ++d) {
    const int row = 2 - (d - 1) / 3;
    const int col = (d - 1) % 3;
    cmdNumber[d] = yellowButton(Frame1, ui::arrayName("cmdNumber", d), QString::number(d),
                                {cols[col], rows[row], 1035, 645}, 18);
  }
  cmdNumber[0] = yellowButton(Frame1, ui::arrayName("cmdNumber", 0), "0", {1240, 2250, 1035, 645}, 18);
  cmdDecimalPoint = yellowButton(Frame1, "cmdDecimalPoint", ".", {120, 2250, 1035, 645}, 18);
  cmdBackSpace = yellowButton(Frame1, "cmdBackSpace", QString::fromUtf8("\u2190"),
                              {2370, 2250, 1035, 645}, 18);
  cmdBackSpace->setToolTip("BackSpace");
  cmdClear = yellowButton(Frame1, "cmdClear", "CLEAR", {120, 2940, 3285, 765});
  for (int d = 0; d <= 9; ++d) {
    connect(cmdNumber[d], &QPushButton::clicked, this,
            [this, d] { keypad([d](QString& t) { t += QString::number(d); }); });
  }
  connect(cmdDecimalPoint, &QPushButton::clicked, this,
          [this] { keypad([](QString& t) { t += "."; }); });
  connect(cmdBackSpace, &QPushButton::clicked, this, [this] {
    keypad([](QString& t) {
      if (!t.isEmpty()) t.chop(1);
    });
  });
  connect(cmdClear, &QPushButton::clicked, this, [this] { keypad([](QString& t) { t.clear(); }); });

  cmdCancel = yellowButton(this, "cmdCancel", "CANCEL", {2472, 6855, 2655, 795});
  cmdDONE = yellowButton(this, "cmdDONE", "SAVE", {6784, 6840, 2655, 795});
  // Leaving this way needs no undoing: Settings is untouched before SAVE, and the next Display
  // loads the stored values over whatever was entered.
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
  connect(cmdDONE, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  // This box only holds the keyboard focus. It lies within Frame2's area, and lower() puts it
  // beneath that frame, so it stays out of sight.
  txtFocus = ui::addTextBox(this, "txtFocus", "", {4200, 1200, 1935, 285});
  txtFocus->lower();

  new scanner::FormKeys(
      this, [this](char digit) { scanBuffer_ += digit; }, [this] { ProcessScanner(); });
  resizer_ = std::make_unique<clsFormResize>();
  resizer_->setFormx(this);
  // setChecked does not emit clicked, so the handler is called by hand to set the colours, the
  // enabled states and point_.
  Option1[0]->setChecked(true);
  Option1_Click(0);
}

// Defined here because the unique_ptr needs the complete clsFormResize, which the header only
// declares.
frmScannerSetup::~frmScannerSetup() = default;

// Called after each choice, key and scan, so the focus does not stay on the button just pressed or
// on a distance box.
void frmScannerSetup::focusHolder() {
  txtFocus->clear();
  txtFocus->setFocus();
}

// Reloads both points but leaves point_ alone, so the point chosen last time is still the chosen
// one.
void frmScannerSetup::Display() {
  const Settings& s = services_.settings;
  ui::setCaption(lblBarCode[0], shortest(s.ScanNum()));
  txtDist[0]->setText(shortest(s.ScanDist()));
  ui::setCaption(lblBarCode[1], shortest(s.ScanNum2()));
  txtDist[1]->setText(shortest(s.ScanDist2()));
  // Digits of an unfinished scan must not lead the next one: "12" left here and a scan of "345"
  // would read as 12345.
  scanBuffer_.clear();
  Show();
  ZOrder();
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  QStringList lines;
  for (const char* line : kInstructions) lines << line;
  Text1->setPlainText(lines.join("\r\n"));
  activateWindow();
  focusHolder();
}

// Both points are first set to the idle look and disabled, then the chosen one is lit, so exactly
// one distance box is enabled whichever was chosen before. index must be 0 or 1, as it indexes the
// control arrays.
void frmScannerSetup::Option1_Click(int index) {
  point_ = index;
  for (int i = 0; i < 2; ++i) {
    ui::setBackColor(txtDist[i], kScrollBar);
    txtDist[i]->setEnabled(false);
    lblBarCode[i]->setEnabled(false);
    ui::setForeColor(Option1[i], kYellow);
  }
  ui::setBackColor(txtDist[index], kLightYellow);
  txtDist[index]->setEnabled(true);
  lblBarCode[index]->setEnabled(true);
  ui::setForeColor(Option1[index], ui::vbRed);
  focusHolder();
}

// Applies one key's edit to a copy of the chosen distance and writes it back. Edits work at the
// end of the text: "12" becomes "12." with the point and "1" with the backspace. The text is not
// judged here but on SAVE.
void frmScannerSetup::keypad(const std::function<void(QString&)>& edit) {
  QString text = txtDist[point_]->text();
  edit(text);
  txtDist[point_]->setText(text);
  focusHolder();
}

// With point 2 chosen, a scan of "12345" replaces the caption of lblBarCode[1]. A buffer that is
// not a number leaves the earlier reading in place.
void frmScannerSetup::ProcessScanner() {
  if (vb::IsNumeric(scanBuffer_)) {
    ui::setCaption(lblBarCode[point_], QString::fromStdString(scanBuffer_));
    ui::fitCaption(lblBarCode[point_]);
  }
  scanBuffer_.clear();
  focusHolder();
}

// All four texts are checked before the first setter runs, so a refused entry changes no setting
// and the screen stays open for correction.
void frmScannerSetup::cmdDone_Click() {
  const scanner::CalibrationEntry entry{
      ui::caption(lblBarCode[0]).toStdString(), txtDist[0]->text().toStdString(),
      ui::caption(lblBarCode[1]).toStdString(), txtDist[1]->text().toStdString()};
  if (const auto message = scanner::CheckCalibration(entry)) {
    services_.ShowRedMessage(*message);
    focusHolder();
    return;
  }
  Settings& s = services_.settings;
  s.setScanNum(vb::Val(entry.reading1));
  s.setScanDist(vb::Val(entry.distance1));
  s.setScanNum2(vb::Val(entry.reading2));
  s.setScanDist2(vb::Val(entry.distance2));
  focusHolder();
  // The line depends on all four values, so it is computed after the last of them is set and
  // before the configuration is saved.
  s.ComputeScannerLine();
  SaveConfig(services_);
  Hide();
}

// ---- Barcode Scanner Test ----

frmScannerTest::frmScannerTest(ui::MdiFrame& frame, Services& services)
    : ui::Screen(frame, screen::frmScannerTest, {1, 1, 11910, 7770}), services_(services) {
  setCaptionText("BARCODE SCANNER CALIBRATION TEST");
  ui::setBackColor(this, ui::vbBlack);
  Label3 = title(this, "Barcode Scanner Test");
  // Captions are right-aligned and end at 615 + 5400 = 6015, just short of the value boxes, which
  // begin at 6135.
  auto caption = [this](const char* name, const char* text, double top) {
    QLabel* l = ui::addLabel(this, name, text, {615, top, 5400, 375}, ui::Align::Right);
    ui::setForeColor(l, kYellow);
    ui::setFont(l, "Microsoft Sans Serif", 14.25, true);
    return l;
  };
  auto value = [this](const QString& name, double top, double width) {
    QLabel* l = ui::addLabel(this, name, "", {6135, top, width, 375}, ui::Align::Centre);
    l->setFrameShape(QFrame::Box);
    ui::setBackColor(l, ui::vbWhite);
    ui::setFont(l, "Microsoft Sans Serif", 15.75, true);
    ui::setForeColor(l, ui::vbBlack);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
  };
  lblScaleFactor = caption("lblScaleFactor", "BARCODE SCANNER SLOPE", 660);
  lblScaleFactorValue[0] = value(ui::arrayName("lblScaleFactorValue", 0), 660, 3735);
  Label1 = caption("Label1", "BARCODE SCANNER INTERCEPT", 1260);
  lblScaleFactorValue[1] = value(ui::arrayName("lblScaleFactorValue", 1), 1260, 3735);
  lblScannerInput = caption("lblScannerInput", "BARCODE SCANNER VALUE", 1920);
  lblScannerInputValue = value("lblScannerInputValue", 1920, 2715);
  lblComputeDistance = caption("lblComputeDistance", "COMPUTED DISTANCE", 2580);
  lblComputedDistanceValue = value("lblComputedDistanceValue", 2580, 2715);
  Frame1 = frameBox(this, "Frame1", "Troubleshooting Tips:", {2228, 3420, 7455, 2235});
  Text2 = multiLine(Frame1, "Text2", {240, 360, 7035, 1575});
  Text2->setFrameShape(QFrame::NoFrame);
  Text2->setPlainText(kTips);
  // Holds the focus while scanning. It lies wholly within the area of cmdDone, which is created
  // after it and so is stacked above it; swapping the two would bring it into view.
  Text1 = ui::addTextBox(this, "Text1", "Text1", {10080, 6840, 1455, 285});
  cmdDone = yellowButton(this, "cmdDone", "DONE", {9900, 6480, 1815, 915});
  connect(cmdDone, &QPushButton::clicked, this, [this] { Hide(); });

  new scanner::FormKeys(
      this, [this](char digit) { scanBuffer_ += digit; }, [this] { ProcessScanner(); });
  resizer_ = std::make_unique<clsFormResize>();
  resizer_->setFormx(this);
}

frmScannerTest::~frmScannerTest() = default;

// The slope and intercept shown are those at this moment, so a newly saved line appears at the
// next Display. The reading and distance of the last scan are left standing.
void frmScannerTest::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  const Settings& s = services_.settings;
  ui::setCaption(lblScaleFactorValue[0], QString::fromStdString(scanner::LineValueText(s.ScannerSlope())));
  ui::setCaption(lblScaleFactorValue[1],
                 QString::fromStdString(scanner::LineValueText(s.ScannerIntercept())));
  for (QLabel* l : lblScaleFactorValue) ui::fitCaption(l);
  scanBuffer_.clear();
  activateWindow();
  Text1->setFocus();
  // Outside demonstration mode the line itself is not shown.
  for (QWidget* w : {static_cast<QWidget*>(lblScaleFactor), static_cast<QWidget*>(Label1),
                     static_cast<QWidget*>(lblScaleFactorValue[0]),
                     static_cast<QWidget*>(lblScaleFactorValue[1])})
    w->setVisible(s.DemoMode());
}

// The distance is computed from Settings at each scan, not from the captions. A scan that is not a
// number blanks the distance and leaves the last reading, so no distance stands beside a failed
// scan.
void frmScannerTest::ProcessScanner() {
  if (vb::IsNumeric(scanBuffer_)) {
    ui::setCaption(lblScannerInputValue, QString::fromStdString(scanBuffer_));
    const double distance = services_.settings.ScannerDistance(vb::Val(scanBuffer_));
    ui::setCaption(lblComputedDistanceValue, QString::fromStdString(scanner::DistanceText(distance)));
  } else {
    ui::setCaption(lblComputedDistanceValue, "");
  }
  for (QLabel* l : {lblScannerInputValue, lblComputedDistanceValue}) ui::fitCaption(l);
  scanBuffer_.clear();
  Text1->clear();
}

}  // namespace tsst

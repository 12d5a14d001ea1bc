/*
 * Builds and runs the screen on which an operator puts together a bar program, draws it to scale
 * and sends it to the pusher. The text boxes hold the program itself: edits go into them, and
 * RedrawCuts reads them back, has DrawBar work out the layout and shows rows, strip and errors
 * from its answer. Edits have to end in RedrawCuts, because barHasErrors_ and the remaining length
 * that adding, saving and LOAD depend on are set there. cutCount_ says how many rows are in use,
 * and labels_ runs beside the cut boxes by the same index. LOAD hands the cuts on and starts the
 * run; APPartCut then counts the pieces by row.
 */
#include "pusher/frm_auto_pusher.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <exception>

#include "config/screen_names.h"
#include "cutlist_run/run_rules.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/twips.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr uint32_t kGrey = 0x808080;  // red, green and blue 128 each
constexpr uint32_t kWhite = 0xFFFFFF;
// The bytes run blue, green, red from the high end, so pure red is 0x0000FF.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00C000;
constexpr uint32_t kLightGreen = 0xC0FFC0;
constexpr uint32_t kYellow = 0x80FFFF;
constexpr uint32_t kBack = 0x404040;

// The drawing area's designed size; the strip's designed place inside it and the drawing
// area's height beyond the strip's; the rows' pitch and the cut lines' length (twips). The
// resizer scales the area, and the strip and the unusable end's caption with it.
constexpr double kAreaWidth = 6600;
constexpr double kAreaHeight = 10460;
constexpr double kStripLeft = 2400;
constexpr double kStripTop = 60;
constexpr double kStripWidth = 1800;
constexpr double kStripMargin = 300;
constexpr double kRowPitch = 360;
constexpr double kCutLineLength = 1500;
constexpr int kColumnRows = 20;

// Both helpers go through UTF-8, so text passes between the boxes and the std::string rules
// without loss.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

}  // namespace

// The bar strip: the bar's picture, the trim and unusable end in red and a black line at the
// end of every piece, drawn to scale from the leading end at the top.
class BarStripView : public QWidget {
 public:
  explicit BarStripView(QWidget* parent) : QWidget(parent) { setObjectName("Picture1"); }
  QImage picture;
  // Points at the screen's own drawing_, which must outlive it. Null until the first RedrawCuts;
  // until then only the bar's picture is painted.
  const BarDrawing* drawing = nullptr;
  // The overall length in the same units as the drawing's positions, the divisor of the scale.
  double length = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (picture.isNull())
      p.fillRect(rect(), ui::vbColor(0xC0C0C0));
    else
      p.drawImage(rect(), picture);
    // Without a drawn result the bare picture stands. The length test also keeps the scale below
    // from dividing by zero.
    if (!drawing || drawing->outcome != BarDrawing::Outcome::Drawn || length <= 0) return;
    const double h = height();
    // Turns a distance from the leading end into pixels: on a bar 240 long and a strip 600 pixels
    // high, a cut at 60 lands at 150.
    const auto y = [&](double at) { return at / length * h; };
    const QColor red = ui::vbColor(kRed);
    if (drawing->trimEnd > 0) p.fillRect(QRectF(0, 0, width(), y(drawing->trimEnd)), red);
    p.setPen(QPen(Qt::black, 1));
    const double lineEnd = width() * kCutLineLength / kStripWidth;
    for (const BarDrawing::Row& r : drawing->rows)
      p.drawLine(QPointF(0, y(r.cut)), QPointF(lineEnd, y(r.cut)));
    p.fillRect(QRectF(0, y(drawing->unusableStart), width(), h - y(drawing->unusableStart)), red);
  }
};

// The drawing area: the rows, the strip and a red leader line from each shown row to the
// middle of its piece.
class BarAreaView : public QWidget {
 public:
  explicit BarAreaView(QWidget* parent) : QWidget(parent) { setObjectName("Picture2"); }
  // Refilled by RedrawCuts in this widget's own coordinates. Child widgets paint over their
  // parent, so the rows and the strip cover a line where they overlap.
  std::vector<QLineF> leaders;  // pixels

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ui::vbColor(kBack));
    p.setPen(QPen(ui::vbColor(kRed), 1));
    for (const QLineF& l : leaders) p.drawLine(l);
  }
};

// Creates the controls at their designed twip places, connects buttons and timers, and attaches
// the resizer last. Rows, toast, lamps and error banner start hidden and Save starts disabled.
// Settings, the bar's picture and the part counter are not read here but in Display.
frmAutoPusher::frmAutoPusher(ui::MdiFrame& frame, Services& services, Runs& runs, Calls calls)
    : ui::Screen(frame, screen::frmAutoPusher, {1, 1, 14960, 10820}),
      services_(services),
      runs_(runs),
      calls_(std::move(calls)) {
  setCaptionText("Auto Pusher");
  ui::setBackColor(this, kBack);
  auto label = [](QWidget* parent, const char* name, const QString& caption,
                  const ui::TwRect& r) {
    QLabel* l = ui::addLabel(parent, name, caption, r);
    ui::setForeColor(l, kWhite);
    ui::setFont(l, "Arial", 12, true);
    return l;
  };
  // Each box reports to this screen's event filter, which is how activeField_ follows the operator
  // and the keypad knows where to type.
  auto box = [this](QWidget* parent, const QString& name, const ui::TwRect& r) {
    QLineEdit* t = ui::addTextBox(parent, name, "", r);
    ui::setFont(t, "Arial", 12, true);
    t->installEventFilter(this);
    return t;
  };
  auto button = [](QWidget* parent, const QString& name, const QString& caption,
                   const ui::TwRect& r, double size = 12) {
    QPushButton* b = ui::addButton(parent, name, caption, r);
    ui::setFont(b, "Arial", size, true);
    return b;
  };

  // The program's name and its three lengths.
  label(this, "Label1", "File Name:", {120, 60, 4200, 300});
  lblFileName = label(this, "lblFileName", "", {120, 360, 4200, 660});
  lblFileName->setWordWrap(true);
  ui::setFont(lblFileName, "Arial", 9, true);
  label(this, "Label2", "OAL:", {120, 1140, 1500, 420});
  txtOAL = box(this, "txtOAL", {1680, 1080, 2520, 480});
  label(this, "Label3", "Load Pos:", {120, 1680, 1500, 420});
  txtLoadPos = box(this, "txtLoadPos", {1680, 1620, 2520, 480});
  label(this, "Label4", "Lead Trim:", {120, 2220, 1500, 420});
  txtTrim = box(this, "txtTrim", {1680, 2160, 2520, 480});

  // Adding cuts.
  Frame1 = ui::addFrame(this, "Frame1", "Add New Cut:", {120, 2760, 4080, 1380});
  ui::setForeColor(Frame1, kWhite);
  // Each caption reaches to its box: the room "Quantity:" needs whole.
  label(Frame1, "Label5", "Length:", {120, 360, 1320, 420});
  txtAddCut = box(Frame1, "txtAddCut", {1440, 300, 2520, 480});
  label(Frame1, "Label6", "Quantity:", {120, 840, 1320, 420});
  txtQty = box(Frame1, "txtQty", {1440, 780, 2520, 480});
  txtQty->setText("1");

  // The keypad.
  const int order[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
  for (int k = 0; k < 9; ++k) {
    // k counts the places from left to right and downwards, order gives the digit there. Place 4
    // is the digit 5 in the middle: left 120 + 1380 = 1500, top 4260 + 720 = 4980.
    const int n = order[k];
    cmdNumber[static_cast<size_t>(n)] =
        button(this, ui::arrayName("cmdNumber", n), QString::number(n),
               {120.0 + (k % 3) * 1380, 4260.0 + (k / 3) * 720, 1320, 660}, 14);
  }
  cmdNumber[0] = button(this, ui::arrayName("cmdNumber", 0), "0", {120, 6420, 1320, 660}, 14);
  cmdDecimal = button(this, "cmdDecimal", ".", {1500, 6420, 1320, 660}, 14);
  cmdBackSpace = button(this, "cmdBackSpace", "BackSpace", {2880, 6420, 1320, 660}, 10);
  cmdEnter = button(this, "cmdEnter", "Enter", {120, 7140, 4080, 660}, 14);
  for (int n = 0; n < 10; ++n) {
    connect(cmdNumber[static_cast<size_t>(n)], &QPushButton::clicked, this,
            [this, n] { keypad(QString::number(n)); });
  }
  connect(cmdDecimal, &QPushButton::clicked, this, [this] { keypad("."); });
  connect(cmdBackSpace, &QPushButton::clicked, this, [this] { keypad("\b"); });
  connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });

  // Kerf, what remains, the stack and the options.
  label(this, "Label8", "Saw Kerf:", {120, 7920, 1980, 360});
  lblSawKerf = label(this, "lblSawKerf", "", {2160, 7920, 2040, 360});
  label(this, "Label9", "Remaining:", {120, 8340, 1980, 360});
  lblRemaining = label(this, "lblRemaining", "", {2160, 8340, 2040, 360});
  cmdStackMinus = button(this, "cmdStackMinus", "-", {120, 8820, 720, 600}, 16);
  lblStacked = label(this, "lblStacked", "1", {900, 8820, 900, 600});
  lblStacked->setAlignment(Qt::AlignCenter);
  ui::setFont(lblStacked, "Arial", 16, true);
  label(this, "Label7", "Stacked", {1860, 8940, 1500, 420});
  cmdStackPlus = button(this, "cmdStackPlus", "+", {3480, 8820, 720, 600}, 16);
  connect(cmdStackPlus, &QPushButton::clicked, this, [this] {
    // The caption itself stores the stack count: it is read back as a number, raised and written
    // again.
    ui::setCaption(lblStacked, q(vb::CStr(LeadingNumber(s(lblStacked->text())) + 1)));
  });
  connect(cmdStackMinus, &QPushButton::clicked, this, [this] {
    const double n = LeadingNumber(s(lblStacked->text()));
    // Never goes below one bar: 3 becomes 2, and 1 stays 1.
    ui::setCaption(lblStacked, n > 1 ? q(vb::CStr(n - 1)) : QString("1"));
  });
  chkPrint = ui::addCheck(this, "chkPrint", "Print Labels", {120, 9540, 2040, 420});
  chkAuto = ui::addCheck(this, "chkAuto", "Auto Load", {2220, 9540, 1980, 420});
  chkReload = ui::addCheck(this, "chkReload", "", {120, 10020, 420, 420});
  for (QCheckBox* c : {chkPrint, chkAuto}) {
    ui::setForeColor(c, kGrey);
    ui::setFont(c, "Arial", 11, true);
    // Only the operator's tick counts as a change; OPEN's does not.
    connect(c, &QCheckBox::clicked, this, [this] { MarkBarUnsaved(); });
  }

  // The drawing area: the rows either side of the bar strip.
  Picture2 = new BarAreaView(this);
  ui::setGeometryTw(Picture2, {4380, 60, kAreaWidth, kAreaHeight});
  Picture1 = new BarStripView(Picture2);
  for (int i = 0; i < kCutRows; ++i) {
    // Rows 0 to 19 stand left of the strip, 20 to 39 right of it, and from 40 on left again at the
    // heights of the first ones. Row 25 is on the right with its top at 60 + 5 * 360 = 1860.
    const bool left = i < kColumnRows || i >= 2 * kColumnRows;
    const double top = kStripTop + (i % kColumnRows) * kRowPitch;
    cmdLbl[static_cast<size_t>(i)] =
        button(Picture2, ui::arrayName("cmdLbl", i), "Set Label",
               {left ? 60.0 : 5460.0, top, 1080, 330}, 8);
    txtCut[static_cast<size_t>(i)] =
        box(Picture2, ui::arrayName("txtCut", i), {left ? 1200.0 : 4260.0, top, 1080, 330});
    ui::setFont(txtCut[static_cast<size_t>(i)], "Arial", 9, true);
    connect(cmdLbl[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
      // The event filter watches the text boxes only, so the row of a pressed button has to be
      // noted here, before the designer comes up.
      activeField_ = static_cast<int16_t>(i);
      calls_.shell->DisplayScreen(screen::frmLabelDesigner);
    });
  }
  lblPicTrim = ui::addLabel(Picture2, "lblPicTrim", "Trim", {2400, kStripTop, 1800, 300},
                            ui::Align::Centre);
  ui::setForeColor(lblPicTrim, kWhite);
  lblPicUnusable = ui::addLabel(Picture2, "lblPicUnusable", "", {2340, 0, 1920, 300},
                                ui::Align::Centre);
  ui::setForeColor(lblPicUnusable, kWhite);
  ui::setFont(lblPicUnusable, "Arial", 7, true);
  lblPicTrim->hide();
  lblPicUnusable->hide();
  // A child of the drawing area, so it lies over the rows; ShowToast raises it above them each
  // time it brings it up.
  frameToast = new QFrame(Picture2);
  frameToast->setObjectName("frameToast");
  frameToast->setFrameShape(QFrame::Box);
  ui::setBackColor(frameToast, kYellow);
  frameToast->setAutoFillBackground(true);
  ui::setGeometryTw(frameToast, {300, 3600, 6000, 1500});
  lblToast = ui::addLabel(frameToast, "lblToast", "", {60, 60, 5880, 1380}, ui::Align::Centre);
  lblToast->setWordWrap(true);
  ui::setFont(lblToast, "Arial", 14, true);
  frameToast->hide();

  // The program's buttons, LOAD and the part counter.
  cmdCreateNew = button(this, "cmdCreateNew", "Create New Bar", {11160, 120, 3600, 600});
  cmdOpen = button(this, "cmdOpen", "Open Existing Bar", {11160, 780, 3600, 600});
  cmdSave = button(this, "cmdSave", "Save Current Bar", {11160, 1440, 3600, 600});
  cmdDelete = button(this, "cmdDelete", "Delete Selected Cut", {11160, 2100, 3600, 600});
  cmdGo = button(this, "cmdGo", "LOAD", {11160, 2880, 3000, 900}, 20);
  ui::setBackColor(cmdGo, kLightGreen);
  shpLoad = ui::addShape(this, "shpLoad", {14340, 2940, 360, 360}, kGreen);
  shpGo = ui::addShape(this, "shpGo", {14340, 3360, 360, 360}, kYellow);
  shpLoad->hide();
  shpGo->hide();
  cmdPushout = button(this, "cmdPushout", "Move to Low Limit", {11160, 3960, 3600, 600});
  cmdExit = button(this, "cmdExit", "Main Screen", {11160, 4620, 3600, 600});
  lblBoardErrors = ui::addLabel(this, "lblBoardErrors", "BAR ERROR", {11160, 5340, 3600, 480},
                                ui::Align::Centre);
  ui::setBackColor(lblBoardErrors, kRed);
  ui::setForeColor(lblBoardErrors, kWhite);
  ui::setFont(lblBoardErrors, "Arial", 14, true);
  lblBoardErrors->setAutoFillBackground(true);
  lblBoardErrors->hide();
  Frame2 = ui::addFrame(this, "Frame2", "Part Counter:", {11160, 5940, 3600, 4560});
  ui::setForeColor(Frame2, kWhite);
  List1 = new QListWidget(Frame2);
  List1->setObjectName("List1");
  ui::setGeometryTw(List1, {120, 300, 3360, 3540});
  // The part counter as published, like every other screen that shows it.
  connect(&historyLines_, &ObservableBase::changed, this, [this] {
    List1->clear();
    for (const std::string& l : historyLines_.get()) List1->addItem(q(l));
  });
  cmdClear = button(Frame2, "cmdClear", "Zero ", {120, 3960, 1200, 480}, 10);
  cmdSave->setEnabled(false);

  connect(cmdCreateNew, &QPushButton::clicked, this, [this] { cmdCreateNew_Click(); });
  connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  connect(cmdPushout, &QPushButton::clicked, this, [this] { calls_.drive->MoveToLowLimit(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] {
    if (calls_.cancelAllRuns) calls_.cancelAllRuns();
    // The program may end while the runs are being stopped; no other screen is to be brought up
    // then.
    if (programEnding()) return;
    Hide();
    calls_.shell->DisplayScreen(screen::frmMain);
  });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });

  addTimer("Timer1", Timer1);
  addTimer("tmrBoardErrors", tmrBoardErrors);
  addTimer("tmrAutoRun", tmrAutoRun);
  Timer1.setOnTick([this] { Timer1_Timer(); });
  tmrBoardErrors.setOnTick([this] { tmrBoardErrors_Timer(); });
  tmrAutoRun.setOnTick([this] {
    // Switched off before the press, so one start of the timer gives one LOAD and no repeats, even
    // if LOAD takes long.
    tmrAutoRun.setEnabled(false);
    cmdGo_Click();
  });
  // The resizer first, so that the bar is drawn in the scaled drawing area.
  cFormResize.setFormx(this);
  connect(this, &ui::Screen::resized, this, [this] { RedrawCuts(); });
  // RedrawCuts later shows just the rows below cutCount_.
  for (QLineEdit* t : txtCut) t->hide();
  for (QPushButton* b : cmdLbl) b->hide();
}

// The ticks call into this object, so the timers stop before its members are destroyed.
frmAutoPusher::~frmAutoPusher() {
  Timer1.setEnabled(false);
  tmrBoardErrors.setEnabled(false);
  tmrAutoRun.setEnabled(false);
}

// ---- Values ----

bool frmAutoPusher::metricUnits() const { return services_.settings.MetricUnits() == "1"; }

// The setting is in inches and the screen works in display units: at 25.4 units per inch a kerf of
// 0.125 becomes 3.175.
double frmAutoPusher::kerf() const {
  return services_.settings.SawKerf(0) * services_.settings.UnitsPerInch();
}

std::string frmAutoPusher::FileName() const { return s(lblFileName->text()); }

// Gives the text as it stands in the box, not a number, so that a saved program keeps the digits
// the operator typed. A row outside the table gives an empty text.
std::string frmAutoPusher::CutLength(int row) const {
  if (row < 0 || row >= kCutRows) return {};
  return s(txtCut[static_cast<size_t>(row)]->text());
}

PusherCutLabels frmAutoPusher::CutLabels(int row) const {
  if (row < 0 || row >= kLabelRows) return {};
  return labels_[static_cast<size_t>(row)];
}

// Rows outside the table are ignored. Storing labels does not by itself mark the bar as changed;
// MarkBarUnsaved is a separate step.
void frmAutoPusher::SetCutLabels(int row, const PusherCutLabels& labels) {
  if (row >= 0 && row < kLabelRows) labels_[static_cast<size_t>(row)] = labels;
}

// The Save button's enabled state is the record of unsaved changes: askToSaveFirst reads it, and a
// finished save, Create New and Open clear it.
void frmAutoPusher::MarkBarUnsaved() { cmdSave->setEnabled(true); }

int16_t frmAutoPusher::GetStackedQty() const {
  return static_cast<int16_t>(vb::Round(LeadingNumber(s(lblStacked->text()))));
}

double frmAutoPusher::LoadPos() const { return LeadingNumber(s(txtLoadPos->text())); }
double frmAutoPusher::GetTrim() const { return LeadingNumber(s(txtTrim->text())); }
// How far the load position lies beyond the overall length: 250 against 240 gives 10. It is
// negative when the load position is the smaller.
double frmAutoPusher::GetLoadOffset() const {
  return LeadingNumber(s(txtLoadPos->text())) - LeadingNumber(s(txtOAL->text()));
}

// A snapshot for saving. Rows from cutCount_ on are left out even if their boxes still hold text
// from an earlier program.
BarProgram frmAutoPusher::Program() const {
  BarProgram p;
  p.overallLength = s(txtOAL->text());
  p.loadPosition = s(txtLoadPos->text());
  p.leadTrim = s(txtTrim->text());
  p.printLabels = chkPrint->isChecked();
  p.autoLoad = chkAuto->isChecked();
  p.reload = chkReload->isChecked();
  for (int i = 0; i < cutCount_; ++i)
    p.cuts.push_back({CutLength(i), labels_[static_cast<size_t>(i)]});
  return p;
}

// isHidden tells whether the toast itself was hidden, not whether it can be seen, so a toast still
// counts while the whole screen is out of sight.
std::string frmAutoPusher::ToastText() const {
  return frameToast->isHidden() ? std::string() : s(lblToast->text());
}

// ---- Display and the fields ----

void frmAutoPusher::Display() {
  // Each step stands alone, so a missing picture, say, does not keep the part counter from
  // loading. A return inside a step ends that step only, which is why the check for the program's
  // end stands between steps.
  const auto step = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception&) {
      // A step that fails is skipped; the next one runs.
    }
  };
  step([this] {
    if (calls_.cancelAllRuns) calls_.cancelAllRuns();
  });
  // The program ended while the runs stopped (a question stood): nothing more for it.
  if (programEnding()) return;
  step([this] {
    Show();
    ZOrder();
    // Lets waiting events run before the screen is placed. Their handlers may end the program, so
    // the step that loads the history asks about that again.
    host().pumpEvents();
    placeInFrame(frame().PlacedWidth(), frame().PlacedHeight());
  });
  step([this] {
    const double k = kerf();
    ui::setCaption(lblSawKerf, q(metricUnits() ? vb::Format(k, "###0.00") + "mm"
                                               : vb::Format(k, "###0.000") + "\""));
  });
  // Loaded once and kept. A picture that failed to load stays null, so the next Display tries
  // again, and meanwhile the strip is painted plain grey.
  step([this] {
    if (Picture1->picture.isNull())
      Picture1->picture.load(
          q(fs::mapPathOrInvalid(services_.settings.AutoPusherBitmap()).string()));
  });
  step([this] {
    // The keypad begins on the overall length, without which no bar can be drawn.
    activeField_ = kOverallLengthField;
    // The program ended while the screen came up: no history file is made for it.
    if (!programEnding()) LoadHistory();
    RedrawCuts();
  });
  step([this] {
    // Without a usable printer the caption only turns grey; the box stays enabled and its tick
    // remains part of the program.
    const bool printer = calls_.printing->CurrentPrinterState() != 0 &&
                         calls_.printing->LabelPrintingEnabled();
    ui::setForeColor(chkPrint, printer ? kWhite : kGrey);
    chkPrint->show();
  });
}

void frmAutoPusher::FocusAddCut() { focusAddCut(); }

// activeField_ is set directly because setFocus sends no focus event when the box already has the
// focus or the window is not active.
void frmAutoPusher::focusAddCut() {
  activeField_ = kAddCutField;
  txtAddCut->setFocus();
}

// Numbers below kCutRows are cut rows, and the named constants stand for the single boxes. Any
// other number gives null, which callers must check unless they have already limited the number.
QLineEdit* frmAutoPusher::fieldBox(int field) const {
  if (field >= 0 && field < kCutRows) return txtCut[static_cast<size_t>(field)];
  switch (field) {
    case kAddCutField: return txtAddCut;
    case kLoadPositionField: return txtLoadPos;
    case kOverallLengthField: return txtOAL;
    case kQuantityField: return txtQty;
    case kLeadTrimField: return txtTrim;
    default: return nullptr;
  }
}

// A mouse press counts as well as the focus: a click into a box that already has the focus brings
// no FocusIn, yet it must win back activeField_ after, for instance, a Set Label press. The event
// is only observed and goes on to the base class.
bool frmAutoPusher::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) {
    for (int f : {int(kAddCutField), int(kLoadPositionField), int(kOverallLengthField),
                  int(kQuantityField), int(kLeadTrimField)}) {
      if (watched == fieldBox(f)) activeField_ = static_cast<int16_t>(f);
    }
    for (int i = 0; i < kCutRows; ++i)
      if (watched == txtCut[static_cast<size_t>(i)]) activeField_ = static_cast<int16_t>(i);
  }
  return ui::Screen::eventFilter(watched, e);
}

// Keys act at the end of the active field's text, wherever the cursor stood: on 12, the key 5
// gives 125 and BackSpace gives 1. A digit is turned away when the box is disabled or is a cut row
// not in use.
void frmAutoPusher::keypad(const QString& key) {
  QLineEdit* box = fieldBox(activeField_);
  if (!box) return;
  const bool digit = key.size() == 1 && key[0].isDigit();
  if (digit && (!box->isEnabled() || (activeField_ < kCutRows && box->isHidden()))) return;
  // Giving the box the focus can run the event filter, which writes activeField_. The field is
  // kept and put back so that the next key and Enter act on the one typed into.
  const int16_t field = activeField_;
  box->setFocus();
  activeField_ = field;
  QString text = box->text();
  if (key == "\b") {
    text.chop(1);
  } else {
    text += key;
  }
  box->setText(text);
  box->setCursorPosition(static_cast<int>(text.size()));
}

// ---- Enter, CREATE NEW, DELETE ----

void frmAutoPusher::cmdEnter_Click() {
  // What Enter does depends on the active field. In the add or quantity box it appends cuts; in a
  // cut row, the load position or the overall length it checks the text first. A refusal shows a
  // toast and leaves the text and the active field for correction. Otherwise the bar is marked
  // unsaved and redrawn, and typing goes on in the add box.
  const double L = LeadingNumber(s(txtOAL->text()));
  const int field = activeField_;
  if (field == kAddCutField || field == kQuantityField) {
    if (!addCuts()) return;
  } else if (field <= 99 || field == kLoadPositionField || field == kOverallLengthField) {
    const std::string text = field <= 99 ? CutLength(field) : s(fieldBox(field)->text());
    if (auto refused = EnterFieldCheck(field, text, L)) {
      ShowToast(*refused);
      return;
    }
    // A load position that is not positive is derived from the length: 240 with an offset of 10
    // inches at one unit per inch gives 250.000. One already entered is kept.
    if (field == kOverallLengthField && !(LeadingNumber(s(txtLoadPos->text())) > 0)) {
      const double load = L + services_.settings.LoadPositionOffsetInches() *
                                  services_.settings.UnitsPerInch();
      txtLoadPos->setText(q(vb::Format(load, metricUnits() ? "###0.00" : "###0.000")));
    }
  }
  MarkBarUnsaved();
  RedrawCuts();
  focusAddCut();
}

// Appends the asked number of equal cuts. False means nothing was added and Enter stops there.
// True also covers stock running out part way: the cuts that fitted stay in the program.
bool frmAutoPusher::addCuts() {
  // The caption may date from before the latest edit, so a value that leaves no room is worked out
  // afresh before it is believed.
  if (LeadingNumber(s(lblRemaining->text())) <= 0) {
    RedrawCuts();
    if (barHasErrors_) return false;
  }
  const std::string length = s(txtAddCut->text());
  if (auto refused = AddCutsCheck(length, s(txtQty->text()), s(txtOAL->text()), cutCount_)) {
    ShowToast(*refused);
    return false;
  }
  const double len = LeadingNumber(length);
  const double times = vb::Round(LeadingNumber(s(txtQty->text())));
  for (int n = 0; n < times; ++n) {
    // Each piece needs its own length and one kerf: 10 with a kerf of 0.125 needs 10.125
    // remaining. RedrawCuts rewrites the caption after every piece, so each pass tests against
    // what the earlier ones left.
    if (LeadingNumber(s(lblRemaining->text())) >= len + kerf()) {
      txtCut[static_cast<size_t>(cutCount_)]->setText(q(length));
      // A new row starts with no labels, whatever an earlier program left in it.
      labels_[static_cast<size_t>(cutCount_)] = PusherCutLabels{};
      // The count goes up after the row is filled and before the redraw, since RedrawCuts takes in
      // only rows below cutCount_.
      ++cutCount_;
      RedrawCuts();
      if (barHasErrors_) break;
    } else {
      ShowToast("Not enough stock left to add this part.");
      break;
    }
  }
  txtQty->setText("1");
  txtAddCut->clear();
  focusAddCut();
  return true;
}

// Create New and Open call this before they touch a field and go on only when it returns true.
// With nothing unsaved it asks nothing; No goes on without saving, and Cancel keeps the program
// and returns to the add box.
bool frmAutoPusher::askToSaveFirst() {
  if (!cmdSave->isEnabled()) return true;
  const MsgResult r = MsgBox("Current Program is not Saved.  Would you like to Save it?",
                             MsgButtons::YesNoCancel, std::string("Save?"));
  // A stop closing the save dialog Yes opened is no answer of the operator's either: the program
  // stays as it was, unsaved, and the next press asks again.
  if (r == MsgResult::Cancel || (r == MsgResult::Yes && save() == Saved::BrokenOff)) {
    RedrawCuts();
    focusAddCut();
    return false;
  }
  return true;
}

void frmAutoPusher::cmdCreateNew_Click() {
  if (!askToSaveFirst()) return;
  // An emptied bar has nothing to save, so the next Create New or Open asks no question.
  cmdSave->setEnabled(false);
  for (QLineEdit* t : {txtOAL, txtLoadPos, txtTrim}) t->clear();
  // Cleared by hand because RedrawCuts returns before it writes this caption when the bar has no
  // length.
  ui::setCaption(lblRemaining, "");
  ui::setCaption(lblFileName, "");
  cutCount_ = 0;
  for (int i = 0; i <= 40; ++i) txtCut[static_cast<size_t>(i)]->clear();
  RedrawCuts();
  activeField_ = kOverallLengthField;
  txtOAL->setFocus();
  // Set again after the focus change, which may have run the event filter.
  activeField_ = kOverallLengthField;
}

// Deletes the cut row that was active last. When another field is active, or the row is beyond the
// cuts in use, nothing happens.
void frmAutoPusher::cmdDelete_Click() {
  if (activeField_ > 99 || activeField_ < 0 || cutCount_ == 0) return;
  const int row = activeField_;
  if (row >= cutCount_) return;
  // The later rows move up by one, text and labels together because they share the index. Deleting
  // row 1 of four moves rows 2 and 3 to 1 and 2, and row 3 is then cleared.
  for (int i = row; i < cutCount_ - 1; ++i) {
    txtCut[static_cast<size_t>(i)]->setText(txtCut[static_cast<size_t>(i + 1)]->text());
    labels_[static_cast<size_t>(i)] = labels_[static_cast<size_t>(i + 1)];
  }
  --cutCount_;
  txtCut[static_cast<size_t>(cutCount_)]->clear();
  labels_[static_cast<size_t>(cutCount_)] = PusherCutLabels{};
  MarkBarUnsaved();
  RedrawCuts();
  focusAddCut();
}

// ---- LOAD and the auto load ----

void frmAutoPusher::cmdGo_Click() {
  // All checks come before the first call that changes anything outside this screen. The run then
  // gets its source, parts and flags and the board, and the load-out press comes last, when all of
  // that is in place. An exception on the way is shown as a red message; the steps already done
  // are not undone.
  try {
    if (barHasErrors_) {
      ShowToast("The bar has errors.  Please fix.");
      return;
    }
    // A hidden first row means the last redraw showed no cuts, as happens without an overall
    // length; LOAD then does nothing.
    if (cutCount_ == 0 || txtCut[0]->isHidden()) return;
    const double L = LeadingNumber(s(txtOAL->text()));
    if (auto refused = LoadCheck(L, LoadPos())) {
      ShowToast(*refused);
      return;
    }
    runs_.setRunSource(RunSource::AutoPusher);
    for (int i = 0; i < cutCount_; ++i) {
      const PusherCutLabels& l = labels_[static_cast<size_t>(i)];
      calls_.defecting->AddBarPart(i, LeadingNumber(CutLength(i)), l[0], l[1], l[2], l[3]);
    }
    // Taken over at LOAD, so a later tick in the box does not alter printLabels_ before the next
    // one.
    printLabels_ = chkPrint->isChecked();
    calls_.cutListRun->SetAutoRunActive(true);
    calls_.cutListRun->SetOwnsRedButton(true);
    calls_.defecting->RunPusherBoard(L);
    calls_.pusher->PressLoadOut();
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
  } catch (const std::exception& e) {
    // Other exceptions are wrapped as error number 5 so that both kinds are reported in the same
    // form.
    services_.ShowRedMessage(vb::Error(5, e.what()).report());
  }
}

// Only starts the timer; its tick presses LOAD once the caller has returned to the event loop,
// with the same checks as a press by hand.
void frmAutoPusher::CheckifAutoRun() {
  if (chkAuto->isChecked()) tmrAutoRun.setEnabled(true);
}

// ---- The drawing ----

void frmAutoPusher::RedrawCuts() {
  // Starts from a clean state: no errors, no leader lines, all rows hidden. The early returns
  // below rely on this, as they leave with no rows shown. Callers must read barHasErrors_ only
  // after this method has run.
  barHasErrors_ = false;
  lblBoardErrors->hide();
  // The drawing area as the resizer scaled it: the strip keeps its designed share of it.
  const ui::TwRect area = ui::geometryTw(Picture2);
  // The present size against the designed one: an area 3300 twips wide gives 0.5, which puts the
  // strip's left edge at 1200 instead of 2400.
  const double sx = area.width / kAreaWidth;
  const double sy = area.height / kAreaHeight;
  const double stripTop = kStripTop * sy;
  // At the designed size 10460 - 300 = 10160 twips. An area lower than the margin would give a
  // negative height, so the strip gets zero then.
  const double stripH = area.height - kStripMargin * sy;
  ui::setGeometryTw(Picture1,
                    {kStripLeft * sx, stripTop, kStripWidth * sx, stripH > 0 ? stripH : 0});
  Picture2->leaders.clear();
  for (int i = 0; i <= 40; ++i) {
    txtCut[static_cast<size_t>(i)]->hide();
    cmdLbl[static_cast<size_t>(i)]->hide();
  }
  BarGeometry g;
  g.overallLength = LeadingNumber(s(txtOAL->text()));
  g.leadTrim = GetTrim();
  g.kerf = kerf();
  const Settings& st = services_.settings;
  // The boxes hold display units, so these settings in inches are converted before DrawBar
  // compares them with the bar.
  g.stroke = st.DriveStroke(0) * st.UnitsPerInch();
  g.lowLimit = st.LowLimit(0) * st.UnitsPerInch();
  g.clampOffset = st.InBoardClampPosition();
  g.ioOption = st.IOOption();
  g.metric = metricUnits();
  for (int i = 0; i < cutCount_; ++i) g.cuts.push_back(LeadingNumber(CutLength(i)));
  // Kept in a member because the strip holds only a pointer to it and paints later, after this
  // method has returned.
  drawing_ = DrawBar(g);
  Picture1->drawing = &drawing_;
  Picture1->length = g.overallLength;
  Picture1->update();
  Picture2->update();
  if (drawing_.outcome == BarDrawing::Outcome::NoLength) return;
  // A bar beyond the stroke is not drawn at all. The error flag still blocks LOAD and saving until
  // a redraw finds the bar in order.
  if (drawing_.outcome == BarDrawing::Outcome::OverStroke) {
    ShowToast(drawing_.toast);
    barHasErrors_ = true;
    return;
  }
  const double L = g.overallLength;
  const double t = ui::twipsPerPixel();
  const ui::TwRect strip = ui::geometryTw(Picture1);
  lblPicTrim->setVisible(drawing_.trimEnd > 0);
  for (int i = 0; i < cutCount_ && i < kCutRows; ++i) {
    QLineEdit* b = txtCut[static_cast<size_t>(i)];
    b->show();
    cmdLbl[static_cast<size_t>(i)]->show();
    const ui::TwRect r = ui::geometryTw(b);
    const double y = drawing_.rows[static_cast<size_t>(i)].leader / L * stripH;
    const bool left = i < kColumnRows;
    // Leaders are painted in pixels, so twips are divided here: at 15 twips per pixel, 2400
    // becomes 160. A line from the left column runs from the box's right edge to the strip's left
    // edge; on the right it is the mirror image.
    const QPointF from(((left ? r.left + r.width : r.left)) / t, (r.top + r.height / 2) / t);
    const QPointF to((left ? strip.left : strip.left + strip.width) / t, y / t);
    Picture2->leaders.emplace_back(from, to);
  }
  ui::setCaption(lblPicUnusable, q(drawing_.unusableCaption));
  // The caption begins where the unusable end begins: at the designed size, 180 on a bar of 240
  // gives 60 + 0.75 * 10160 = 7680 twips.
  ui::setGeometryTw(lblPicUnusable, {2340 * sx, stripTop + drawing_.unusableStart / L * stripH,
                                     1920 * sx, 300 * sy});
  // One line across the strip: the scaled type may need a little less to keep it so.
  ui::fitCaption(lblPicUnusable);
  lblPicUnusable->show();
  lblPicUnusable->raise();
  // More than a display: addCuts reads the room left for further pieces from this caption.
  ui::setCaption(lblRemaining, q(drawing_.remaining));
  // Here the rows stay on the screen so that the operator can correct them, and the timer makes
  // the banner flash.
  if (drawing_.errors) {
    ShowToast(drawing_.toast);
    barHasErrors_ = true;
    lblBoardErrors->show();
    tmrBoardErrors.setEnabled(true);
  }
}

// Flips the banner at each tick while errors stand. A redraw that clears them need not stop the
// timer: the next tick does so and leaves the banner hidden.
void frmAutoPusher::tmrBoardErrors_Timer() {
  if (barHasErrors_) {
    lblBoardErrors->setVisible(lblBoardErrors->isHidden());
  } else {
    tmrBoardErrors.setEnabled(false);
    lblBoardErrors->hide();
  }
}

// ---- The toast ----

void frmAutoPusher::ShowToast(const std::string& text) {
  // The same text already showing keeps its tick count, so repeated redraws of a faulty bar do not
  // hold the toast up for good. A different text starts the count anew.
  if (!frameToast->isHidden() && s(lblToast->text()) == text) return;
  ui::setCaption(lblToast, q(text));
  toastTicks_ = 0;
  Timer1.setEnabled(true);
  frameToast->show();
  frameToast->raise();
}

void frmAutoPusher::Timer1_Timer() {
  // The first 300 ticks only count; the 301st takes the toast away.
  if (++toastTicks_ <= 300) return;
  Timer1.setEnabled(false);
  lblToast->clear();
  frameToast->hide();
}

// ---- SAVE and OPEN ----

std::string frmAutoPusher::appath() const {
  const std::string folder =
      GetSetting(services_.folders.RegistryAppName(), "Settings", "appath", "");
  // Open and Save start in the folder last chosen; this one serves until a choice has been stored.
  return folder.empty() ? std::string("C:\\Cutlists\\") : folder;
}

// Takes the full path of the chosen file and stores only its folder. Open and Save share the
// setting, so each starts where the other left off.
void frmAutoPusher::setAppath(const std::string& chosenPath) {
  SaveSetting(services_.folders.RegistryAppName(), "Settings", "appath",
              cutlist_run::FolderOfChoice(chosenPath));
}

// Reduces the outcome to written or not. askToSaveFirst calls save itself because it must tell a
// broken-off save from one that was not written.
bool frmAutoPusher::cmdSave_Click() { return save() == Saved::Written; }

// Asks for the name on the keyboard screen, then for the place in the dialog, then writes.
// NotWritten covers a refusal, a cancelled question and a failed write; BrokenOff means the
// keyboard or the dialog was taken away before the operator answered.
frmAutoPusher::Saved frmAutoPusher::save() {
  if (barHasErrors_) {
    ShowToast("The bar has errors.  Please fix.");
    return Saved::NotWritten;
  }
  // The wait below ends as soon as an answer is present, so one left from an earlier save must be
  // cleared before the keyboard comes up.
  keyboardResult_ = KeyboardAnswer::none();
  // The keyboard answers with Done or Cancel (its close box is Cancel); one that is not there
  // never will.
  ui::Screen* keyboard = calls_.fileKeyboard ? calls_.fileKeyboard() : nullptr;
  if (!keyboard) return Saved::NotWritten;
  keyboard->Display();
  if (!keyboard->Visible()) return Saved::NotWritten;
  // The program's end takes the keyboard away unanswered: the program stays as it was.
  if (!host().pumpUntil([this] { return !keyboardResult_.isNone(); })) return Saved::BrokenOff;
  if (!keyboardResult_.isText()) return Saved::NotWritten;
  FileSaveRequest request;
  request.initialFolder = appath();
  request.fileName = keyboardResult_.text();
  request.title = "Select a folder to save file in.";
  request.filter = "Comma Seperated Files (*.CSV)|*.csv";
  const SaveAnswer answer = SaveFileDialogAnswer(request);
  if (answer.brokenOff) return Saved::BrokenOff;
  const std::optional<std::string>& chosen = answer.path;
  if (!chosen || chosen->empty()) return Saved::NotWritten;
  ui::setCaption(lblFileName, q(fs::stationPath(*chosen)));
  setAppath(*chosen);
  if (!fs::writeFileAtomic(fs::mapPathForWritingOrInvalid(*chosen), WriteBarProgram(Program()))) {
    services_.ShowRedMessage(
        vb::Error(75, "Path/File access error", screen::frmAutoPusher).report());
    return Saved::NotWritten;
  }
  // Reached only after a successful write, so after a failed one the bar still counts as unsaved.
  cmdSave->setEnabled(false);
  return Saved::Written;
}

void frmAutoPusher::hideLamps() {
  shpLoad->hide();
  shpGo->hide();
}

void frmAutoPusher::cmdOpen_Click() {
  if (!askToSaveFirst()) return;
  FileOpenRequest request;
  request.initialFolder = appath();
  request.title = "Select a File to Open.";
  request.filter = "Comma Seperated Files (*.CSV)|*.csv";
  const std::optional<std::string> chosen = OpenFileDialog(request);
  if (!chosen) {
    hideLamps();
    return;
  }
  // An empty path, unlike no answer at all, leaves the lamps as they are.
  if (chosen->empty()) return;
  // Read whole before anything is taken: a file that is not one whole program leaves the
  // program on the screen as it was.
  const std::optional<std::string> bytes = fs::readFile(fs::mapPathOrInvalid(*chosen));
  const std::optional<BarProgram> program = bytes ? ReadBarProgram(*bytes) : std::nullopt;
  if (!program) {
    hideLamps();
    ShowToast("The file could not be read as a bar program.");
    return;
  }
  setAppath(*chosen);
  // This can come before the fields are filled, because none of the calls below enables the button
  // again: setChecked sends no clicked signal.
  cmdSave->setEnabled(false);
  ui::setCaption(lblFileName, q(fs::stationPath(*chosen)));
  txtOAL->setText(q(program->overallLength));
  txtLoadPos->setText(q(program->loadPosition));
  chkPrint->setChecked(program->printLabels);
  chkAuto->setChecked(program->autoLoad);
  chkReload->setChecked(program->reload);
  txtTrim->setText(q(program->leadTrim));
  // Rows of a longer earlier program may keep their old text beyond the new count; drawing, saving
  // and LOAD all stop at cutCount_.
  cutCount_ = 0;
  for (const BarCut& c : program->cuts) {
    txtCut[static_cast<size_t>(cutCount_)]->setText(q(c.length));
    labels_[static_cast<size_t>(cutCount_)] = c.labels;
    ++cutCount_;
  }
  RedrawCuts();
  focusAddCut();
  shpLoad->show();
  shpGo->hide();
}

// ---- The part counter ----

void frmAutoPusher::LoadHistory() {
  // Fills the part counter from its file. A failed read is reported and not passed on, and the
  // lines are published either way, so the list shows whatever history_ then holds.
  const fs::stdfs::path file = fs::mapPathOrInvalid(services_.folders.PusherHistoryPath());
  try {
    if (!fs::fileExists(file.string())) {
      // With no file yet, the counter is loaded from nothing and saved at once, so the read below
      // is the same for a first start and a later one.
      history_.Load(std::nullopt);
      SaveHistory();
    }
    const std::optional<std::string> text = fs::readFile(file);
    if (!text) throw vb::Error(53, "File not found", screen::frmAutoPusher);
    history_.Load(text);
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report("AutoPusher LoadHistory-Error #: "));
  }
  historyLines_.publish(history_.Lines());
}

void frmAutoPusher::SaveHistory() {
  const fs::stdfs::path file = fs::mapPathForWritingOrInvalid(services_.folders.PusherHistoryPath());
  // Written whole beside the file and renamed over it: a crash never leaves it empty.
  if (!fs::writeFileAtomic(file, history_.Save())) {
    // A failed write is only reported. The counts stay in memory, and the next SaveHistory writes
    // them out whole again.
    services_.ShowRedMessage(vb::Error(75, "Path/File access error", screen::frmAutoPusher)
                                 .report("AutoPusher SaveHistory-Error #: "));
  }
}

// One cut goes through all stacked bars, so the stacked number is what gets counted: 3 for a
// single call with three bars. The row selects the labels and length that make up the counter's
// name. Negative rows are ignored, and rows past the label table are reported as a subscript
// error. The file is saved on every call, before the lists are refreshed.
void frmAutoPusher::APPartCut(long row) {
  if (row < 0) return;
  if (row >= kLabelRows) {
    services_.ShowRedMessage(
        vb::subscriptError(screen::frmAutoPusher).report("APPartCut--Error #: "));
    return;
  }
  history_.Count(HistoryName(labels_[static_cast<size_t>(row)], CutLength(static_cast<int>(row)),
                             metricUnits()),
                 LeadingNumber(s(lblStacked->text())));
  SaveHistory();
  historyLines_.publish(history_.Lines());
}

// Deleting the file is the reset: LoadHistory then finds none, starts a new counter, writes it and
// publishes it. Any answer other than Yes leaves the counts alone.
void frmAutoPusher::cmdClear_Click() {
  if (MsgBox("Are you sure you want to clear the Part Counter?", MsgButtons::YesNo,
             std::string("ZERO COUNTER")) != MsgResult::Yes)
    return;
  fs::deleteFile(services_.folders.PusherHistoryPath());
  LoadHistory();
}

}  // namespace tsst

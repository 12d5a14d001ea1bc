/*
 * Lets the operator mark the defects of one board and shows them in a grid and on a plot. Display
 * starts a new board; the buttons then step through defect states 0 to 3, reading the drive
 * position at the board's beginning and end and handing it to the defect input. The button looks
 * for each state come from the defecting functions, not from this code. The texts in fgKnots and
 * fgBB are the plot's source: Plot_Defects clears the plot and rebuilds it from those cells, so a
 * grid must be written before the plot is redrawn.
 */
#include "pusher/frm_defecting.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist/grid_fit.h"
#include "platform/ui/fonts.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "pusher/plot_view.h"

namespace tsst {

namespace {

// Colours are written blue, green, red from the high byte down, the reverse of RGB: 0xC00000 has
// only blue set, and 0x80FFFF has full red and green with half blue, which is yellow.
constexpr uint32_t kDarkBlue = 0xC00000;
constexpr uint32_t kLightGreen = 0xC0FFC0;
constexpr uint32_t kLightYellow = 0x80FFFF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kPaleCyan = 0xFFFFC0;
constexpr uint32_t kPink = 0xC0C0FF;
// Upper limit in twips for both the width and the height of the two small fgBB grids.
constexpr double kGridMax = 3000;

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const ui::TwRect& r, uint32_t back, double pt = 15.75) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, back);
  ui::setForeColor(b, ui::vbBlack);
  ui::setFont(b, "Arial", pt, true);
  return b;
}

QGroupBox* frameBox(QWidget* parent, const char* name, const ui::TwRect& r) {
  QGroupBox* f = ui::addFrame(parent, name, "", r);
  ui::setBackColor(f, 0x404040);
  return f;
}

// An unset option leaves the widget as it was, so a state's looks build on those of the state
// before.
void apply(QWidget* w, const defecting::Look& look) {
  if (look.shown) w->setVisible(*look.shown);
  if (look.enabled) w->setEnabled(*look.enabled);
}

// A data row inserted at row `at` (the rows below move down with their texts and selection).
void insertRow(ui::Grid& g, int at) {
  const int rows = g.Rows();
  g.setRows(rows + 1);
  // Copies from the bottom up, so no row is overwritten before it has moved. With 4 rows and at =
  // 2, row 3 goes to 4, then 2 to 3; row 2 keeps its old texts until the caller writes the new
  // ones.
  for (int r = rows; r > at; --r) {
    for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(r, c, g.TextMatrix(r - 1, c));
    g.setIsSelected(r, g.IsSelected(r - 1));
  }
  g.setIsSelected(at, false);
}

// Closes the gap from the top down, then drops the last row, now a duplicate. The row at `at` must
// exist, since the last row is dropped whatever `at` is.
void removeRow(ui::Grid& g, int at) {
  const int rows = g.Rows();
  for (int r = at; r + 1 < rows; ++r) {
    for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(r, c, g.TextMatrix(r + 1, c));
    g.setIsSelected(r, g.IsSelected(r + 1));
  }
  g.setRows(rows - 1);
}

// Starts at 1 because row 0 holds the headers; a defect's number therefore equals its grid row.
void renumber(ui::Grid& g) {
  for (int r = 1; r < g.Rows(); ++r) g.setTextMatrix(r, 0, QString::number(r));
}

// The text reads wholly as a number.
bool isNumber(const QString& text) {
  // Empty text leaves ok false, so a blank cell does not count as a number.
  bool ok = false;
  text.trimmed().toDouble(&ok);
  return ok;
}

// These texts are also read back for plotting, so the plot works with the rounded values, not the
// full ones.
QString rounded(double v) { return QString::fromStdString(defecting::RoundedText(v)); }

// The font of the defects' numbers on the plot.
QFont numberFont() { return ui::screenFont("Arial", 12, true); }

// The grid's border taken from its frame: the view inside follows a new size only once its
// layout has run, so its viewport would tell the size before the last fit.
class FramedGridFit : public cutlist::GridFit {
 public:
  explicit FramedGridFit(ui::Grid& grid) : GridFit(grid), grid_(grid) {}
  double clientWidth() const override { return grid_.Width() - border(); }
  double clientHeight() const override { return grid_.Height() - border(); }

 private:
  // frameWidth is one side in pixels; both sides are taken and converted to twips. A 1 pixel frame
  // at 15 twips per pixel takes 30.
  double border() const { return 2 * grid_.view()->frameWidth() * ui::twipsPerPixel(); }
  ui::Grid& grid_;
};

}  // namespace

// ---- The plot's picture box ----

class DefectPlotView : public QWidget {
 public:
  // Holds a reference to the plot, not a copy. A change to the plot reaches the screen at the next
  // paint, so whoever changes it has to call update().
  DefectPlotView(QWidget* parent, const defecting::DefectPlot& plot) : QWidget(parent), plot_(plot) {
    setObjectName("Picture1");
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // widget itself; its first fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    band_ = clearSpanPicture();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const double t = ui::twipsPerPixel();
    const auto px = &plotPixels;
    const PlotRect& band = plot_.band();
    // Without a board picture the band is filled with a plain wood colour, so the plot can still
    // be read.
    if (band_.isNull()) {
      p.fillRect(px(band), QColor(226, 196, 140));
    } else {
      p.drawImage(px(band), band_);
    }
    // The end lines with their captions above them.
    p.setFont(ui::screenFont("Arial", 9.75, true));
    p.setPen(QPen(Qt::black, 1));
    // The first pass draws the left end and the second the right; plot positions are in twips and
    // are divided by t to get pixels.
    for (bool right : {false, true}) {
      const double x = right ? band.right() : band.left;
      p.drawLine(QPointF(x / t, plot_.endLineTop() / t), QPointF(x / t, band.top / t));
      p.drawText(px(plot_.endCaptionBox(right)), Qt::AlignCenter,
                 QString::fromStdString(right ? plot_.rightCaption() : plot_.leftCaption()));
    }
    for (const auto& k : plot_.knots()) p.fillRect(px(k.box), ui::vbColor(ui::vbRed));
    // A number set apart from its defect leads to it.
    for (const auto& k : plot_.knots()) {
      if (!k.leader) continue;
      const QRectF label = px(k.number);
      const QRectF box = px(k.box);
      p.drawLine(QPointF(label.center().x(), label.bottom()), QPointF(box.center().x(), box.top()));
    }
    // Each number on a white label as wide as its digits.
    p.setFont(numberFont());
    // Labels come last, after every box and leader, so that a leader crossing another defect's
    // number is covered by the white label and the digits stay legible.
    for (const auto& k : plot_.knots()) {
      const QRectF label = px(k.number);
      p.fillRect(label, Qt::white);
      p.drawText(label, Qt::AlignHCenter | Qt::AlignBottom, QString::number(k.label));
    }
  }

 private:
  const defecting::DefectPlot& plot_;
  QImage band_;
};

// ---- The screen ----

frmDefecting::frmDefecting(ui::MdiFrame& frame, Services& services, DefectInput& input,
                           PusherRun& run, const Calls& calls)
    : ui::Screen(frame, screen::frmDefecting, {25, 25, 12150, 8445}),
      services_(services),
      input_(input),
      run_(run),
      calls_(calls) {
  setCaptionText("Board Defection");
  ui::setBackColor(this, 0x404040);
  ui::setFont(this, "Arial", 9.75);
  lblTitleBar = ui::addLabel(this, "lblTitleBar", "PUSHER MODE -DEFECTING A BOARD",
                             {0, 0, 9960, 405}, ui::Align::Centre);
  ui::setBackColor(lblTitleBar, ui::vbWhite);
  ui::setFont(lblTitleBar, "Arial", 14.25);
  lblTitleBar->setFrameShape(QFrame::Box);

  fgPartsSummary = ui::addGrid(this, "fgPartsSummary", {120, 585, 6210, 750});

  fraEnable = frameBox(this, "fraEnable", {8430, 600, 3600, 2385});
  cmdMoveToDefectStart = button(fraEnable, "cmdMoveToDefectStart", "Move To Defect Start",
                                {1035, 465, 2235, 1350}, kGreen);
  cmdStartDefecting = button(fraEnable, "cmdStartDefecting", "Start Defecting",
                             {1050, 855, 2205, 1305}, kGreen);
  // Hidden at first, as it shares its place with cmdMoveToDefectStart; EnableStartDefecting
  // decides which of the two shows.
  cmdStartDefecting->hide();
  shpNextAction = ui::addShape(fraEnable, "shpNextAction", {330, 1005, 480, 525}, ui::vbRed);
  // Half the width as corner radius makes the square mark round: 480 twips at 15 per pixel are 32
  // pixels, giving a radius of 16.
  shpNextAction->setStyleSheet(
      QString("background: red; border-radius: %1px;").arg(shpNextAction->width() / 2));

  fraDefecting = frameBox(this, "fraDefecting", {7485, 510, 3600, 4035});
  fraDefecting->hide();
  lblEnterDefects = ui::addLabel(fraDefecting, "lblEnterDefects", "INPUT DEFECTS",
                                 {930, 285, 1710, 840}, ui::Align::Centre);
  ui::setForeColor(lblEnterDefects, ui::vbWhite);
  ui::setBackColor(lblEnterDefects, kDarkBlue);
  ui::setFont(lblEnterDefects, "Arial", 12, true);
  lblEnterDefects->setWordWrap(true);
  cmdEOB = button(fraDefecting, "cmdEOB", "At EOB", {570, 1245, 2505, 1230}, kLightYellow);
  cmdOptimize = button(fraDefecting, "cmdOptimize", "OPTIMIZE", {585, 1830, 2475, 1155}, kGreen);
  cmdOptimize->hide();
  cmdEOBGo = button(fraDefecting, "cmdEOBGo", "EOB-GO", {540, 2685, 2535, 1140}, kGreen);

  fraCancel = frameBox(this, "fraCancel", {6450, 4710, 2895, 1230});
  cmdCancel = button(fraCancel, "cmdCancel", "CANCEL", {480, 285, 1875, 765}, kPink);
  fraCutQueue = frameBox(this, "fraCutQueue", {9285, 3225, 2715, 1215});
  cmdCutQueue = button(fraCutQueue, "cmdCutQueue", "CutQueue", {495, 315, 1665, 690}, kPaleCyan,
                       12);

  fgKnots = ui::addGrid(this, "fgKnots", {375, 2535, 4470, 1485});
  cmdDeleteKnot = button(this, "cmdDeleteKnot", "Delete Defect", {1335, 1665, 2865, 615}, kPink,
                         12);
  cmdDeleteKnot->hide();
  fgBB[0] = ui::addGrid(this, ui::arrayName("fgBB", 0), {9360, 4935, 2580, 720});
  // Hidden, yet still in use: Plot_Defects reads the absolute beginning of the board from its cell
  // (1, 1).
  fgBB[0]->hide();
  fgBB[1] = ui::addGrid(this, ui::arrayName("fgBB", 1), {750, 4920, 2835, 870});
  cmdAtBB = button(this, "cmdAtBB", "At BB", {9600, 6120, 2160, 795}, kGreen, 12);
  cmdAtBB->hide();

  Picture1 = new DefectPlotView(this, plot_);
  ui::setGeometryTw(Picture1, {225, 6000, 9810, 2175});
  plot_.setBand({390, 975, 8865, 855});
  // Measured with the same font that paintEvent draws the numbers in, and converted to twips like
  // the plot's other sizes. If the two fonts differed, the labels would not match their digits.
  plot_.setDigitWidth(QFontMetricsF(numberFont()).horizontalAdvance('0') * ui::twipsPerPixel());

  // The demonstration-mode test buttons.
  auto test = [this](const char* name, const char* caption, const ui::TwRect& r) {
    return button(this, name, caption, r, ui::vbWhite, 8.25);
  };
  cmdDefectPoints = test("cmdDefectPoints", "Defect Points", {5010, 3420, 1425, 420});
  cmdGotRM = test("cmdGotRM", "Got RM", {5550, 5415, 1005, 420});
  cmdRedButton = test("cmdRedButton", "Red Button", {5460, 4815, 1275, 540});
  cmdGotME = test("cmdGotME", "MotionError", {5130, 4305, 1800, 465});
  cmdLockOut = test("cmdLockOut", "Motion Lock Out", {3660, 5025, 1755, 705});

  // Passing this as the context ends each connection with the screen, so a lambda cannot run on a
  // destroyed one.
  auto on = [this](QPushButton* b, auto f) { connect(b, &QPushButton::clicked, this, f); };
  on(cmdMoveToDefectStart, [this] { cmdMoveToDefectStart_Click(); });
  on(cmdStartDefecting, [this] { cmdStartDefecting_Click(); });
  on(cmdAtBB, [this] { GetBeginningOfBoard(); });
  on(cmdEOB, [this] { endOfBoard(false); });
  on(cmdEOBGo, [this] { endOfBoard(true); });
  on(cmdOptimize, [this] { Optimize(); });
  on(cmdDeleteKnot, [this] { DeleteSelectedDefect(); });
  on(cmdCancel, [this] { cmdCancel_Click(); });
  on(cmdCutQueue, [this] { cmdCutQueue_Click(); });
  on(cmdDefectPoints, [this] { cmdDefectPoints_Click(); });
  on(cmdGotRM, [this] { run_.PusherMoveComplete(); });
  on(cmdRedButton, [this] { calls_.defecting->ProcessDefectInput("KE", 5); });
  on(cmdGotME, [this] { run_.ShowPusherMotionError(); });
  on(cmdLockOut, [this] { run_.ShowPusherLockOut(); });

  // Has to follow the creation of the controls: the size limits of the defect grid are taken from
  // the places of fraEnable and fgBB[1].
  ClearDefectGrid();
  Plot_Reset();
}

// The constructor does not register the screen with these objects, but the destructor withdraws
// it, so neither keeps a pointer to a destroyed screen.
frmDefecting::~frmDefecting() {
  // The defect input and the run outlive the screens.
  input_.setDefectingScreen(nullptr);
  input_.setDefectEcho(nullptr);
  run_.setDefectingScreen(nullptr);
}

// Only the pointers are kept, so both objects must live as long as the screen may read them.
// Either may be null: the summary then shows just SHORT and LONG. A new list appears in the
// summary at the next Display.
void frmDefecting::setOpenList(const cutlist::Layout* layout,
                               const cutlist::PartGroupings* groupings) {
  layout_ = layout;
  groupings_ = groupings;
}

// Drive counts divided by the units factor: 25000 counts at a factor of 1000 give 25.
double frmDefecting::currentPosition() const {
  return calls_.drive->CurrentPositionCounts() / services_.units.UnitsFactor();
}

void frmDefecting::fit(ui::Grid& grid, double maxWidth, double maxHeight) {
  // The columns get their natural widths first, as the fit works from the contents. With no
  // columns the last index would be -1, hence the test.
  if (grid.Cols() > 0) grid.AutoSize(0, grid.Cols() - 1);
  FramedGridFit f(grid);
  FitGridToContents(f, maxWidth, maxHeight);
}

// ---- A: a new board ----

void frmDefecting::Display() {
  // The cut list run gives up the red button while this screen is open; cmdCutQueue_Click hands it
  // back.
  calls_.cutListRun->SetOwnsRedButton(false);
  Show();
  ZOrder();
  // In the frame's client area, less 25 twips at each side.
  const ui::TwRect area = frame().clientArea();
  Move(25, 25, area.width - 50, area.height - 50);
  // Needs the size set by Move, and must come before the grids are filled: it places the controls
  // that limit fgKnots and sets summaryMaxRight_ for FillGrid.
  SizeControls();
  const bool demo = services_.settings.DemoMode();
  for (QPushButton* b : {cmdDefectPoints, cmdGotRM, cmdRedButton, cmdGotME, cmdLockOut})
    b->setVisible(demo);
  StartingOver();
  IntializeGrid();
  FillGrid();
}

// Shared by Display and CANCEL. The defects, grids, plot and buttons are all back at the start
// before RestartDefecting runs, so it finds no trace of the previous board.
void frmDefecting::StartingOver() {
  input_.ResetDefects();
  ClearDefectGrid();
  Plot_Reset();
  ResetToStart();
  input_.RestartDefecting();
}

void frmDefecting::ResetToStart() {
  // The demonstration's defect pairs are counted from 1, so the next click on Defect Points begins
  // with the first pair again.
  testDefectStep_ = 1;
  defectState_ = 0;
  EnableFromDefectState(0);
  EnableStartDefecting(0);
}

// ---- B: placing the controls ----

void frmDefecting::SizeControls() {
  ui::setCaption(cmdEOB, "END OF BOARD\r\nWAIT");
  ui::setCaption(cmdEOBGo, "END OF BOARD\r\nOPTIMIZE");
  // Fitted after the captions above are set, because the two-line texts are what has to fit.
  for (QPushButton* b : {cmdEOB, cmdEOBGo, cmdMoveToDefectStart, cmdStartDefecting})
    ui::fitCaption(b);
  const double w = Width();
  const double h = Height();
  // Moves a control by the values given and keeps the rest: an empty option leaves that coordinate
  // or width unchanged.
  auto place = [](QWidget* c, std::optional<double> left, std::optional<double> top,
                  std::optional<double> width = {}) {
    ui::TwRect r = ui::geometryTw(c);
    if (left) r.left = *left;
    if (top) r.top = *top;
    if (width) r.width = *width;
    ui::setGeometryTw(c, r);
  };
  place(lblTitleBar, 0, 0, w);
  const ui::TwRect pic = ui::geometryTw(Picture1);
  // The plot sits at the bottom, 150 twips above the edge: with a height of 8445 and a plot of
  // 2175 its top is 6120. The controls above are then placed from there.
  place(Picture1, 50, h - pic.height - 150, w - 50 - 150);
  const ui::TwRect picNow = ui::geometryTw(Picture1);
  place(fgBB[1], {}, picNow.top - fgBB[1]->Height() - 200);
  // Leaves 600 twips free at each end of the band: a picture 11000 wide gets a band of 9800.
  plot_.setBand({600, plot_.band().top, picNow.width - 1200, plot_.band().height});
  const ui::TwRect title = ui::geometryTw(lblTitleBar);
  const ui::TwRect en = ui::geometryTw(fraEnable);
  place(fraEnable, w - en.width - 200, title.top + title.height + 200);
  const ui::TwRect enNow = ui::geometryTw(fraEnable);
  place(fgPartsSummary, 200, enNow.top);
  place(fgBB[0], 200, {});
  place(fgKnots, 200, {});
  // The right edge the parts summary may reach, 300 twips short of fraEnable; FillGrid turns it
  // into a width.
  summaryMaxRight_ = enNow.left - 300;
  // Takes the same corner as fraEnable, so the two overlap and the looks of the defect state must
  // show one at a time.
  place(fraDefecting, enNow.left, enNow.top);
  const ui::TwRect defNow = ui::geometryTw(fraDefecting);
  place(fraCutQueue, enNow.left, enNow.top + enNow.height + 100, enNow.width);
  Screen::centreOn(enNow.width, {cmdCutQueue});
  place(fraCancel, defNow.left, defNow.top + defNow.height + 150, defNow.width);
  Screen::centreOn(defNow.width, {cmdCancel});
  // On a short frame CANCEL reaches into the plot; it stays where it can be pressed.
  fraCancel->raise();
  const ui::TwRect move = ui::geometryTw(cmdMoveToDefectStart);
  place(cmdStartDefecting, move.left, move.top);
  // The band may have a new width, so the defects are laid out again from the grid.
  Plot_Defects();
}

// ---- C, D: the start ----

void frmDefecting::GotRedButtonPush() {
  // Moving to the start takes precedence when both buttons are enabled. isEnabled is also false
  // when the frame around the button is disabled, so a push then does nothing.
  if (cmdMoveToDefectStart->isEnabled()) {
    cmdMoveToDefectStart->click();
  } else if (cmdStartDefecting->isEnabled()) {
    cmdStartDefecting->click();
  }
}

void frmDefecting::EnableStartDefecting(int state) {
  const defecting::StartButtons b = defecting::StartButtonsOf(state);
  cmdMoveToDefectStart->setVisible(b.moveShown);
  cmdMoveToDefectStart->setEnabled(b.moveEnabled);
  cmdStartDefecting->setVisible(b.startShown);
  cmdStartDefecting->setEnabled(b.startEnabled);
}

void frmDefecting::EnableFromDefectState(long state) {
  const auto looks = defecting::LooksOfDefectState(state);
  // A state without looks changes nothing on the screen.
  if (!looks) return;
  apply(fraEnable, looks->fraEnable);
  apply(fraDefecting, looks->fraDefecting);
  apply(cmdEOB, looks->cmdEOB);
  apply(cmdEOBGo, looks->cmdEOBGo);
  apply(cmdOptimize, looks->cmdOptimize);
  apply(cmdAtBB, looks->cmdAtBB);
  apply(cmdDeleteKnot, looks->cmdDeleteKnot);
  apply(fraCancel, looks->fraCancel);
  apply(fraCutQueue, looks->fraCutQueue);
}

void frmDefecting::cmdMoveToDefectStart_Click() {
  // Disabled before the move is asked for, so a second click or red button push cannot ask again.
  // EnableStartDefecting is what turns it back on.
  cmdMoveToDefectStart->setEnabled(false);
  input_.MoveToDefectStart();
}

void frmDefecting::cmdStartDefecting_Click() {
  ClearDefectGrid();
  input_.StartDefecting(true);
  testDefectStep_ = 1;
  // State 1 is passed through at once, as GetBeginningOfBoard sets state 2. Its looks still
  // matter: whatever state 2 leaves unset stays as state 1 put it.
  defectState_ = 1;
  EnableFromDefectState(1);
  GetBeginningOfBoard();
  EnableStartDefecting(0);
  // Defect mode comes on last, once the beginning of the board has been handed over.
  input_.SetDefectMode(true);
}

void frmDefecting::GetBeginningOfBoard() {
  // The demonstration uses a fixed beginning of 10 instead of the drive position; its end of board
  // at 140 lies 130 further on.
  const double bb = services_.settings.DemoMode() ? 10 : currentPosition();
  input_.SetBeginningOfBoard(bb);
  defectState_ = 2;
  testDefectStep_ = 1;
  EnableFromDefectState(2);
}

// ---- E: the end of the board ----

void frmDefecting::endOfBoard(bool optimise) {
  // Defect mode goes off before the end is passed on, and the plot is redrawn after it, so a
  // length written through ShowEOB by then is used. Optimizing comes last, when state 3 is already
  // set.
  input_.SetDefectMode(false);
  const double eob = services_.settings.DemoMode() ? 140 : currentPosition();
  input_.PassEndOfBoard(eob);
  Plot_Defects();
  defectState_ = 3;
  EnableFromDefectState(3);
  if (optimise) Optimize();
}

void frmDefecting::Optimize() {
  input_.OptimiseMarkedBoard();
}

// ---- F: Delete Defect ----

void frmDefecting::DeleteSelectedDefect() {
  // One row means headers only. With several rows selected, just the first is deleted.
  if (fgKnots->Rows() < 2 || fgKnots->SelectedRows() == 0) return;
  const int i = fgKnots->SelectedRow(0);
  removeRow(*fgKnots, i);
  renumber(*fgKnots);
  Plot_Defects();
  // The grid row doubles as the defect's number, counted from 1 because of the header row. The
  // grid and the defect input must therefore keep their defects in the same order.
  input_.DeleteDefect(i);
  fit(*fgKnots, ui::geometryTw(fraEnable).left - ui::geometryTw(fgKnots).left - 500,
      ui::geometryTw(fgBB[1]).top - ui::geometryTw(fgKnots).top - 300);
}

// ---- G: CANCEL and CutQueue ----

void frmDefecting::cmdCancel_Click() {
  // Defect mode is switched off before the defects are wiped, so marking has stopped when the
  // board starts over.
  input_.SetDefectMode(false);
  StartingOver();
}

void frmDefecting::cmdCutQueue_Click() {
  // The marked defects are not cleared here; the next Display does that when it starts a new
  // board.
  Hide();
  calls_.cutListRun->SetOwnsRedButton(true);
}

// ---- H: the grids ----

void frmDefecting::ClearDefectGrid() {
  // Cutting the grid down to its header row removes all defects at once.
  fgKnots->setRows(1);
  fgKnots->setCols(6);
  fgKnots->setFixedRows(1);
  const char* headers[] = {"#", "Defect Start", "Defect End", "Length", "Defect Start - Absolute",
                           "Defect End - Absolute"};
  for (int c = 0; c < 6; ++c) {
    fgKnots->setTextMatrix(0, c, headers[c]);
    fgKnots->setColAlignment(c, ui::Grid::Align::RightCenter);
  }
  // The absolute positions are stored but not shown; the plot uses columns 1 and 2.
  fgKnots->setColHidden(4, true);
  fgKnots->setColHidden(5, true);
  // The grid may grow to 500 twips short of fraEnable and 300 above fgBB[1]. At the places set in
  // the constructor that is 8430 - 375 - 500 = 7555 wide and 4920 - 2535 - 300 = 2085 high.
  fit(*fgKnots, ui::geometryTw(fraEnable).left - ui::geometryTw(fgKnots).left - 500,
      ui::geometryTw(fgBB[1]).top - ui::geometryTw(fgKnots).top - 300);

  const char* bbHeaders[2][2] = {{"BB", "BB-Abs"}, {"Board Length", "EOB-Abs"}};
  for (int i = 0; i < 2; ++i) {
    ui::Grid& g = *fgBB[i];
    g.setRows(2);
    g.setCols(2);
    g.setFixedCols(0);
    g.setFixedRows(1);
    for (int c = 0; c < 2; ++c) {
      g.setTextMatrix(0, c, bbHeaders[i][c]);
      // Blank cells matter to the plot: without a board length Plot_Defects draws up to the high
      // limit instead.
      g.setTextMatrix(1, c, "");
    }
    fit(g, kGridMax, kGridMax);
  }
  fgBB[1]->setColAlignment(0, ui::Grid::Align::RightCenter);
  fgBB[1]->setColHidden(1, true);
  // Fitted once more, because hiding the absolute column after the loop has made the grid
  // narrower.
  fit(*fgBB[1], kGridMax, kGridMax);
}

// Mode 1 inserts below the given row and mode 2 at it, pushing that row down: for row 2 the new
// defect lands in row 3 or row 2. Any other mode adds nothing but still renumbers and redraws. The
// raw knot fills just the hidden absolute columns; the length comes from the other, so 12.5 to 14
// gives 1.5.
void frmDefecting::AddKnotToGrid(const cKnot& rawKnot, const cKnot& knot, int row,
                                 int insertMode) {
  // The "1" is a placeholder that renumber replaces below.
  const QString cells[] = {"1",
                           rounded(knot.KS),
                           rounded(knot.KE),
                           rounded(knot.KE - knot.KS),
                           rounded(rawKnot.KS),
                           rounded(rawKnot.KE)};
  int at = -1;
  if (insertMode == 1) at = row + 1;
  if (insertMode == 2) at = row;
  if (at >= 0) {
    // Row 0 is the header, so a defect never goes above row 1; a place past the end becomes the
    // next free row, leaving no gap.
    at = std::max(at, 1);
    if (at >= fgKnots->Rows()) {
      at = fgKnots->Rows();
      fgKnots->setRows(at + 1);
    } else {
      insertRow(*fgKnots, at);
    }
    for (int c = 0; c < 6; ++c) fgKnots->setTextMatrix(at, c, cells[c]);
  }
  renumber(*fgKnots);
  fit(*fgKnots, ui::geometryTw(fraEnable).left - ui::geometryTw(fgKnots).left - 500,
      ui::geometryTw(fgBB[1]).top - ui::geometryTw(fgKnots).top - 300);
  Plot_Defects();
}

// Positions on the board count from its beginning, hence the fixed zero; the absolute value goes
// into the second cell. The plot is not redrawn here and follows at the next Plot_Defects.
void frmDefecting::ShowBB(double bb) {
  fgBB[0]->setTextMatrix(1, 0, "0.000");
  fgBB[0]->setTextMatrix(1, 1, rounded(bb));
  fit(*fgBB[0], kGridMax, kGridMax);
}

// Writes the length that switches Plot_Defects from the high limit to the real board; the caller
// has to redraw.
void frmDefecting::ShowEOB(double boardLength, double eob) {
  fgBB[1]->setTextMatrix(1, 0, rounded(boardLength));
  fgBB[1]->setTextMatrix(1, 1, rounded(eob));
  fit(*fgBB[1], kGridMax, kGridMax);
}

void frmDefecting::IntializeGrid() {
  ui::Grid& g = *fgPartsSummary;
  g.setFixedCols(0);
  g.setFixedRows(0);
  g.setRows(2);
  // Columns 0 and 1 are hidden, the layout's columns start at 2, and SHORT and LONG take the last
  // two. With 5 layout columns the labels are in 2 to 6, SHORT in 7 and LONG in 8. Without a
  // layout the count is 0 and the label loop never touches the null pointer.
  const int n = layout_ ? static_cast<int>(layout_->GetNumGridCols()) : 0;
  g.setCols(n + 2);
  for (int c = 2; c < n + 2; ++c) {
    g.setTextMatrix(0, c, QString::fromStdString(layout_->GetGridLabel(c)));
    // Hidden until FillGrid has a value for it.
    g.setColHidden(c, true);
  }
  g.setTextMatrix(0, 1, "0");
  g.setColHidden(0, true);
  g.setColHidden(1, true);
  g.setCols(n + 4);
  g.setTextMatrix(0, n + 2, "SHORT");
  g.setTextMatrix(0, n + 3, "LONG");
  g.setCellBackColor(0, 1, 0, g.Cols() - 1, kLightGreen);
  g.setCellBackColor(1, 1, 1, g.Cols() - 1, kLightYellow);
}

// Relies on IntializeGrid having just built the columns, with SHORT and LONG last and the layout's
// columns hidden.
void frmDefecting::FillGrid() {
  ui::Grid& g = *fgPartsSummary;
  const long grouping = calls_.cutListRun->CurrentPartGroupingNum();
  g.setRowData(1, grouping);
  g.setTextMatrix(1, 0, "0");
  g.setTextMatrix(1, 1, "0");
  std::shared_ptr<cutlist::cTypeMaterial> group;
  // Groupings count from 1. A number out of range leaves group empty, and the row then shows only
  // the shortest and longest.
  if (groupings_ && grouping >= 1 && grouping <= groupings_->PartGroupingCount())
    group = groupings_->GetPartGrouping(grouping);
  const int cols = g.Cols();
  // Keeps layout values out of the last two columns, which belong to SHORT and LONG: with 9
  // columns, 0 to 6 are allowed. A negative column is refused too.
  auto inGrid = [cols](long c) { return c >= 0 && c < cols - 2; };
  if (layout_ && group) {
    for (long i = 1; i <= layout_->GetNumSortItems(); ++i) {
      const long c = layout_->GetSortItemGridCol(i);
      if (!inGrid(c)) continue;
      g.setTextMatrix(1, static_cast<int>(c), QString::fromStdString(group->SortItemValue(i)));
      g.setColHidden(static_cast<int>(c), false);
    }
    const long lc = layout_->GetLengthGridCol();
    const long qc = layout_->GetQuantityGridCol();
    if (inGrid(lc)) {
      // One decimal with thousands separated: 1234.56 reads 1,234.6.
      g.setTextMatrix(1, static_cast<int>(lc),
                      QString::fromStdString(vb::Format(group->TotalLength(), "#,##0.0")));
      g.setColHidden(static_cast<int>(lc), false);
    }
    if (inGrid(qc)) {
      g.setTextMatrix(1, static_cast<int>(qc),
                      QString::fromStdString(vb::Format(
                          static_cast<double>(group->TotalQuantity()), "#,##0")));
      g.setColHidden(static_cast<int>(qc), false);
    }
  }
  g.setCellForeColor(1, 1, 1, cols - 1, ui::vbRed);
  double shortest = 0, longest = 0;
  calls_.cutListRun->GetShortAndLong(shortest, longest);
  g.setTextMatrix(1, cols - 2, rounded(shortest));
  g.setTextMatrix(1, cols - 1, rounded(longest));
  // Starts at column 1 rather than 0, which is why the shared fit helper is not used here.
  if (cols > 1) g.AutoSize(1, cols - 1);
  FramedGridFit f(g);
  FitGridToContents(f, summaryMaxRight_ - ui::geometryTw(&g).left, 2500);
}

// ---- I: the board plot ----

void frmDefecting::Plot_Reset() {
  // Read again at each reset, so a changed direction setting takes effect with the next redraw.
  plot_.setInvert(services_.settings.InvertDirection(0));
  plot_.Reset();
  // update() only schedules the paint, so the length and defects added right after a reset appear
  // together with it.
  Picture1->update();
}

// Does not repaint; in Plot_Defects the Plot_Knots call that follows does.
void frmDefecting::Plot_BoardLength(double boardLength) { plot_.BoardLength(boardLength); }

void frmDefecting::Plot_Defects() {
  Plot_Reset();
  const QString length = fgBB[1]->TextMatrix(1, 0).trimmed();
  // With a known length the plot ends at the board's end. Otherwise it runs from the board's
  // beginning to the high limit, and the end caption tells the two cases apart.
  if (!length.isEmpty() && isNumber(length) && length.toDouble() > 0) {
    plot_.setEndCaption("BE");
    Plot_BoardLength(length.toDouble());
  } else {
    const QString bbText = fgBB[0]->TextMatrix(1, 1).trimmed();
    double b = !bbText.isEmpty() && isNumber(bbText) ? bbText.toDouble() : 0;
    // A missing, unreadable or negative beginning counts as 0, so the plot never extends past the
    // high limit.
    if (b < 0) b = 0;
    const Settings& s = services_.settings;
    plot_.setEndCaption("HL");
    // The limit is turned into drive counts and then into the units of currentPosition. A limit of
    // 200 at 1000 counts per inch and a factor of 1000 gives 200; with the board beginning at 10,
    // the plotted length is 190.
    Plot_BoardLength(s.HiLimit(0) * services_.units.DriveUnitsPerInch() /
                         services_.units.UnitsFactor() -
                     b);
  }
  Plot_Knots();
}

void frmDefecting::Plot_Knots() {
  for (int r = 1; r < fgKnots->Rows(); ++r) {
    const QString s = fgKnots->TextMatrix(r, 1).trimmed();
    const QString e = fgKnots->TextMatrix(r, 2).trimmed();
    // A row without both a readable start and end is left out of the plot but stays in the grid.
    if (s.isEmpty() || e.isEmpty() || !isNumber(s) || !isNumber(e)) continue;
    plot_.AddKnot(s.toDouble(), e.toDouble());
  }
  Picture1->update();
}

// ---- J: the demonstration's defect points ----

void frmDefecting::cmdDefectPoints_Click() {
  const auto pair = defecting::TestDefectPair(testDefectStep_);
  // The step advances even when no pair is left; further clicks do nothing until a new start sets
  // it back to 1.
  ++testDefectStep_;
  if (!pair) return;
  // The start goes in before the end, through the same entry point that the Red Button test uses.
  calls_.defecting->ProcessDefectInput("KS", pair->first);
  calls_.defecting->ProcessDefectInput("KE", pair->second);
}

}  // namespace tsst

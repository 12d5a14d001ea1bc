/*
 * Runs the screen on which the operator cuts the pieces chosen for one bar, row by row.
 * StartOptimizer has the bar optimised off the event loop and showOptimisation fills the grid from
 * the result. A change of row goes through rowChanged, which queues the move and decides whether
 * PART CUT is enabled. A cut closes its row and selects the next open one below; when no row is
 * open, DoneWithParts hands control back to the run. secondaryMode_ switches cutting and hand-back
 * to the variant for one part's secondary operations, which leaves the parts list unwritten.
 * setOpenList and Initialize have to come first, since they supply the layout and the grid's
 * columns.
 */
#include "cutlist/frm_optimize.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "config/ui/follow_on_screen_label.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "presets/api/offsets_api.h"
#include "shell/api/shell_api.h"
#include "platform/host/off_loop.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist {

namespace {

constexpr uint32_t kDarkGreen = 0x008000;   // red 0, green 128, blue 0
// Red sits in the lowest byte, so this is red 128, green 0, blue 0, and the yellow below is red
// 255, green 255, blue 0.
constexpr uint32_t kDarkRed = 0x000080;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kLightGreen = 0x80FF80;  // red 128, green 255, blue 128
constexpr const char* kStopModeTitle = "Saw Stop Mode - Optimize";
constexpr const char* kSecondaryTitle = "Processing Secondary Operations";

QLabel* label(QWidget* parent, const char* name, const char* text, const ui::TwRect& r,
              uint32_t fore, uint32_t back, double pt, bool bold = false,
              ui::Align align = ui::Align::Left) {
  QLabel* l = ui::addLabel(parent, name, text, r, align);
  ui::setForeColor(l, fore);
  ui::setBackColor(l, back);
  ui::setFont(l, "Arial", pt, bold);
  return l;
}

void bordered(QLabel* l) {
  l->setFrameStyle(QFrame::Box | QFrame::Plain);
  l->setLineWidth(1);
}

QPushButton* yellowButton(QWidget* parent, const char* name, const char* caption,
                          const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, kYellow);
  ui::setForeColor(b, ui::vbBlack);
  ui::setFont(b, "Arial", 12, true);
  return b;
}

}  // namespace

// Positions and sizes are in twips, not pixels. The controls are created first and the handlers
// connected afterwards, so a handler never meets a control pointer that is not yet set.
frmOptimize::frmOptimize(ui::MdiFrame& frame, Services& services, const Calls& calls,
                         Notices& notices, const PositionTexts& positions)
    : ui::Screen(frame, screen::frmOptimize, {1, 1, 11910, 7770}),
      services_(services), calls_(calls), notices_(notices) {
  setCaptionText("Vovarar Parts to Cut");
  ui::setBackColor(this, kDarkGreen);

  Label4 = label(this, "Label4", kStopModeTitle, {60, 60, 11835, 375}, kYellow, kDarkRed, 14.25,
                 false, ui::Align::Centre);
  bordered(Label4);
  lblPos = label(this, "lblPos", "Current Pos: ", {120, 120, 2955, 315}, kYellow, kDarkRed, 12);
  ui::setFont(lblPos, "Arial Narrow", 12);
  // The position label lies on top of the title bar Label4, so its background is made transparent
  // to let the bar show through.
  lblPos->setAttribute(Qt::WA_TranslucentBackground);
  // The position label follows what the shell publishes.
  FollowPositionTexts(*this, positions);
  lblPos->setStyleSheet("color: yellow; background: transparent;");
  chkNext = ui::addCheck(this, "chkNext", "Automatic Part Cut", {9540, 120, 2235, 255});
  ui::setBackColor(chkNext, kYellow);
  ui::setFont(chkNext, "Arial", 8.25, true);
  cmdDone = yellowButton(this, "cmdDone", "DONE", {10440, 540, 1455, 615});
  Label2 = label(this, "Label2", "Iterations:", {180, 600, 1035, 255}, kYellow, kDarkGreen, 9.75);
  lblIterations = label(this, "lblIterations", "", {1260, 600, 975, 255}, kYellow, kDarkGreen, 9.75);
  Label3 = label(this, "Label3", "Length Left:", {2280, 600, 1335, 255}, kYellow, kDarkGreen, 9.75);
  lblResidual = label(this, "lblResidual", "", {3660, 600, 1215, 255}, kYellow, kDarkGreen, 9.75);
  lblCQStackParts = label(this, "lblCQStackParts", "", {5040, 480, 4515, 315}, ui::vbBlack,
                          kDarkGreen, 12, true, ui::Align::Centre);
  bordered(lblCQStackParts);
  lblCQStackParts->hide();
  Label1 = label(this, "Label1", "BEST FIT PARTS FOR THE CLEAR SPAN", {180, 900, 5235, 315},
                 ui::vbRed, kDarkGreen, 12);
  Label5 = label(this, "Label5", "QUANTITY LEFT TO PROCESS", {5505, 900, 3435, 315},
                 ui::vbWhite, kDarkGreen, 12);
  ui::fitCaption(Label5);
  lblQtyLeftToCut = label(this, "lblQtyLeftToCut", "", {9000, 840, 555, 315}, ui::vbBlack,
                          ui::vbWhite, 12, false, ui::Align::Centre);
  bordered(lblQtyLeftToCut);

  fgOptList = ui::addGrid(this, "fgOptList", {75, 1260, 11775, 4515});
  // Only the heading row exists until a list is filled in. Row 0 stays the heading, which is why
  // loops over the pieces start at 1 and a selectedRow_ of 0 means that no piece is selected.
  fgOptList->setRows(1);
  fgOptList->setFixedRows(1);
  fgOptList->setFixedCols(1);

  Frame1 = ui::addFrame(this, "Frame1", "", {120, 5760, 11715, 1935});
  ui::setBackColor(Frame1, kDarkGreen);
  txtOnScreenLabel = new QTextEdit(Frame1);
  txtOnScreenLabel->setObjectName("txtOnScreenLabel");
  ui::setGeometryTw(txtOnScreenLabel, {120, 180, 7155, 1695});
  Shape1 = ui::addShape(Frame1, "Shape1", {7680, 840, 300, 348}, ui::vbRed);
  Shape1->setStyleSheet("background: red; border-radius: 10px;");
  cmdPartCut = yellowButton(Frame1, "cmdPartCut", "PART CUT", {8220, 180, 3432, 1695});
  // Stays disabled until DisplaySelection finds a selected row with quantity left.
  cmdPartCut->setEnabled(false);

  addTimer("Timer1", Timer1);
  Timer1.setEnabled(false);
  Timer1.setOnTick([this] { Timer1_Timer(); });

  // Runs for rows the operator touches and also for rows set from code, so makeFirstRowCurrent and
  // moveTo queue their moves through the same handler.
  fgOptList->RowColChange = [this] { rowChanged(); };
  connect(cmdPartCut, &QPushButton::clicked, this, [this] { cmdPartCut_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });

  resizer_ = std::make_unique<clsFormResize>();
  resizer_->setFormx(this);
  // The proportional resize scales the columns with the screen; a list on show keeps every
  // column as wide as its heading and texts.
  connect(this, &ui::Screen::resized, this, [this] {
    if (fgOptList->Rows() > 1) fgOptList->AutoSize(1, fgOptList->Cols() - 1);
  });
}

// The grid is a child widget and is deleted by the base class after this class's own members are
// gone. Stopping the timer and clearing the handler here keeps a late callback from reaching those
// members.
frmOptimize::~frmOptimize() {
  Timer1.setEnabled(false);
  fgOptList->RowColChange = {};
}

void frmOptimize::followOnScreenLabel(const Observable<std::string>& label) {
  FollowOnScreenLabel(txtOnScreenLabel, label, services_.settings);
}

// Both pointers are borrowed: the caller keeps the objects alive while they are set here, and
// passes null when no list is open.
void frmOptimize::setOpenList(const Layout* layout, const PartGroupings* groupings) {
  layout_ = layout;
  groupings_ = groupings;
}

void frmOptimize::Form_Load() {
  setTop(1);
  setLeft(1);
}

void frmOptimize::red(const std::string& text) { notices_.ShowRedMessage(text); }

// ---- Building the list ----

void frmOptimize::Initialize() {
  setLeft(1);
  setTop(1);
  InitializeGrid();
}

// The grid has two columns more than the layout: column 0 holds the part's id, which the cutting
// code reads back, and the layout's own columns start at 2. With three layout columns the grid
// gets five, and the loop labels 2, 3 and 4. The layout is asked with grid column numbers, so no
// offset is subtracted.
void frmOptimize::InitializeGrid() {
  if (!layout_) return;
  const int cols = static_cast<int>(layout_->GetNumGridCols()) + 2;
  fgOptList->setCols(cols);
  for (int c = 2; c < cols; ++c) {
    fgOptList->setTextMatrix(0, c, QString::fromStdString(layout_->GetGridLabel(c)));
    fgOptList->setColHidden(c, !layout_->GetShowInGrid(c));
  }
  fgOptList->setColHidden(0, true);
  fgOptList->setColHidden(1, true);
}

void frmOptimize::SetForStopModeOptimize() {
  secondaryMode_ = false;
  ui::setCaption(Label4, kStopModeTitle);
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, lblIterations, Label3, lblResidual, Label1})
    w->show();
}

// Iterations, length left and the best-fit heading describe an optimisation; none is run for a
// single part, so they are hidden.
void frmOptimize::SetForSinglePartSecondaryOperation() {
  secondaryMode_ = true;
  ui::setCaption(Label4, kSecondaryTitle);
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, lblIterations, Label3, lblResidual, Label1})
    w->hide();
}

// Sets stacked_, the number of pieces one cut goes through. Both cutting paths subtract it, so it
// has to be refreshed before a new list is shown. From two pieces up the loading note appears and
// flashes.
void frmOptimize::CheckForStackedMode() {
  // The count is the run's own typed state, never the text of its box; without the feature the
  // box is hidden and whatever it last held is not asked for.
  const bool feature = services_.settings.StackedExtrusionsFeature();
  stacked_ = StackedCount(feature, feature ? calls_.run->StackedExtrusions() : 1);
  if (stacked_ < 2) {
    lblCQStackParts->hide();
    ui::setCaption(lblCQStackParts, "");
    Timer1.setEnabled(false);
  } else {
    ui::setCaption(lblCQStackParts,
                   QString("NOTE: Load %1 Pieces of Material").arg(stacked_));
    lblCQStackParts->show();
    Timer1.setEnabled(true);
  }
}

// There are three outcomes. With a list on show, isSolution is true and message is left untouched.
// With nothing to cut, isSolution is false and message says why. When other long work is running
// or no result came back, isSolution is false and message is empty. The caller sets the clear span
// and an existing grouping number beforehand.
void frmOptimize::StartOptimizer(bool& isSolution, std::string& message) {
  isSolution = false;
  // A bar is optimised off the loop; while one is, no other long work can start.
  if (longWorkRunning()) {
    message.clear();
    return;
  }
  SetForStopModeOptimize();
  CheckForStackedMode();
  // Kept as a member because DisplaySelection later needs the same settings the list was made
  // with.
  settings_ = OptimiseSettings::From(services_.settings, services_.units);
  std::shared_ptr<db::Connection> list = calls_.run->DBCon();
  std::optional<BarOptimisation> result;
  if (!layout_ || !groupings_ || !list) {
    // An error result is made up here so that a missing list takes the same reporting path below
    // as a query that failed.
    result.emplace();
    result->queryError = vb::Error(db::kErrClosed, "No parts list is open.", db::kErrSource)
                             .report("GetParts Error #: ");
  } else {
    // The work gets its own copies: the loop keeps turning while it runs.
    const Layout layout = *layout_;
    const cTypeMaterial grouping = *groupings_->GetPartGrouping(materialNum_);
    const long stacked = stacked_;
    const OptimiseSettings settings = settings_;
    const double span = clearSpan_;
    // The two counts bracket the time of the optimisation. The second is read before
    // showOptimisation raises this screen, so that raise falls outside the range given to
    // keepInFront.
    const uint64_t before = frame().frontCount();
    calls_.shell->ShowWait();
    // The event loop keeps running during the work, so clicks still arrive. PART CUT, DONE and the
    // single-part entry test this flag and return; it must be cleared on every way out, the
    // exception path included.
    optimising_ = true;
    try {
      // The lambda copies the locals it names, and the shared pointer keeps the connection object
      // alive. Naming a member here would capture this and let the work read the screen's state
      // while the loop changes it.
      result = runOffLoop<BarOptimisation>(
          [=] { return OptimiseBar(list, layout, grouping, stacked, settings, span); });
    } catch (...) {
      optimising_ = false;
      calls_.shell->HideWait();
      throw;
    }
    optimising_ = false;
    calls_.shell->HideWait();
    const uint64_t after = frame().frontCount();
    if (!result) {
      message.clear();
      return;
    }
    const bool shown = showOptimisation(*result);
    // What came to the front while the bar was optimised (the E-stop, a message) stays there.
    frame().keepInFront(before, after);
    if (shown) {
      isSolution = true;
      return;
    }
  }
  BarOptimisation& r = *result;
  // showOptimisation returns on a query error without reporting it, so it is reported here. Read
  // and list errors were already shown there and are not repeated.
  if (!r.queryError.empty()) red(r.queryError);
  // Parts exist but none fits the span. A 12.5 part on a 12.5 bar ends here, because the saw kerf
  // of 0.125 has to fit as well.
  if (r.parts && r.parts->rowCount > 0 && r.listError.empty()) {
    message = kNoPartsFit + vb::CStr(clearSpan_);
    return;
  }
  message = kNoPartsFound;
  // With stacking, a part with fewer pieces than the stack is not offered: quantities 2 and 1 in
  // stacks of 3 count as no parts found, hence the extra advice.
  if (stacked_ > 1) message += std::string("\r\n") + kTryLongerPiece;
}

// On success the parts and the book are moved out of r, so the caller must not use those two
// afterwards. On false the previous list, its book and the grid stay as they were.
bool frmOptimize::showOptimisation(BarOptimisation& r) {
  if (!r.queryError.empty()) return false;
  if (r.parts && !r.parts->readError.empty()) red(r.parts->readError);
  if (!r.listError.empty()) red(r.listError);
  if (!r.solution) return false;
  // rowChanged ignores a row equal to selectedRow_. A 1 left over from the last list would keep
  // the new first row from sending its move.
  selectedRow_ = 0;
  // Only a list that is shown replaces the one before.
  parts_ = std::make_unique<PartsForBar>(std::move(*r.parts));
  book_ = std::move(r.book);
  ui::setCaption(lblIterations, QString::fromStdString(vb::CStr(r.iterations)));
  ui::setCaption(lblResidual, QString::fromStdString(vb::Format(r.residual, "###0.000")));
  Display();
  fillGrid(r.rows);
  makeFirstRowCurrent();
  DisplayTotalQuantityLeft();
  return true;
}

// Row i of the list goes to grid row i + 1, below the heading. Cells beyond the grid's last column
// are dropped. Light green marks a secondary operation, white a piece.
void frmOptimize::fillGrid(const std::vector<ListRow>& rows) {
  const int cols = fgOptList->Cols();
  fgOptList->setRows(1);
  fgOptList->setRows(static_cast<int>(rows.size()) + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    for (int c = 0; c < cols && c < static_cast<int>(rows[i].cells.size()); ++c)
      fgOptList->setTextMatrix(r, c, QString::fromStdString(rows[i].cells[static_cast<size_t>(c)]));
    fgOptList->setCellBackColor(r, 1, r, cols - 1, rows[i].secondary ? kLightGreen : ui::vbWhite);
  }
  fgOptList->AutoSize(1, cols - 1);
}

// Selecting row 1 queues the first move. An empty list returns early and queues nothing. The
// selected flag matters too, because PART CUT acts only on a row that is both current and
// selected.
void frmOptimize::makeFirstRowCurrent() {
  if (fgOptList->Rows() < 2) return;
  fgOptList->setIsSelected(1, true);
  fgOptList->setRow(1);
}

// Lists one part's operation positions without an optimisation, leaving parts_ and book_ alone.
// With positions "10|bad|20", length 100, offset 5 and non-incremental positions, the word is
// skipped and the positions 90 and 80 become rows of 95 and 85.
void frmOptimize::DisplaySecondaryOperationsForSinglePart(const std::string& positions,
                                                          double partLength) {
  if (optimising_) return;
  SetForSinglePartSecondaryOperation();
  CheckForStackedMode();
  settings_ = OptimiseSettings::From(services_.settings, services_.units);
  Display();
  if (!layout_) return;
  std::vector<ListRow> rows;
  for (double pos : SecondaryOperationPositions(positions, partLength,
                                                settings_.secondaryIncremental))
    rows.push_back(SecondaryRow(*layout_, pos + settings_.secondaryOffset));
  selectedRow_ = 0;
  fillGrid(rows);
  makeFirstRowCurrent();
  DisplayTotalQuantityLeft();
}

// Brings the screen up and takes the red button over from the run. DoneWithParts undoes both the
// ownership and inSawStopOptimize_, so the two methods have to stay in step.
void frmOptimize::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  calls_.run->SetOwnsRedButton(false);
  inSawStopOptimize_ = true;
  SetRedButtonDisplay();
  // Automatic cutting is offered only with IO option 2 and no defect port. Hiding the box also
  // disarms it, even if it is still ticked, because AutoPartCutArmed checks for that.
  chkNext->setVisible(services_.settings.IOOption() == 2 &&
                      vb::Trim(services_.settings.DefectPort()) == "0");
}

// ---- Cutting ----

int64_t frmOptimize::quantity(long row) const {
  if (!layout_) return 0;
  const double v = vb::Val(
      fgOptList->TextMatrix(static_cast<int>(row), static_cast<int>(layout_->GetQuantityGridCol()))
          .toStdString());
  return static_cast<int64_t>(vb::Round(v));
}

void frmOptimize::rowChanged() {
  const long row = fgOptList->Row();
  // A change of column within the same row also ends here, so the stop is not sent to the same
  // length twice.
  if (row < 0 || row == selectedRow_) return;
  selectedRow_ = row;
  SendNewMove(selectedRow_);
  DisplaySelection();
}

// Sends the row's length with the active offset to the run's move queue; a length of 30 goes out
// as REG1=30.000. The heading row sends nothing. A finished row still sends its move, although it
// cannot be cut again.
void frmOptimize::SendNewMove(long row) {
  if (row <= 0 || !layout_) return;
  const double length = vb::Val(
      fgOptList->TextMatrix(static_cast<int>(row), static_cast<int>(layout_->GetLengthGridCol()))
          .toStdString());
  calls_.run->AddMove(MoveText(calls_.offsets->ActiveOffset(), length));
}

// The button is disabled first and enabled again only for a row with quantity left, so an error on
// the way leaves PART CUT disabled.
void frmOptimize::DisplaySelection() {
  try {
    ui::setCaption(cmdPartCut, "PART CUT");
    cmdPartCut->setEnabled(false);
    if (selectedRow_ <= 0) {
      calls_.run->OnScreenLabel(-1, 1);
    } else {
      const long id = static_cast<long>(
          vb::Val(fgOptList->TextMatrix(static_cast<int>(selectedRow_), 0).toStdString()));
      calls_.run->OnScreenLabel(id, 1);
      fgOptList->ShowCell(static_cast<int>(selectedRow_), static_cast<int>(layout_->GetLengthGridCol()));
      // Operation rows carry -1 in the id column instead of a part's id, so an id of 0 or less
      // selects the operation's message for the button.
      if (settings_.secondaryOperations() && id <= 0)
        ui::setCaption(cmdPartCut,
                       QString::fromStdString(services_.settings.SecondaryOperationMessage()));
      if (quantity(selectedRow_) > 0) {
        cmdPartCut->setEnabled(true);
        cmdPartCut->setFocus();
      }
    }
    fgOptList->setFocus();
  } catch (const vb::Error& e) {
    red(e.report("DisplaySelection Error #: "));
  }
}

bool frmOptimize::AutoPartCutArmed() {
  // isHidden looks at the box's own state and not at its parents, so a hidden screen does not by
  // itself make this false.
  return !chkNext->isHidden() && chkNext->isChecked() && cmdPartCut->isEnabled();
}

void frmOptimize::GotRedButton() {
  // A direct call would run even while the button is disabled, so the state is tested here;
  // otherwise a finished row could be cut again.
  if (cmdPartCut->isEnabled()) cmdPartCut_Click();
}

void frmOptimize::cmdPartCut_Click() {
  // While the next bar is optimised its parts are being read: a cut of the list before would
  // change them under the new list's count.
  if (optimising_) return;
  if (secondaryMode_) {
    cmdPartCutDoingSinglePartForSecondaryOperation();
    return;
  }
  try {
    if (selectedRow_ > 0 && fgOptList->IsSelected(static_cast<int>(selectedRow_))) {
      const long row = selectedRow_;
      const int64_t id =
          static_cast<int64_t>(vb::Val(fgOptList->TextMatrix(static_cast<int>(row), 0).toStdString()));
      calls_.run->PrintTheLabel(static_cast<long>(id));
      // Read before the cell is set to 0, since the test for moving on needs the old value.
      const int64_t q = quantity(row);
      // The parts list first, in one transaction; the grid follows only a write that succeeded.
      if (id > 0) book_.Cut(id, stacked_);
      // A row stands for a single load of the saw, one piece or one stack, so one cut finishes it
      // whatever stacked_ is.
      fgOptList->setTextMatrix(static_cast<int>(row),
                               static_cast<int>(layout_->GetQuantityGridCol()), "0");
      CheckForZeroQuantStrikeThrough(row);
      if (q - stacked_ <= 0) QuantZeroMove();
      // Needed even after a move: when no open row follows, the selection stays on the finished
      // row and this call disables PART CUT.
      DisplaySelection();
    }
    DisplayTotalQuantityLeft();
    if (TotalQuantityIsZero()) DoneWithParts();
  } catch (const vb::Error& e) {
    red(e.report("cmdPartCut_Click Error #: "));
  }
}

// Prints no label and writes nothing to the parts list; the run counts the part itself at
// hand-back. The row is lowered by the stack and may go below zero: 1 with a stack of 2 becomes
// -1, is struck through, and the next open row below is selected.
void frmOptimize::cmdPartCutDoingSinglePartForSecondaryOperation() {
  try {
    if (selectedRow_ > 0 && fgOptList->IsSelected(static_cast<int>(selectedRow_))) {
      const long row = selectedRow_;
      const int64_t d = quantity(row) - stacked_;
      fgOptList->setTextMatrix(static_cast<int>(row),
                               static_cast<int>(layout_->GetQuantityGridCol()),
                               QString::fromStdString(vb::CStr(d)));
      const int cols = fgOptList->Cols();
      fgOptList->setCellFontStrikethru(static_cast<int>(row), 1, static_cast<int>(row), cols - 1,
                                       d <= 0);
      if (d <= 0)
        for (long r = row + 1; r < fgOptList->Rows(); ++r)
          if (quantity(r) > 0) {
            moveTo(row, r);
            break;
          }
      DisplaySelection();
    }
    DisplayTotalQuantityLeft();
    if (TotalQuantityIsZero()) DoneWithParts();
  } catch (const vb::Error& e) {
    red(e.report("cmdPartCut_Click Error #: "));
  }
}

// Takes the selection off the old row so that just the new one is marked. Setting the row updates
// selectedRow_ through rowChanged, so callers must not expect the old value afterwards.
void frmOptimize::moveTo(long from, long to) {
  fgOptList->setIsSelected(static_cast<int>(from), false);
  fgOptList->setRow(static_cast<int>(to));  // the row-change step queues its move
  fgOptList->setIsSelected(static_cast<int>(to), true);
}

void frmOptimize::CheckForZeroQuantStrikeThrough(long row) {
  if (!parts_ || parts_->parts.empty() || row <= 0 || row > fgOptList->Rows() - 1) return;
  const int cols = fgOptList->Cols();
  fgOptList->setCellFontStrikethru(static_cast<int>(row), 1, static_cast<int>(row), cols - 1,
                                   quantity(row) <= 0);
}

// Looks only below the current row and does not wrap round. If the operator cuts row 3 first, rows
// 1 and 2 stay open, PART CUT is disabled, and the operator has to touch one of them to go on.
void frmOptimize::QuantZeroMove() {
  if (selectedRow_ == 0 || !parts_ || parts_->parts.empty()) return;
  for (long r = selectedRow_ + 1; r < fgOptList->Rows(); ++r)
    if (quantity(r) > 0) {
      moveTo(selectedRow_, r);
      return;
    }
}

int64_t frmOptimize::TotalQuantityLeft() const {
  int64_t total = 0;
  for (long r = 1; r < fgOptList->Rows(); ++r) total += quantity(r);
  return total;
}

// Tests the rows one by one instead of the sum, because operation rows can be negative: -1 and 1
// add up to 0 while the second row is still open. A grid without pieces counts as finished.
bool frmOptimize::TotalQuantityIsZero() const {
  for (long r = 1; r < fgOptList->Rows(); ++r)
    if (quantity(r) > 0) return false;
  return true;
}

void frmOptimize::DisplayTotalQuantityLeft() {
  ui::setCaption(lblQtyLeftToCut, QString::fromStdString(vb::CStr(TotalQuantityLeft())));
}

void frmOptimize::releaseParts() {
  parts_.reset();
  book_.Release();
}

// Reached when no row is open and also from DONE, so open rows may remain. A secondary job ends
// with MainCQPartCut, which has the run count the part; a bar ends with UpdateQuantity, its pieces
// having been written as they were cut.
void frmOptimize::DoneWithParts() {
  CutListRunApi& run = *calls_.run;
  if (secondaryMode_) {
    SetForStopModeOptimize();
    Hide();
    run.ShowRunScreen();
    host().pumpEvents();
    // The program ended meanwhile: the part is neither counted nor labelled for it.
    if (programEnding()) return;
    run.SetOwnsRedButton(true);
    inSawStopOptimize_ = false;
    run.MainCQPartCut();
    return;
  }
  // Has to be asked before releaseParts lets go of the book. The answer is kept for ArePartsLeft,
  // which the run can call after the screen has closed.
  partsLeft_ = book_.PartsLeft();  // FindPartsLeft
  releaseParts();
  Hide();
  run.ShowRunScreen();
  run.UpdateQuantity();
  run.SetOwnsRedButton(true);
  inSawStopOptimize_ = false;
  // In single-list mode the bar counts once for the sync however many pieces it gave, and the
  // message about no parts left is not shown.
  if (services_.settings.SingleCutlistMode()) {
    run.CountForSync(1);  // one count for the whole bar
    run.SetSyncAutoContinue(false);
    run.CHECKFORSYNCFLAG();
  } else if (!partsLeft_) {
    red(kNoPartsLeft);
  }
}

void frmOptimize::cmdDone_Click() {
  if (optimising_) return;
  Timer1.setEnabled(false);
  // DoneWithParts reads secondaryMode_ to choose its path, so the reset to stop mode must come
  // after it. The other way round, a secondary job would be closed as a bar and its part never
  // counted.
  DoneWithParts();
  SetForStopModeOptimize();
}

void frmOptimize::SetRedButtonDisplay() {
  const bool board = vb::Trim(services_.settings.DefectPort()) != "0";
  // The red hint shows when a defect port is set, meaning anything but "0" after trimming, or when
  // a pendant is present.
  Shape1->setVisible(board || calls_.shell->PendantPresent());
}

void frmOptimize::Timer1_Timer() {
  // Flips on each tick of the one-second timer, so the loading note alternates between yellow and
  // the screen's own green.
  stackNoteYellow_ = !stackNoteYellow_;
  ui::setBackColor(lblCQStackParts, stackNoteYellow_ ? kYellow : kDarkGreen);
}

}  // namespace tsst::cutlist

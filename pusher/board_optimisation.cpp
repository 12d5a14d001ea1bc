/*
 * Takes one board from its marked defects to a started run in a fixed order, where each step reads
 * what the one before left behind. The new board grows in next_ and reaches the run in a single
 * TakeBoard, so a step that fails earlier hands over nothing half built. The wanted parts are held
 * twice: subParts_ has the lengths and quantities that the fill uses up, and parts_ has the ids
 * that LayOutBoardCuts later matches to the chosen cuts by length. Only the fill may leave the
 * loop; it works on copies, and its result is dropped if the board has changed meanwhile.
 */
#include "pusher/board_optimisation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/off_loop.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr const char* kNothingFits = "No Parts Could Be Found That Fit The Clear Span(s).";
constexpr const char* kTryLonger = "Try a longer piece or reduce the # of stacked parts.";

}  // namespace

// The first four arguments are kept as references and must outlive the optimiser; only the message
// callback is taken over.
PusherBoardOptimiser::PusherBoardOptimiser(Services& services, const Runs& runs, PusherRun& run,
                                           Slot<CutListRunApi>& cutListRun,
                                           std::function<void(const std::string&)> queueMessage)
    : services_(services),
      runs_(runs),
      run_(run),
      cutListRun_(cutListRun),
      queueMessage_(std::move(queueMessage)) {}

// The early returns all come after NewBoard, so a call that stops half way has still reset the
// run.
void PusherBoardOptimiser::OptimizePusherBoard(std::shared_ptr<cKnots> knots,
                                               const std::vector<BarPart>& barParts,
                                               bool offLoop) {
  const Settings& s = services_.settings;
  PusherRunScreen* screen = run_.screen();
  // 1. A new board: nothing loaded, no run.
  run_.NewBoard();
  // Drops whatever an earlier call left unfinished. A call that is still waiting in FillClearSpans
  // notices the change, because its board is no longer the one in next_.
  next_ = PusherBoard();
  // 2. The I/O options that run boards automatically.
  if (s.IOOption() == 3) run_.RunAutomatically();
  if (s.IOOption() == 1) {
    run_.moves().SendPLCCode0106();
    host().sleepMs(100);
    run_.RunAutomatically();
  }
  // Without knots there is no board, but the run has been reset and may already have been set to
  // run automatically.
  if (!knots) return;
  // 3. The defects with their end settings and merged hard defects.
  fromDefecting_ = knots->DefectOptimize();
  knots->AdjustEndSettings(runs_.runSource());
  knots->ProcessTheKnots();
  // 4. Clear boards and sections.
  auto board = std::make_shared<cBoard>(services_);
  // The knots must be set first, since the boards are worked out from them, and sections are
  // numbered within each board.
  board->setKnots(knots);
  board->DetermineTheBoards();
  board->SectionTheBoards();
  // LayOutBoardCuts takes the board from next_, not from a parameter, so it has to be stored
  // before that step.
  next_.Made(board);
  // 5. The parts wanted.
  const RunSource source = runs_.runSource();
  if (source == RunSource::Batch || source == RunSource::AutoPusher) {
    BuildBarPartList(barParts);
  } else {
    if (s.StackedExtrusionsFeature()) {
      try {
        // A count of zero or less is taken as one piece. The stack has to be set before
        // BuildCutQueuePartList, which reads it back from the run's state.
        run_.StackPieces(static_cast<int16_t>(std::max(1L, cutListRun_->StackedExtrusions())));
      } catch (const vb::Error& e) {
        // A typed count no board can take: said, and no run starts.
        services_.ShowRedMessage(e.report());
        return;
      }
    }
    const int16_t stacked = run_.state().stackedPieces();
    if (screen) {
      screen->ShowStackNote(stacked >= 2 ? "NOTE: Load " + std::to_string(stacked) +
                                               " Pieces of Material"
                                         : std::string());
    }
    // The part list is read over the connection stored here; without one it stays empty.
    OpenCutQueueConnection();
    BuildCutQueuePartList();
  }
  // 6, 7. The clear spans filled, or nothing fits.
  bool nothingFits = true;
  // On false, next_ may already belong to another call, so this one leaves without touching it or
  // the run.
  if (!FillClearSpans(board, nothingFits, offLoop)) return;
  if (nothingFits) {
    if (s.IOOption() == 1) {
      host().sleepMs(100);
      run_.moves().SendPLCCode0107();
    }
    if (fromDefecting_ && showDefecting) showDefecting();
    std::string text = kNothingFits;
    if (s.StackedExtrusionsFeature()) text += std::string("\r\n") + kTryLonger;
    if (queueMessage_) queueMessage_(text);
    return;
  }
  // 8. Layout, positions table, the board handed to the run, saw plan; a step that failed
  // starts no run.
  if (!LayOutBoardCuts() || !openRunRows() ||
      !run_.positions().BuildSawPositions(SawPositionSource{
          .eob = board->EOB(),
          .effectEOB = board->EffectEOB(),
          .cuts = *next_.cuts(),
          .parts = next_.rows(),
          .connection = next_.connection(),
          .groupingQtyLeft = groupingQtyLeft_,
          .barParts = &barParts,
          .autoPusherPrintLabels = run_.AutoPusherPrintLabels()})) {
    // LayOutBoardCuts collects the ids that openRunRows queries, and the positions use both the
    // cuts and the rows, so the first failure skips the rest. Both the run's side and the board
    // being built are then emptied.
    run_.ReleasePusherBoard();
    next_ = PusherBoard();
    return;
  }
  next_.LayoutRead(layout_);
  // The exchange leaves an empty board in next_, so the optimiser keeps no hold on the one the run
  // now has.
  run_.TakeBoard(std::exchange(next_, PusherBoard()));
  run_.BuildSawBoard();
  // 9 to 13. The run screen.
  run_.BoardStarted();
  if (screen) screen->Display(run_.state().autoRunMode(), fromDefecting_);
  if (screen) {
    // A cut list shows its parts grid and keeps the stack note set earlier; for the other sources
    // both are cleared.
    if (runs_.runSource() == RunSource::CutList) {
      screen->ShowPartsGrid(true, runPartIds_);
    } else {
      screen->ShowStackNote({});
      screen->ShowPartsGrid(false, {});
    }
  }
  run_.PlotBoardAndEstimate();
  // 14. The buttons for the first move.
  firstMoveButtons();
}

// Settles whether the board counts as loaded, then sets the buttons from that. A board from the
// defecting screen counts as loaded at once; any other only if the pusher already stands at the
// load position for its length.
void PusherBoardOptimiser::firstMoveButtons() {
  PusherRunScreen* screen = run_.screen();
  const PusherRunState& state = run_.state();
  const bool autoRun = state.autoRunMode();
  if (fromDefecting_) {
    run_.LoadChecked(true);
    const cSawBoard* plan = run_.plan();
    // The plan can be absent or empty, and its items count from 1, so the first saw position is
    // read only after both checks.
    if (!autoRun && plan && plan->Count() > 0) {
      run_.moves().PrinterPreMove(plan->Item(1).TSPosition);
    }
  } else {
    run_.LoadChecked(run_.moves().AtLoadPosition(run_.positions().PusherBoardLength()));
  }
  // Without a screen the loaded state above is still set; only the buttons are skipped.
  if (!screen) return;
  const bool loaded = state.boardLoaded();
  const int loadOut = loaded ? 0 : state.positioningMoveSent() ? 1 : 2;
  if (!autoRun) {
    screen->EnableLoadOut(loadOut);
    screen->SetMoveButton(loaded, loaded ? 0 : 5);
  } else {
    screen->EnableAutoRunLoadOut(loadOut);
    screen->EnableAutoRunGoButton(loaded ? 2 : 0);
  }
}

void PusherBoardOptimiser::OpenCutQueueConnection() { next_.ListOpened(cutListRun_->DBCon()); }

bool PusherBoardOptimiser::BuildBarPartList(const std::vector<BarPart>& barParts) {
  subParts_ = cutlist::cSubParts();
  const Settings& s = services_.settings;
  // The kerf is brought to the unit of the lengths: 0.125 at 25.4 units per inch becomes 3.175.
  const double kerf = s.SawKerf(0) * s.UnitsPerInch();
  auto parts = std::make_shared<WantedParts>();
  parts->reserve(barParts.size());
  for (std::size_t i = 0; i < barParts.size(); ++i) {
    const double length = barParts[i].Length;
    subParts_.AddLength(1, length, length + kerf);
    // The index in barParts serves as the part's id. Each entry is one piece, so two bar parts of
    // equal length still get ids of their own.
    parts->push_back({static_cast<long>(i), length, 1, 1});
  }
  parts_ = std::move(parts);
  return true;
}

// The grouping's rows with enough left for one stack, as the list holds them now: read once
// and kept while neither the list nor what selects them changes.
bool PusherBoardOptimiser::BuildCutQueuePartList() {
  const Settings& s = services_.settings;
  // The old list is cleared before anything can fail. After an early return or an error there are
  // no parts, and FillClearSpans then reports that nothing fits.
  subParts_ = cutlist::cSubParts();
  parts_.reset();
  groupingQtyLeft_ = 0;
  run_.DropRunRows();
  try {
    const long grouping = cutListRun_->CurrentPartGroupingNum();
    const auto conn = next_.connection();
    if (!conn) return true;
    layout_ = layouts_.Read(services_.folders.LayoutDbPath(), s.SecondaryOperationDBName());
    KeptPartList::Query query;
    if (!cutListRun_->PartGroupingSelection(grouping, query.selection, query.params)) {
      return true;
    }
    query.quantityColumn = layout_->GetQuantityDBName();
    query.lengthColumn = layout_->GetLengthDBName();
    query.bySeqNum = s.OrderByOption() == 1;
    query.stack = run_.state().stackedPieces();
    const double kerf = s.SawKerf(0) * s.UnitsPerInch();
    parts_ = keptParts_->Rows(conn, query);
    for (const WantedPart& part : *parts_) {
      // Each full stack is one piece; fewer than a stack left is not offered.
      if (query.stack == 1 || part.pieces > 0) {
        subParts_.AddLength(part.pieces, part.length, part.length + kerf);
      }
      // Added outside the condition above, so a row too small for a full stack still counts in
      // what the grouping has left.
      groupingQtyLeft_ += part.quantity;
    }
    next_.PartsListed(keptParts_);
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    return false;
  }
}

bool PusherBoardOptimiser::openRunRows() {
  const auto conn = next_.connection();
  // Bar parts have no database rows, so for them, or without a connection, there is nothing to
  // read and the step counts as done.
  if (runs_.runSource() != RunSource::CutList || !conn) return true;
  try {
    // A part cut several times appears once per piece, so ids 7, 3, 7 become 3, 7 and the query
    // asks for each row once. A copy is sorted because runPartIds_ must stay in board order for
    // the screen.
    std::vector<long> ids = runPartIds_;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::string sql = "SELECT * FROM tblParts WHERE AutoIDNum IN (";
    std::vector<db::Value> params;
    for (long id : ids) {
      sql += params.empty() ? "?" : ", ?";
      params.emplace_back(id);
    }
    // With no ids the list becomes IN (NULL), which is valid SQL and matches no row, where empty
    // brackets could be a syntax error.
    sql += params.empty() ? "NULL)" : ")";
    next_.RowsRead(std::make_unique<db::Recordset>(db::Recordset::query(conn, sql, params)));
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    return false;
  }
}

namespace {

// One clear section to fill, and one cut chosen for a section.
struct OpenSection {
  // Both count from 1, as the board numbers them.
  int ib = 0, isec = 0;
  double lenLeft = 0;
};
struct ChosenCut {
  int ib = 0, isec = 0;
  double cutLength = 0, partLength = 0;
};
struct SpanFill {
  std::vector<ChosenCut> cuts;
  cutlist::cSubParts parts;
  std::string error;  // a failure's report; the cuts before it stand
};

// Pure work on copies: fills each open section in turn with the best mix of the parts left.
SpanFill fillSections(const std::vector<OpenSection>& sections, cutlist::cSubParts parts,
                      const cutlist::OptimiserSettings& settings) {
  // parts shrinks from section to section, so earlier sections choose first and a piece used there
  // is not offered again.
  SpanFill out;
  try {
    cutlist::cAllOpt opt(settings);
    for (const OpenSection& sec : sections) {
      if (sec.lenLeft < parts.SmallestLengthLeft()) continue;
      // One optimiser serves all sections; the reset comes before the new span and sizes so that
      // the last section's do not mix with them.
      opt.Reset();
      opt.setClearSpan(sec.lenLeft);
      for (int64_t i = 1; i <= parts.NumLengths(); ++i) {
        // The index i goes in with the size so that LengthIndex can later tell which entry of
        // parts a chosen size came from.
        opt.AddASize(parts.Quantity(i), parts.CutLength(i), parts.PartLength(i), i);
      }
      opt.FindOptimalSolution();
      if (!opt.IsSolution()) continue;
      for (int64_t k = 1; k <= opt.NumSizes(); ++k) {
        if (opt.OptQuantity(k) <= 0) continue;
        // Each piece becomes its own entry: a quantity of 3 gives three equal cuts.
        for (int64_t c = 0; c < opt.OptQuantity(k); ++c) {
          out.cuts.push_back({sec.ib, sec.isec, opt.PartCutLength(k), opt.PartLength(k)});
        }
        parts.LengthUsed(static_cast<int64_t>(std::llround(opt.LengthIndex(k))),
                         opt.OptQuantity(k));
      }
    }
  } catch (const vb::Error& e) {
    out.error = e.report();
  }
  // This stands after the catch so that the caller gets the remaining quantities even when an
  // error ended the loop early.
  out.parts = std::move(parts);
  return out;
}

}  // namespace

bool PusherBoardOptimiser::FillClearSpans(const std::shared_ptr<cBoard>& board,
                                          bool& nothingFits, bool offLoop) {
  nothingFits = true;
  // No parts is an ordinary result, not a failure: the answer is true and nothingFits stays true.
  if (subParts_.NumLengths() == 0 || !board) return true;
  const Settings& s = services_.settings;
  cutlist::OptimiserSettings settings;
  settings.UnitsPerInch = s.UnitsPerInch();
  settings.FirstFit = s.FirstFit();
  settings.MaxIter = s.MaxIter();
  std::vector<OpenSection> sections;
  for (int ib = 1; ib <= board->NumBoards(); ++ib) {
    for (int isec = 1; isec <= board->NumSections(ib); ++isec) {
      // Only sections of type A are offered to the fill.
      if (board->TypeA(ib, isec)) sections.push_back({ib, isec, board->LenLeft(ib, isec)});
    }
  }
  std::optional<SpanFill> fill;
  if (offLoop) {
    // A stop-all while the spans are filled releases the run's board; another board begun
    // meanwhile replaces this one. Either way the fill is not applied.
    const long released = run_.boardsReleased();
    // Used only for comparing addresses. OptimizePusherBoard holds the board by shared_ptr during
    // the wait, so no new board can appear at the same address.
    const cBoard* building = next_.clearBoards();
    if (waitScreen) waitScreen(true);
    try {
      // The lambda captures copies, so the worker shares nothing with members that the loop may
      // change while it waits.
      fill = runOffLoop<SpanFill>(
          [sections, parts = subParts_, settings] { return fillSections(sections, parts, settings); });
    } catch (...) {
      // The wait screen has to come down before the error travels on, or it would stay up.
      if (waitScreen) waitScreen(false);
      throw;
    }
    if (waitScreen) waitScreen(false);
    // Refused (another long work runs), or the board went while the work ran.
    if (!fill || run_.boardsReleased() != released || next_.clearBoards() != building) {
      return false;
    }
  } else {
    fill = fillSections(sections, subParts_, settings);
  }
  // The board is changed only here, back on the loop and after the checks, so a dropped fill
  // leaves no cuts on it.
  for (const ChosenCut& c : fill->cuts) {
    board->AddACut(c.ib, c.isec, c.cutLength, c.partLength, "A");
  }
  nothingFits = fill->cuts.empty();
  subParts_ = std::move(fill->parts);
  // An error is queued as a message but does not stop the board: the cuts chosen before it are
  // used.
  if (!fill->error.empty() && queueMessage_) queueMessage_(fill->error);
  return true;
}

// Walks the boards section by section with p as the running position, so that each cut starts
// where the last one ended. The cuts gather in laidOut and reach next_ only when the whole walk
// has succeeded.
bool PusherBoardOptimiser::LayOutBoardCuts() {
  const Settings& s = services_.settings;
  double clearLength = 0;
  double partsCutLength = 0;
  auto laidOut = std::make_unique<cBoardCuts>();
  runPartIds_.clear();
  const WantedParts none;
  const WantedParts& parts = parts_ ? *parts_ : none;
  // The pieces of each part given to a cut so far.
  std::vector<long> used(parts.size(), 0);
  try {
    const cBoard& board = *next_.clearBoards();
    cBoardCuts& cuts = *laidOut;
    for (int ib = 1; ib <= board.NumBoards(); ++ib) {
      clearLength += board.bend(ib) - board.bstart(ib);
      double p = board.bstart(ib);
      for (int isec = 1; isec <= board.NumSections(ib); ++isec) {
        // p jumps over the gap before a section that has cuts, but never moves back. With p at 30,
        // a section starting at 34 moves it to 34, and one starting at 29.9 leaves it at 30.
        if (board.TypeA(ib, isec) && board.NumCuts(ib, isec) > 0 &&
            p < board.SectionStart(ib, isec)) {
          p = board.SectionStart(ib, isec);
        }
        for (int icut = 1; icut <= board.NumCuts(ib, isec); ++icut) {
          cuts.AddACut();
          SawCut& cut = cuts.Cut(cuts.NumSawCuts());
          cut.CutStart = p;
          p += board.CutLength(ib, isec, icut);
          cut.CutEnd = p;
          cut.CutLength = board.CutLength(ib, isec, icut);
          cut.PartLength = board.BoardLength(ib, isec, icut);
          cut.Grade = board.Grade(ib, isec, icut);
          cut.IDNum = 0;
          // The first part of exactly this length with a piece left, in part-list order.
          for (std::size_t k = 0; k < parts.size(); ++k) {
            // The exact comparison relies on lengths coming back from the fill as they were given
            // to it. If two parts of length 24 have 2 and 3 pieces, the first two cuts get the
            // first id and the next three the second.
            if (parts[k].length == cut.PartLength && used[k] < parts[k].pieces) {
              ++used[k];
              cut.IDNum = static_cast<int>(parts[k].id);
              runPartIds_.push_back(parts[k].id);
              break;
            }
          }
          partsCutLength += cut.CutLength;
        }
      }
      // The allowance is a tenth of an inch in the current unit, 2.54 at 25.4 units per inch.
      // Going past it only shows a message; the layout carries on.
      if (p > board.bend(ib) + 0.1 * s.UnitsPerInch()) {
        services_.ShowRedMessage("Cut beyond end of board section");
      }
    }
    next_.LaidOut(std::move(laidOut), clearLength, partsCutLength);
    parts_.reset();
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    parts_.reset();
    return false;
  }
}

}  // namespace tsst

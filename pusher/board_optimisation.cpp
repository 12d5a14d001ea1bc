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

PusherBoardOptimiser::PusherBoardOptimiser(Services& services, const Runs& runs, PusherRun& run,
                                           Slot<CutListRunApi>& cutListRun,
                                           std::function<void(const std::string&)> queueMessage)
    : services_(services),
      runs_(runs),
      run_(run),
      cutListRun_(cutListRun),
      queueMessage_(std::move(queueMessage)) {}

void PusherBoardOptimiser::OptimizePusherBoard(std::shared_ptr<cKnots> knots,
                                               const std::vector<BarPart>& barParts,
                                               bool offLoop) {
  const Settings& s = services_.settings;
  PusherRunScreen* screen = run_.screen();
  // 1. A new board: nothing loaded, no run.
  run_.NewBoard();
  next_ = PusherBoard();
  // 2. The I/O options that run boards automatically.
  if (s.IOOption() == 3) run_.RunAutomatically();
  if (s.IOOption() == 1) {
    run_.moves().SendPLCCode0106();
    host().sleepMs(100);
    run_.RunAutomatically();
  }
  if (!knots) return;
  // 3. The defects with their end settings and merged hard defects.
  fromDefecting_ = knots->DefectOptimize();
  knots->AdjustEndSettings(runs_.runSource());
  knots->ProcessTheKnots();
  // 4. Clear boards and sections.
  auto board = std::make_shared<cBoard>(services_);
  board->setKnots(knots);
  board->DetermineTheBoards();
  board->SectionTheBoards();
  next_.Made(board);
  // 5. The parts wanted.
  const RunSource source = runs_.runSource();
  if (source == RunSource::Batch || source == RunSource::AutoPusher) {
    BuildBarPartList(barParts);
  } else {
    if (s.StackedExtrusionsFeature()) {
      try {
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
    OpenCutQueueConnection();
    BuildCutQueuePartList();
  }
  // 6, 7. The clear spans filled, or nothing fits.
  bool nothingFits = true;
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
    run_.ReleasePusherBoard();
    next_ = PusherBoard();
    return;
  }
  next_.LayoutRead(layout_);
  run_.TakeBoard(std::exchange(next_, PusherBoard()));
  run_.BuildSawBoard();
  // 9 to 13. The run screen.
  run_.BoardStarted();
  if (screen) screen->Display(run_.state().autoRunMode(), fromDefecting_);
  if (screen) {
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

void PusherBoardOptimiser::firstMoveButtons() {
  PusherRunScreen* screen = run_.screen();
  const PusherRunState& state = run_.state();
  const bool autoRun = state.autoRunMode();
  if (fromDefecting_) {
    run_.LoadChecked(true);
    const cSawBoard* plan = run_.plan();
    if (!autoRun && plan && plan->Count() > 0) {
      run_.moves().PrinterPreMove(plan->Item(1).TSPosition);
    }
  } else {
    run_.LoadChecked(run_.moves().AtLoadPosition(run_.positions().PusherBoardLength()));
  }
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
  partsLeft_.clear();
  const Settings& s = services_.settings;
  const double kerf = s.SawKerf(0) * s.UnitsPerInch();
  for (std::size_t i = 0; i < barParts.size(); ++i) {
    const double length = barParts[i].Length;
    subParts_.AddLength(1, length, length + kerf);
    partsLeft_.push_back({static_cast<long>(i), length, 1});
  }
  return true;
}

// The grouping's rows with enough left for one stack: the quantity and length columns checked
// against tblParts and quoted, every value bound.
bool PusherBoardOptimiser::BuildCutQueuePartList() {
  const Settings& s = services_.settings;
  subParts_ = cutlist::cSubParts();
  partsLeft_.clear();
  groupingQtyLeft_ = 0;
  run_.DropRunRows();
  try {
    const long grouping = cutListRun_->CurrentPartGroupingNum();
    const auto conn = next_.connection();
    if (!conn) return true;
    auto layout = std::make_shared<cutlist::Layout>();
    layout->LoadLayoutTable(services_.folders.LayoutDbPath());
    layout->ReadLayoutColumns(s.SecondaryOperationDBName());
    layout_ = layout;
    std::string selection;
    std::vector<db::Value> params;
    if (!cutListRun_->PartGroupingSelection(grouping, selection, params)) {
      return true;
    }
    const std::string q = conn->column("tblParts", layout->GetQuantityDBName());
    const std::string len = conn->column("tblParts", layout->GetLengthDBName());
    const std::string order =
        s.OrderByOption() == 1 ? conn->column("tblParts", "SEQ_NUM") : len;
    // Only what the fill needs is read here; the run's rows (every column, for the labels) are
    // read once the board's parts are known (openRunRows).
    const std::string sql = "SELECT AutoIDNum, " + db::quoteIdentifier(q) + ", " +
                            db::quoteIdentifier(len) + " FROM tblParts WHERE " +
                            db::quoteIdentifier(q) + " > ? AND " + selection + " ORDER BY " +
                            db::quoteIdentifier(order) + " ASC";
    const long stack = run_.state().stackedPieces();
    std::vector<db::Value> all{db::Value(long{stack > 1 ? stack - 1 : 0})};
    all.insert(all.end(), params.begin(), params.end());
    db::Recordset rs = db::Recordset::query(conn, sql, all);
    const double kerf = s.SawKerf(0) * s.UnitsPerInch();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      const long quantity = static_cast<long>(rs.stored(q).toDouble());
      const double length = rs.stored(len).toDouble();
      const long id = static_cast<long>(rs.stored("AutoIDNum").toDouble());
      if (stack == 1) {
        subParts_.AddLength(quantity, length, length + kerf);
        partsLeft_.push_back({id, length, quantity});
      } else {
        // Each full stack is one piece; fewer than a stack left is not offered.
        for (long left = quantity; left >= stack; left -= stack) {
          subParts_.AddLength(1, length, length + kerf);
          partsLeft_.push_back({id, length, 1});
        }
      }
      groupingQtyLeft_ += quantity;
    }
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    return false;
  }
}

bool PusherBoardOptimiser::openRunRows() {
  const auto conn = next_.connection();
  if (runs_.runSource() != RunSource::CutList || !conn) return true;
  try {
    std::vector<long> ids = runPartIds_;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::string sql = "SELECT * FROM tblParts WHERE AutoIDNum IN (";
    std::vector<db::Value> params;
    for (long id : ids) {
      sql += params.empty() ? "?" : ", ?";
      params.emplace_back(id);
    }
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
  SpanFill out;
  try {
    cutlist::cAllOpt opt(settings);
    for (const OpenSection& sec : sections) {
      if (sec.lenLeft < parts.SmallestLengthLeft()) continue;
      opt.Reset();
      opt.setClearSpan(sec.lenLeft);
      for (int64_t i = 1; i <= parts.NumLengths(); ++i) {
        opt.AddASize(parts.Quantity(i), parts.CutLength(i), parts.PartLength(i), i);
      }
      opt.FindOptimalSolution();
      if (!opt.IsSolution()) continue;
      for (int64_t k = 1; k <= opt.NumSizes(); ++k) {
        if (opt.OptQuantity(k) <= 0) continue;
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
  out.parts = std::move(parts);
  return out;
}

}  // namespace

bool PusherBoardOptimiser::FillClearSpans(const std::shared_ptr<cBoard>& board,
                                          bool& nothingFits, bool offLoop) {
  nothingFits = true;
  if (subParts_.NumLengths() == 0 || !board) return true;
  const Settings& s = services_.settings;
  cutlist::OptimiserSettings settings;
  settings.UnitsPerInch = s.UnitsPerInch();
  settings.FirstFit = s.FirstFit();
  settings.MaxIter = s.MaxIter();
  std::vector<OpenSection> sections;
  for (int ib = 1; ib <= board->NumBoards(); ++ib) {
    for (int isec = 1; isec <= board->NumSections(ib); ++isec) {
      if (board->TypeA(ib, isec)) sections.push_back({ib, isec, board->LenLeft(ib, isec)});
    }
  }
  std::optional<SpanFill> fill;
  if (offLoop) {
    // A stop-all while the spans are filled releases the run's board; another board begun
    // meanwhile replaces this one. Either way the fill is not applied.
    const long released = run_.boardsReleased();
    const cBoard* building = next_.clearBoards();
    if (waitScreen) waitScreen(true);
    try {
      fill = runOffLoop<SpanFill>(
          [sections, parts = subParts_, settings] { return fillSections(sections, parts, settings); });
    } catch (...) {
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
  for (const ChosenCut& c : fill->cuts) {
    board->AddACut(c.ib, c.isec, c.cutLength, c.partLength, "A");
  }
  nothingFits = fill->cuts.empty();
  subParts_ = std::move(fill->parts);
  if (!fill->error.empty() && queueMessage_) queueMessage_(fill->error);
  return true;
}

bool PusherBoardOptimiser::LayOutBoardCuts() {
  const Settings& s = services_.settings;
  double clearLength = 0;
  double partsCutLength = 0;
  auto laidOut = std::make_unique<cBoardCuts>();
  runPartIds_.clear();
  try {
    const cBoard& board = *next_.clearBoards();
    cBoardCuts& cuts = *laidOut;
    for (int ib = 1; ib <= board.NumBoards(); ++ib) {
      clearLength += board.bend(ib) - board.bstart(ib);
      double p = board.bstart(ib);
      for (int isec = 1; isec <= board.NumSections(ib); ++isec) {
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
          // The first part of exactly this length with some left, in part-list order.
          for (PartLeft& part : partsLeft_) {
            if (part.Length == cut.PartLength && part.QTYLEFT > 0) {
              --part.QTYLEFT;
              cut.IDNum = static_cast<int>(part.IDNum);
              runPartIds_.push_back(part.IDNum);
              break;
            }
          }
          partsCutLength += cut.CutLength;
        }
      }
      if (p > board.bend(ib) + 0.1 * s.UnitsPerInch()) {
        services_.ShowRedMessage("Cut beyond end of board section");
      }
    }
    next_.LaidOut(std::move(laidOut), clearLength, partsCutLength);
    partsLeft_.clear();
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    partsLeft_.clear();
    return false;
  }
}

}  // namespace tsst

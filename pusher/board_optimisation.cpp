#include "pusher/board_optimisation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/off_loop.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr const char* kNothingFits = "No Parts Could Be Found That Fit The Clear Span(s).";
constexpr const char* kTryLonger = "Try a longer piece or reduce the # of stacked parts.";

}  // namespace

PusherBoardOptimiser::PusherBoardOptimiser(Services& services, PusherModeState& state,
                                           PusherRun& run, Slot<CutListRunApi>& cutListRun,
                                           std::function<void(const std::string&)> queueMessage)
    : services_(services),
      state_(state),
      run_(run),
      cutListRun_(cutListRun),
      queueMessage_(std::move(queueMessage)) {}

void PusherBoardOptimiser::OptimizePusherBoard(bool offLoop) {
  const Settings& s = services_.settings;
  PusherRunScreen* screen = run_.screen();
  // 1. A new board: nothing loaded, no run.
  state_.StackedPieces = 1;
  state_.DefectingStarted = false;
  state_.PusherBoardActive = false;
  state_.PusherBoardLoaded = false;
  state_.PusherAutoRunMode = false;
  state_.AutoRunStarted = false;
  state_.AutoRunPaused = false;
  // 2. The I/O options that run boards automatically.
  if (s.IOOption() == 3) state_.PusherAutoRunMode = true;
  if (s.IOOption() == 1) {
    run_.moves().SendPLCCode0106();
    host().sleepMs(100);
    state_.PusherAutoRunMode = true;
  }
  if (!state_.CurrentKnots) return;
  // 3. The defects with their end settings and merged hard defects.
  cKnots& knots = *state_.CurrentKnots;
  state_.BoardFromDefecting = knots.DefectOptimize();
  knots.AdjustEndSettings();
  knots.ProcessTheKnots();
  // 4. Clear boards and sections.
  state_.CurrentBoard = std::make_shared<cBoard>(services_);
  state_.CurrentBoard->setKnots(state_.CurrentKnots);
  state_.CurrentBoard->DetermineTheBoards();
  state_.CurrentBoard->SectionTheBoards();
  // 5. The parts wanted.
  if (s.RunSource() == 1 || s.RunSource() == 2) {
    BuildBarPartList();
  } else {
    if (s.StackedExtrusionsFeature()) {
      try {
        state_.StackedPieces = static_cast<int16_t>(std::max(1L, cutListRun_->StackedExtrusions()));
      } catch (const vb::Error& e) {
        // A typed count no board can take: said, and no run starts.
        services_.ShowRedMessage(e.report());
        return;
      }
    }
    if (screen) {
      screen->ShowStackNote(state_.StackedPieces >= 2
                                ? "NOTE: Load " + std::to_string(state_.StackedPieces) +
                                      " Pieces of Material"
                                : std::string());
    }
    OpenCutQueueConnection();
    BuildCutQueuePartList();
  }
  // 6, 7. The clear spans filled, or nothing fits.
  bool nothingFits = true;
  if (!FillClearSpans(nothingFits, offLoop)) return;
  if (nothingFits) {
    if (s.IOOption() == 1) {
      host().sleepMs(100);
      run_.moves().SendPLCCode0107();
    }
    if (state_.BoardFromDefecting && showDefecting) showDefecting();
    std::string text = kNothingFits;
    if (s.StackedExtrusionsFeature()) text += std::string("\r\n") + kTryLonger;
    if (queueMessage_) queueMessage_(text);
    return;
  }
  // 8. Layout, positions table, saw plan; a step that failed starts no run.
  if (!LayOutBoardCuts() || !openRunRows() ||
      !run_.positions().BuildSawPositions(SawPositionSource{
                                .eob = state_.CurrentBoard->EOB(),
                                .effectEOB = state_.CurrentBoard->EffectEOB(),
                                .cuts = *state_.CurrentBoardCuts,
                                .parts = state_.PusherPartsRecordset.get(),
                                .connection = state_.PusherConnection,
                                .groupingQtyLeft = state_.GroupingQtyLeft,
                                .barParts = &state_.BarPartList,
                                .autoPusherPrintLabels = state_.AutoPusherPrintLabels})) {
    run_.ReleasePusherBoard();
    return;
  }
  run_.BuildSawBoard();
  // 9 to 13. The run screen.
  state_.PusherBoardActive = true;
  state_.DefectingScreenActive = false;
  run_.SetAwaitingRunDone(false);
  if (screen) screen->Display(state_.PusherAutoRunMode, state_.BoardFromDefecting);
  state_.FirstMoveSpeedSent = false;
  state_.RunSpeedSent = false;
  if (screen) {
    if (s.RunSource() == 0) {
      screen->ShowPartsGrid(true, state_.RunPartIDs);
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
  const bool autoRun = state_.PusherAutoRunMode;
  if (state_.BoardFromDefecting) {
    state_.PusherBoardLoaded = true;
    if (!autoRun && state_.CurrentSawBoard && state_.CurrentSawBoard->Count() > 0) {
      run_.moves().PrinterPreMove(state_.CurrentSawBoard->Item(1).TSPosition);
    }
  } else {
    state_.PusherBoardLoaded = run_.moves().AtLoadPosition(run_.positions().PusherBoardLength());
  }
  if (!screen) return;
  const int loadOut = state_.PusherBoardLoaded ? 0 : state_.PositioningMoveSent ? 1 : 2;
  if (!autoRun) {
    screen->EnableLoadOut(loadOut);
    screen->SetMoveButton(state_.PusherBoardLoaded, state_.PusherBoardLoaded ? 0 : 5);
  } else {
    screen->EnableAutoRunLoadOut(loadOut);
    screen->EnableAutoRunGoButton(state_.PusherBoardLoaded ? 2 : 0);
  }
}

void PusherBoardOptimiser::OpenCutQueueConnection() {
  state_.PusherConnection = cutListRun_->DBCon();
}

bool PusherBoardOptimiser::BuildBarPartList() {
  subParts_ = cutlist::cSubParts();
  partsLeft_.clear();
  const Settings& s = services_.settings;
  const double kerf = s.SawKerf(0) * s.UnitsPerInch();
  for (std::size_t i = 0; i < state_.BarPartList.size(); ++i) {
    const double length = state_.BarPartList[i].Length;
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
  state_.GroupingQtyLeft = 0;
  state_.PusherPartsRecordset.reset();
  try {
    state_.PusherGroupingNum = cutListRun_->CurrentPartGroupingNum();
    const auto conn = state_.PusherConnection;
    if (!conn) return true;
    auto layout = std::make_shared<cutlist::Layout>();
    layout->LoadLayoutTable(services_.folders.LayoutDbPath());
    layout->ReadLayoutColumns(s.SecondaryOperationDBName());
    state_.PusherLayout = layout;
    std::string selection;
    std::vector<db::Value> params;
    if (!cutListRun_->PartGroupingSelection(state_.PusherGroupingNum, selection, params)) {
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
    std::vector<db::Value> all{db::Value(long{state_.StackedPieces > 1 ? state_.StackedPieces - 1 : 0})};
    all.insert(all.end(), params.begin(), params.end());
    db::Recordset rs = db::Recordset::query(conn, sql, all);
    const double kerf = s.SawKerf(0) * s.UnitsPerInch();
    const long stack = state_.StackedPieces;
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
      state_.GroupingQtyLeft += quantity;
    }
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    return false;
  }
}

bool PusherBoardOptimiser::openRunRows() {
  const auto conn = state_.PusherConnection;
  if (services_.settings.RunSource() != 0 || !conn) return true;
  try {
    std::vector<long> ids = state_.RunPartIDs;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::string sql = "SELECT * FROM tblParts WHERE AutoIDNum IN (";
    std::vector<db::Value> params;
    for (long id : ids) {
      sql += params.empty() ? "?" : ", ?";
      params.emplace_back(id);
    }
    sql += params.empty() ? "NULL)" : ")";
    state_.PusherPartsRecordset =
        std::make_unique<db::Recordset>(db::Recordset::query(conn, sql, params));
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

bool PusherBoardOptimiser::FillClearSpans(bool& nothingFits, bool offLoop) {
  nothingFits = true;
  if (subParts_.NumLengths() == 0 || !state_.CurrentBoard) return true;
  const Settings& s = services_.settings;
  cutlist::OptimiserSettings settings;
  settings.UnitsPerInch = s.UnitsPerInch();
  settings.FirstFit = s.FirstFit();
  settings.MaxIter = s.MaxIter();
  const std::shared_ptr<cBoard> board = state_.CurrentBoard;
  std::vector<OpenSection> sections;
  for (int ib = 1; ib <= board->NumBoards(); ++ib) {
    for (int isec = 1; isec <= board->NumSections(ib); ++isec) {
      if (board->TypeA(ib, isec)) sections.push_back({ib, isec, board->LenLeft(ib, isec)});
    }
  }
  std::optional<SpanFill> fill;
  if (offLoop) {
    if (waitScreen) waitScreen(true);
    try {
      fill = runOffLoop<SpanFill>(
          [sections, parts = subParts_, settings] { return fillSections(sections, parts, settings); });
    } catch (...) {
      if (waitScreen) waitScreen(false);
      throw;
    }
    if (waitScreen) waitScreen(false);
    // Refused (another long work runs), or the board went while the work ran (the stop-all).
    if (!fill || state_.CurrentBoard != board) return false;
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
  state_.BoardClearLength = 0;
  state_.BoardPartsCutLength = 0;
  state_.CurrentBoardCuts = std::make_unique<cBoardCuts>();
  state_.RunPartIDs.clear();
  try {
    const cBoard& board = *state_.CurrentBoard;
    cBoardCuts& cuts = *state_.CurrentBoardCuts;
    for (int ib = 1; ib <= board.NumBoards(); ++ib) {
      state_.BoardClearLength += board.bend(ib) - board.bstart(ib);
      state_.EstimateClearLength = state_.BoardClearLength;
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
              state_.RunPartIDs.push_back(part.IDNum);
              break;
            }
          }
          state_.BoardPartsCutLength += cut.CutLength;
        }
      }
      state_.PartsOnBoard = cuts.NumSawCuts();
      if (p > board.bend(ib) + 0.1 * s.UnitsPerInch()) {
        services_.ShowRedMessage("Cut beyond end of board section");
      }
    }
    partsLeft_.clear();
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    partsLeft_.clear();
    return false;
  }
}

}  // namespace tsst

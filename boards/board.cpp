/*
 * Turns a list of defects into the clear spans that parts can be cut from, divides each span at
 * its B defects, and keeps account of the cuts placed in the pieces. DetermineTheBoards comes
 * first and leaves the spans without sections; SectionTheBoards then fills them, and AddACut and
 * GetBSectionLengthLeft need those sections. The defect list is shared with the caller and must be
 * set before the spans are determined. These four steps catch a vb::Error and show it in red,
 * while the plain accessors let it through.
 */
#include "boards/board.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "config/services.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// A clear span must be longer than this (inches) plus one kerf to count.
constexpr double kMinSpanInches = 1.0;

// The test for i < 1 comes before the cast, so a negative index cannot wrap round to a huge one.
template <typename T>
const T& at1(const std::vector<T>& list, int i) {
  if (i < 1 || static_cast<std::size_t>(i) > list.size()) throw vb::subscriptError();
  return list[static_cast<std::size_t>(i - 1)];
}

// Strips blanks only, not tabs; a text of nothing but blanks gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

cBoard::cBoard(Services& services) : services_(services) { ResetBoard(); }

const ClearBoard& cBoard::board(int ib) const { return at1(boards_, ib); }
const BoardSection& cBoard::section(int ib, int isec) const {
  return at1(board(ib).Sections, isec);
}
// Reuses the const lookup with its checks; const may be cast away because this overload is chosen
// only for a non-const cBoard.
BoardSection& cBoard::section(int ib, int isec) {
  return const_cast<BoardSection&>(std::as_const(*this).section(ib, isec));
}
const SectionCut& cBoard::cut(int ib, int isec, int icut) const {
  return at1(section(ib, isec).Cuts, icut);
}

void cBoard::report(const vb::Error& e) const { services_.ShowRedMessage(e.report()); }

void cBoard::setOperator(const std::string& text) { operator_ = trimmed(text); }
void cBoard::setSupplier(const std::string& text) { supplier_ = trimmed(text); }

void cBoard::DetermineTheBoards() {
  try {
    const double unitsPerInch = services_.settings.UnitsPerInch();
    const double kerf = services_.settings.SawKerf(0) * unitsPerInch;
    const double minSpan = kMinSpanInches * unitsPerInch + kerf;
    // The old spans go before the list is checked, so a missing list leaves no boards instead of
    // stale ones.
    boards_.clear();
    if (!knots_) throw vb::Error(91, "Object variable or With block variable not set");
    const cKnots& knots = *knots_;
    eob_ = knots.EOB();
    effectEOB_ = knots.EffectiveEOB();

    // The hard knots that lie in the usable board.
    std::vector<cKnot> counted;
    lengthOfKnots_ = 0;
    for (int i = 1; i <= knots.NumHardKnots(); ++i) {
      const cKnot k{knots.HardKnotStart(i), knots.HardKnotEnd(i)};
      // A defect that straddles 0 or the usable end still counts, and with its full length, not
      // just the part inside.
      if (k.KE > 0 && k.KS < effectEOB_) {
        counted.push_back(k);
        lengthOfKnots_ += std::fabs(k.KE - k.KS);
      }
    }
    if (counted.empty()) {
      // Without a defect the usable length is one board however short it is; the minimum span is
      // not applied here.
      boards_.push_back({0, effectEOB_ + kerf, {}});
      return;
    }
    // Hard knots are ordered by start, so the ones that count lie between the first and the
    // last of them.
    if (counted.front().KS > minSpan) boards_.push_back({0, counted.front().KS, {}});
    for (std::size_t i = 0; i + 1 < counted.size(); ++i) {
      if (counted[i].KE + minSpan < counted[i + 1].KS) {
        boards_.push_back({counted[i].KE, counted[i + 1].KS, {}});
      }
    }
    if (counted.back().KE + minSpan < effectEOB_) {
      boards_.push_back({counted.back().KE, effectEOB_, {}});
    }
    // The kerf of the last cut may fall into the following defect.
    for (auto& b : boards_) b.bend += kerf;
    // Runs after the ends have grown by a kerf. Only starts move, so the ends compared here stay
    // fixed.
    for (std::size_t m = 0; m + 1 < boards_.size(); ++m) {
      if (boards_[m + 1].bstart - boards_[m].bend < kerf) {
        boards_[m + 1].bstart = boards_[m].bend + kerf;
      }
    }
  } catch (const vb::Error& e) {
    report(e);
  }
}

void cBoard::SectionTheBoards() {
  try {
    // A missing list counts as no B defects, so each span already determined becomes one A
    // section.
    const int numB = knots_ ? knots_->NumBKnots() : 0;
    for (auto& b : boards_) {
      b.Sections.clear();
      std::vector<std::pair<double, double>> bKnots;
      for (int i = 1; i <= numB; ++i) {
        const double s = knots_->BKnotStart(i);
        const double e = knots_->BKnotEnd(i);
        // A B defect that merely touches an end of the board is left out.
        if (s < b.bend && e > b.bstart) bKnots.emplace_back(s, e);
      }
      auto add = [&b](double start, double end, bool typeA) {
        BoardSection s;
        s.SectionStart = start;
        s.SectionEnd = end;
        s.TypeA = typeA;
        b.Sections.push_back(s);
      };
      if (bKnots.empty()) {
        add(b.bstart, b.bend, true);
      } else {
        // A B defect reaching over the start leaves no A section in front; the clamp below cuts it
        // back to bstart.
        if (bKnots.front().first > b.bstart) add(b.bstart, bKnots.front().first, true);
        for (std::size_t j = 0; j + 1 < bKnots.size(); ++j) {
          add(bKnots[j].first, bKnots[j].second, false);
          // Two B defects that touch still get an A section between them, of length 0.
          add(bKnots[j].second, bKnots[j + 1].first, true);
        }
        if (bKnots.back().second < b.bend) {
          add(bKnots.back().first, bKnots.back().second, false);
          add(bKnots.back().second, b.bend, true);
        } else {
          add(bKnots.back().first, b.bend, false);
        }
      }
      for (auto& s : b.Sections) {
        if (s.SectionStart < b.bstart) s.SectionStart = b.bstart;
        if (s.SectionEnd > b.bend) s.SectionEnd = b.bend;
        s.SectionLength = s.SectionEnd - s.SectionStart;
      }
    }
    // Sectioning again discards every cut placed.
    for (auto& b : boards_) {
      for (auto& s : b.Sections) {
        s.LenLeft = s.SectionLength;
        s.LenUsed = 0;
        s.Cuts.clear();
      }
    }
  } catch (const vb::Error& e) {
    report(e);
  }
}

// Only dCutLength, kerf included, uses up room. The record takes the part length first, the
// reverse of the parameter order.
void cBoard::AddACut(int ib, int isec, double dCutLength, double dBoardLength,
                     const std::string& sGrade) {
  try {
    BoardSection& s = section(ib, isec);
    s.Cuts.push_back({dBoardLength, dCutLength, sGrade});
    s.LenUsed += dCutLength;
    s.LenLeft = s.SectionLength - s.LenUsed;
  } catch (const vb::Error& e) {
    report(e);
  }
}

// Packs the cuts of earlier sections from the left and of later ones from the right, then takes
// this section's own cuts from what lies between. In a board [1, 40.162], 2 cut in A [1, 5] puts
// lo at 3 and 4 cut in A [6, 20] puts hi at 16, so B [5, 6] with 0.5 used has 12.5 left. A bad
// index gives 0, which looks the same as no room.
double cBoard::GetBSectionLengthLeft(int ib, int isec) {
  try {
    const ClearBoard& b = board(ib);
    const BoardSection& own = section(ib, isec);
    double lo = b.bstart;
    for (int i = 1; i < isec; ++i) {
      const BoardSection& s = section(ib, i);
      if (!s.TypeA) {
        lo += s.LenUsed;
      } else if (!s.Cuts.empty()) {
        if (lo < s.SectionStart) lo = s.SectionStart;
        lo += s.LenUsed;
      }
    }
    double hi = b.bend;
    for (int i = NumSections(ib); i > isec; --i) {
      const BoardSection& s = section(ib, i);
      if (!s.TypeA) {
        hi -= s.LenUsed;
      } else if (!s.Cuts.empty()) {
        if (hi > s.SectionEnd) hi = s.SectionEnd;
        hi -= s.LenUsed;
      }
    }
    return hi - lo - own.LenUsed;
  } catch (const vb::Error& e) {
    report(e);
    return 0;
  }
}

}  // namespace tsst

#include "pusher/run_kerf.h"

#include <algorithm>
#include <cmath>

#include "config/text_helpers.h"
#include "platform/vb/vb.h"
#include "pusher/pusher_run.h"

namespace tsst {

namespace {

bool onPlan(const cSawBoard* plan, bool boardActive) {
  return plan && boardActive && plan->CurrPos() >= 1 && plan->CurrPos() <= plan->NumPositions();
}
bool pureEnd(const cSawAction& a) { return a.EndOfPart && !a.StartOfPart; }
bool pureStart(const cSawAction& a) { return a.StartOfPart && !a.EndOfPart; }
// The loader's and clamp stops lie off the board: a kerf moves none of them.
bool offBoard(const cSawAction& a) { return a.Position < 0; }
int partEnds(const cSawBoard& plan) {
  int n = 0;
  for (int i = 1; i <= plan.NumPositions(); ++i) n += plan.Item(i).EndOfPart;
  return n;
}

// Each part end after the cursor moves by the kerfs between it and the start of its stretch;
// the stops inside a part travel with it, the clamp stops stay.
void shiftWithinStretches(cSawBoard& plan, int s, int n, double delta) {
  int c = 0;
  for (int i = s + 1; i <= n; ++i) {
    cSawAction& a = plan.Item(i);
    if (a.Action == 12 || a.Action == 13 || offBoard(a)) continue;
    if (a.EndOfPart) {
      ++c;
      a.Position += c * delta;
    } else if (a.StartOfPart) {
      c = 0;
    } else {
      a.Position += c * delta;
    }
  }
}

// A stretch whose end moved past the start of the next one pushes that stretch on, to begin a
// quarter inch beyond it.
void pushOverlappingStretches(cSawBoard& plan, int s, int n, double unitsPerInch) {
  int i = s + 1;
  while (i <= n) {
    if (!pureEnd(plan.Item(i))) {
      ++i;
      continue;
    }
    int from = i + 1;
    int next = 0;
    while (next == 0) {
      int j = from;
      while (j <= n && !pureStart(plan.Item(j))) ++j;
      if (j > n) return;  // no stretch follows
      const double end = plan.Item(i).Position;
      if (end <= plan.Item(j).Position) {
        next = j + 1;
        break;
      }
      const double d = end - plan.Item(j).Position + 0.25 * unitsPerInch;
      int m = j;
      for (; m <= n; ++m) {
        cSawAction& a = plan.Item(m);
        if (a.Action != 13 && !offBoard(a)) a.Position += d;
        if (m > j && pureEnd(a)) break;
      }
      if (m <= n) {
        next = m;  // the end of the pushed stretch is compared with the stretch after it
      } else {
        from = j + 1;  // the rest of the plan moved: look for a further stretch
      }
    }
    i = next;
  }
}

// The first part that now ends beyond the last clear board goes, with everything after it.
void dropPartsBeyondTheBoard(cSawBoard& plan, int s, int n) {
  for (int i = s + 1; i <= n; ++i) {
    const cSawAction& end = plan.Item(i);
    if (!end.EndOfPart || !(end.Position > plan.MaximumPosition)) continue;
    for (int m = i - 1; m >= s + 1; --m) {
      if (!plan.Item(m).StartOfPart) continue;
      // A start shared with the part before keeps that part's end.
      plan.ChangeNumPosition(plan.Item(m).EndOfPart ? m : m - 1);
      return;
    }
  }
}

}  // namespace

bool CurrentStopIsEndOfPart(const cSawBoard* plan, bool boardActive) {
  return onPlan(plan, boardActive) && plan->Item(plan->CurrPos()).EndOfPart;
}

std::string CurrentPartLength(const cSawBoard* plan, bool boardActive) {
  if (!onPlan(plan, boardActive)) return "NONE";
  for (int i = plan->CurrPos(); i >= 1; --i) {
    if (plan->Item(i).EndOfPart) return vb::CStr(plan->Item(i).PartLength);
  }
  return "NONE";
}

int AdjustRunKerf(cSawBoard* plan, bool boardActive, double oldKerf, double newKerf,
                  double unitsPerInch) {
  if (!plan || !boardActive) return 0;
  const double delta = newKerf - oldKerf;
  const int s = std::max(plan->CurrPos(), 1);
  const int n = plan->NumPositions();
  if (s > n) return 0;
  shiftWithinStretches(*plan, s, n, delta);
  pushOverlappingStretches(*plan, s, n, unitsPerInch);
  const int endsBefore = partEnds(*plan);
  dropPartsBeyondTheBoard(*plan, s, n);
  const int removed = endsBefore - partEnds(*plan);
  for (int i = s + 1; i <= n; ++i) {
    cSawAction& a = plan->Item(i);
    if (!offBoard(a)) a.TSPosition = plan->TotalBoardLength - a.Position;
  }
  return removed;
}

KerfComputation ComputeKerf(const std::string& currentKerf, const std::string& targetLength,
                            const std::string& measuredLength) {
  KerfComputation out;
  const std::string target = vb::Trim(targetLength);
  std::string ignored, value;
  if (vb::UCase(target) == "NONE") {
    out.message =
        "There is no Target Part Length. Computations can not be done.\r\nYou have the option to "
        "enter a New Kerf value directly.";
    return out;
  }
  if (!CheckNumberEntry("Target Part Length", target, 1, 0, 0, 0, ignored, value)) {
    out.message =
        "Target Part Length cannot be evaluated as a number. Computations can not be done.\r\nYou "
        "have the option to enter a New Kerf value directly.";
    return out;
  }
  std::string measured;
  if (!CheckNumberEntry("Measured Part Length", vb::Trim(measuredLength), 1, 0, 0, 0, out.message,
                        measured)) {
    return out;
  }
  // A part measured short of its target took more than the kerf: the kerf grows by the shortfall.
  const double adjustment = vb::Round(vb::CDbl(target) - vb::CDbl(measured), 4);
  out.ok = true;
  out.adjustment = vb::CStr(adjustment);
  out.newKerf = vb::CStr(vb::Val(currentKerf) + adjustment);
  return out;
}

std::string RemovedPartsMessage(int removedParts) {
  if (removedParts == 1) {
    return "The change in the Kerf means the last part no longer fits on this run and has been "
           "removed from this run.";
  }
  if (removedParts >= 2) {
    return "The change in the Kerf means the last " + std::to_string(removedParts) +
           " parts no longer fit on this run and has been removed from this run.";
  }
  return "";
}

// ---- The run's own plan ----

bool PusherRun::CurrentStopIsEndOfPart() const {
  return tsst::CurrentStopIsEndOfPart(plan_.get(), state_.boardActive());
}

std::string PusherRun::CurrentPartLength() const {
  return tsst::CurrentPartLength(plan_.get(), state_.boardActive());
}

void PusherRun::AdjustRunKerf(double oldKerf, double newKerf, int& removedParts) {
  removedParts = tsst::AdjustRunKerf(plan_.get(), state_.boardActive(),
                                     oldKerf, newKerf, services_.settings.UnitsPerInch());
}

void PusherRun::ShowRunTimeKerfAdjust(int openedFrom) {
  if (dialogs_.kerfAdjust) dialogs_.kerfAdjust(openedFrom);
}

}  // namespace tsst

// The MDrive's reports: short ASCII lines ended by CR, assembled one character at a time and
// dispatched on their first two characters (compared with case) in a fixed order, each as a
// typed event to the link's listener.
#include <cmath>
#include <exception>

#include "config/services.h"
#include "platform/vb/vb.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

// A strict number that does not convert: the line is dropped with a log entry.
struct BadValue {};

std::string mid(const std::string& s, size_t from1, size_t len = std::string::npos) {
  if (from1 - 1 >= s.size()) return {};
  return s.substr(from1 - 1, len);
}

// A report's leading number: blanks, tabs and line feeds are skipped; then a sign, digits, one
// decimal point and an exponent (E or e only) are read up to the first other character. Unlike
// the general Val, no "&H"/"&O" radix prefix and no "D" exponent: "&H10" reads 0, "1D2" reads 1.
double leadingNumber(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') t += c;
  auto digit = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (digit(i)) ++i;
  if (i < t.size() && t[i] == '.')
    for (++i; digit(i);) ++i;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  // What is left is a plain number (or no digits at all), which Val reads in full.
  return vb::Val(t.substr(0, i));
}

double strictNumber(const std::string& text) {
  try {
    return vb::CDbl(text);
  } catch (const vb::Error&) {
    throw BadValue{};
  }
}

}  // namespace

void DriveLink::logUnknown(const std::string& line) {
  services_.WriteLog("InBuffer:" + line);
  replyLine_.clear();
}

void DriveLink::restartSupervision() {
  tmrResponse.setEnabled(false);
  tmrResponse.setEnabled(true);
  tmrWatchDog.setEnabled(false);
  tmrWatchDog.setEnabled(true);
}

void DriveLink::setOnTarget(bool on) {
  state_.DriveOnTarget = on;
  emit onTargetChanged(on);
}

// Dispatch in the order of the report table. False: nothing took the line.
bool DriveLink::dispatch(const std::string& line) {
  if (line.size() < 2) return false;
  const std::string code = line.substr(0, 2);
  const std::string ten = mid(line, 3, 10);
  DriveEvents& n = events();
  auto startUp = [&](double value, const std::string& text = {}, const std::string& as = {}) {
    n.StartUpReport(as.empty() ? code : as, value, text);
    return true;
  };
  auto fault = [&](const std::string& text = {}) {
    n.FaultReport(code, text);
    return true;
  };

  if (code == "PA") {
    state_.CurrentPositionCounts = correction_.RemoveCorrection(leadingNumber(ten));
    n.PositionReported();
    return true;
  }
  if (code == "C1") return startUp(leadingNumber(ten));
  if (code == "C2") return true;
  if (code == "IO") return startUp(strictNumber(mid(line, 3, 1)));
  if (code == "FL") {
    if (mid(line, 3, 1) == "=") return startUp(0, mid(line, 4));
    // Without "=" the line goes on down the table, where nothing matches it.
  }
  if (code == "V3" || code == "v3") return true;
  if (code == "WH") return n.WaitScreen(false), true;
  if (code == "WS") return n.WaitScreen(true), true;
  if (code == "RM") return n.MoveComplete(), true;
  if (code == "AN") return n.Analog(leadingNumber(mid(line, 3))), true;
  if (code == "OU") return n.Output(leadingNumber(mid(line, 3, 1))), true;
  if (code == "IN") return n.Inputs(leadingNumber(mid(line, 3, 1)), leadingNumber(mid(line, 4, 1))), true;
  if (code == "HL" || code == "LL" || code == "FA" || code == "RV") return startUp(strictNumber(ten));
  if (code == "ES") return startUp(0);
  if (code == "SC" && n.SawCycled()) return true;
  if (code == "U9" || code == "M9" || code == "LO") return fault();
  if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '5') return fault();
  if ((code == "A7" || code == "L2") && n.WorkOrderSawCycled()) return true;
  if (code == "L1") return n.ReadyForNext(), true;
  if (code == "O0" || code == "O1") {
    setOnTarget(code == "O1");
    n.OnTargetReported(code == "O1");
    return true;
  }
  if (code == "ME") return fault();
  if (line.compare(0, 9, "Copyright") == 0) return startUp(0, line, "Copyright");
  if ((code == "T7" || code == "T9") && n.Loader(code)) return true;
  if (code == "T6" || code == "T5" || code == "X9") return startUp(0);
  if (code == "RA") return fault(ten);
  return false;
}

void DriveLink::DispatchMDriveLine(const std::string& line) {
  // The handlers may let events run and so dispatch further lines before they return; each
  // works on its own copy of the line.
  bool taken;
  try {
    taken = dispatch(line);
  } catch (const BadValue&) {
    // A set-up or start-up value that is not a number: the report is dropped, logged like an
    // unknown line, and the link goes on.
    taken = false;
  } catch (const std::exception&) {
    // A value no handler can use (a position beyond every format): the same.
    taken = false;
  }
  if (!taken) logUnknown(line);
}

void DriveLink::FeedMDriveChar(char ch) {
  if (state_.DriveErrorEcho) {
    events().ErrorEcho(ch);
    return;
  }
  auto line = lines_.feed(ch);
  if (!line) return;
  replyLine_ = std::move(*line);
  restartSupervision();
  const std::string copy = replyLine_;
  DispatchMDriveLine(copy);
}

void DriveLink::ParseMDriveReply() {
  if (auto c = takeChar()) FeedMDriveChar(*c);
}

}  // namespace tsst

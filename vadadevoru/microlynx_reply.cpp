#include "vadadevoru/microlynx_reply.h"

#include <cmath>
#include <exception>

#include "config/services.h"
#include "platform/vb/vb.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

// A value that is not a number: the line is dropped with a log entry.
struct BadValue {
  std::string why;
};

double strictNumber(const std::string& text) {
  try {
    return vb::CDbl(text);
  } catch (const vb::Error&) {
    throw BadValue{"not a number: \"" + text + "\""};
  }
}

bool isOneOf(const std::string& code, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (code == c) return true;
  return false;
}

}  // namespace

MicroLynxReply::MicroLynxReply(DriveLink& link) : link_(link) {
  lines_.onOverlong = [this](const std::string& start) {
    link_.services().WriteLog("InBuffer: a line longer than any report was dropped: " + start);
  };
}

void MicroLynxReply::Feed(char c) {
  if (link_.state_.DriveErrorEcho) {
    link_.events().ErrorEcho(c);
    return;
  }
  auto line = lines_.feed(c);
  if (!line) return;
  replyLine_ = std::move(*line);
  // Handlers may let events run and so take further lines before they return: each works on
  // its own copy.
  const std::string copy = replyLine_;
  Dispatch(copy);
}

void MicroLynxReply::Dispatch(const std::string& line) {
  bool taken = false;
  try {
    taken = dispatch(line);
  } catch (const BadValue& e) {
    link_.services().WriteLog("MicroLynx " + line.substr(0, 2) + ": " + e.why + "; report dropped");
    return;
  } catch (const std::exception& e) {
    link_.services().WriteLog("MicroLynx " + line.substr(0, 2) + ": " + e.what() +
                              "; report dropped");
    return;
  }
  if (!taken) replyLine_.clear();
}

bool MicroLynxReply::dispatch(const std::string& line) {
  if (line.size() < 2) return false;
  const std::string code = line.substr(0, 2);
  const std::string value = line.size() > 2 ? line.substr(2, 10) : std::string();
  DriveEvents& events = link_.events();

  if (code == "RM") return events.MoveComplete(), true;
  if (code == "PA") {
    link_.state_.CurrentPositionCounts = vb::Val(value);
    events.PositionReported();
    return true;
  }
  if (isOneOf(code, {"SA", "FA", "EA", "CA", "BA", "GA", "CT", "TM", "UT", "HL", "LL", "KA", "RV"}))
    return events.MicroLynxReport(code, strictNumber(value)), true;
  if (isOneOf(code, {"WH", "WS", "DA", "ES", "U9", "M9", "OT", "TO", "SE", "FU", "NS", "ME", "T5",
                     "X9"}))
    return events.MicroLynxReport(code, 0), true;
  if (code == "L1" || code == "L2") return true;
  // The MicroLynx sets the run screens' lamps and nothing else (no remote status, no grid).
  if (code == "O0" || code == "O1") return link_.setOnTarget(code == "O1"), true;
  if (code == "RA") {
    // The error number: the value rounded to a whole number; one outside 1 to 32767 (or no
    // number at all) is not a drive error the screen can name, and the line is dropped.
    double number = 0;
    try {
      number = vb::CDbl(value);
    } catch (const vb::Error&) {
      throw BadValue{"not an error number: \"" + value + "\""};
    }
    const double rounded = std::round(number);
    if (!(rounded >= 1 && rounded <= 32767))
      throw BadValue{"not an error number: \"" + value + "\""};
    link_.state_.DriveErrorEcho = true;
    events.MicroLynxReport(code, rounded);
    return true;
  }
  return false;
}

}  // namespace tsst

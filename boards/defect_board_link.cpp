#include "boards/defect_board_link.h"

#include <cctype>

#include "config/config_store.h"
#include "config/services.h"
#include "platform/host/host.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr char kCr = '\r';
// Counts per inch of the board's encoder: the fine one goes with drives of more than 3000
// counts per inch.
constexpr double kFineCountsPerInch = 21671;
constexpr double kCoarseCountsPerInch = 635;
constexpr int kPollMs = 5;

}  // namespace

DefectBoardLink::DefectBoardLink(Services& services, const DefectBoardCalls& calls)
    : services_(services), calls_(calls) {
  lines_.onOverlong = [this](const std::string& start) {
    services_.WriteLog("OnComm_Def: a line too long was dropped: " + start);
  };
}

std::optional<DefectBoardLine> DefectBoardLink::ParseLine(const std::string& line) {
  if (line.size() < 3) return std::nullopt;
  const std::string message = line.substr(0, 2);
  if (message != "KS" && message != "KE") return std::nullopt;
  size_t i = 2;
  while (i < line.size() && line[i] == ' ') ++i;
  size_t end = line.size();
  while (end > i && line[end - 1] == ' ') --end;
  const std::string number = line.substr(i, end - i);
  if (number.empty() || number.size() > kMaxNumberLength) return std::nullopt;
  int points = 0, digits = 0;
  for (char c : number) {
    if (c == '.') {
      ++points;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (points > 1 || digits == 0) return std::nullopt;
  return DefectBoardLine{message, vb::Val(number)};
}

double DefectBoardLink::CountToPosition(double count) const {
  const Settings& s = services_.settings;
  const double inches = count / (s.DriveScale(0) > 3000 ? kFineCountsPerInch : kCoarseCountsPerInch);
  return vb::Val(vb::Format(inches, "###0.000")) * s.UnitsPerInch();
}

void DefectBoardLink::openPort() {
  serial::SerialPort& p = port();
  p.setCommPort(static_cast<int>(vb::Val(services_.settings.DefectPort())));
  p.setSettings("9600,n,8,1");
  p.setInputLen(1);
  p.setRThreshold(1);
  p.setPortOpen(true);
}

bool DefectBoardLink::OpenComm() { return open(true); }

bool DefectBoardLink::ReopenComm() { return open(false); }

bool DefectBoardLink::open(bool switchOffOnFailure) {
  Settings& s = services_.settings;
  if (s.DemoMode()) return false;
  if (vb::Val(s.DefectPort()) <= 0) {
    reading_ = false;
    return false;
  }
  try {
    if (!port().portOpen()) openPort();
  } catch (const vb::Error& e) {
    // A board that cannot be opened at start-up is switched off for the next starts until it
    // is chosen again; one that went while the station worked keeps its port for its return,
    // and the station looks for it again and again meanwhile: logged once until it opens.
    if (switchOffOnFailure || !reopenFailing_)
      services_.WriteLog("OnComm_Def: port " + s.DefectPort() + " did not open: " + e.description());
    reopenFailing_ = !switchOffOnFailure;
    if (switchOffOnFailure) {
      s.setDefectPort("0");
      SaveConfig(services_);
    }
    reading_ = false;
    return false;
  }
  reopenFailing_ = false;
  lines_.clear();
  reading_ = true;
  return true;
}

void DefectBoardLink::ResetBoard() {
  if (port().portOpen()) port().output("R");
}

std::string DefectBoardLink::RequestVersion() {
  reading_ = false;
  // However the exchange ends, marks are read again while the port is open.
  struct Restart {
    DefectBoardLink& link;
    ~Restart() { link.reading_ = link.port().portOpen(); }
  } restart{*this};
  try {
    if (port().portOpen()) port().close();
    openPort();
  } catch (const vb::Error& e) {
    services_.WriteLog("OnComm_Def: port " + services_.settings.DefectPort() +
                       " did not open: " + e.description());
    return {};
  }
  host().pumpEvents();
  port().clearInput();
  lines_.clear();
  inputLost_ = false;
  port().output("V");
  std::string reply;
  const int64_t end = host().nowMs() + kVersionTimeoutMs;
  for (;;) {
    while (const auto c = takeChar()) {
      // An answer with characters lost from it, or lost before it in a flood, is none.
      if (inputLost_) return {};
      if (*c == kCr) return reply;
      if (*c == '<' || *c == '>') continue;
      reply += *c;
      // A board that floods the line without a CR is no board.
      if (reply.size() > 256) return {};
    }
    if (host().nowMs() >= end) return {};
    host().pumpEvents();
    host().sleepMs(kPollMs);
  }
}

void DefectBoardLink::parseOne() {
  // During the identification the characters are left to its own loop.
  if (!reading_ || !port().portOpen()) return;
  const auto c = takeChar();
  if (!c) return;
  if (const auto line = lines_.feed(*c)) handleLine(*line);
}

void DefectBoardLink::handleLine(const std::string& line) {
  const auto parsed = ParseLine(line);
  if (!parsed) {
    services_.WriteLog("OnComm_Def: line dropped: " + line);
    return;
  }
  const bool start = parsed->message == "KS";
  if (calls_.setup->PendantTestMode()) {
    // The controls test shows the board's buttons on its lamp and marks nothing.
    calls_.setup->SetPendantTestLamp(2, start);
    return;
  }
  calls_.defecting->ProcessDefectInput(parsed->message, CountToPosition(parsed->count));
}

void DefectBoardLink::onParseError(const std::exception& e) {
  services_.WriteLog(std::string("OnComm_Def: ") + e.what());
}

void DefectBoardLink::onPortGone() {
  services_.WriteLog("OnComm_Def:Port Gone");
  port().close();
  reading_ = false;
  // A line begun before the hang-up is not the start of the next.
  lines_.clear();
  if (onGone) onGone();
}

void DefectBoardLink::onInputLost() {
  lines_.lost();
  inputLost_ = true;
}

void DefectBoardLink::onLineError(int event) {
  // Break, framing, overrun, parity and buffer overflow reach us from Linux; the timeouts and
  // the DCB error stay listed though Linux never raises them.
  if (const char* text = serial::commEventText(event))
    services_.WriteLog(std::string("OnComm_Def:") + text);
}

}  // namespace tsst

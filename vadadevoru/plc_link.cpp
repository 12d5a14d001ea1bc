#include "vadadevoru/plc_link.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>

#include "config/api/operator_notices.h"
#include "config/settings.h"
#include "platform/host/termination.h"
#include "platform/host/host.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr char SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15,
               ETB = 0x17;
// The enquiry to station 1: "N", 0x20 + station, ENQ.
const std::string kEnquiry{'N', 0x21, 0x05};
constexpr int kTries = 3;

std::string hex2(int v) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
  return buf;
}

// A hexadecimal text as a number (the digits it begins with; none gives 0).
int hexValue(const std::string& text) {
  return static_cast<int>(vb::Val("&H" + text)) & 0xFFFF;
}

// The address field: the octal address as a number, plus 1, as four hexadecimal digits.
std::string addressField(const std::string& address) {
  const int octal = static_cast<int>(vb::Val("&O" + address)) & 0xFFFF;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", (octal + 1) & 0xFFFF);
  return buf;
}

char lrc(const std::string& bytes, size_t from, size_t to) {
  unsigned char x = 0;
  for (size_t i = from; i < to; ++i) x ^= static_cast<unsigned char>(bytes[i]);
  return static_cast<char>(x);
}

// V0500 read as a decimal number ("1E10" reads 10^10) as the program type. A value beyond an
// int is held at the nearest end, so that it keeps its sign and a type above 0 still reads as
// one; converting it directly is undefined (and reads negative on x86, a type that fits).
int32_t programType(double value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::max();  // no type this station knows
  const double r = std::round(value);
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// A read's data block as the PLC frames it: STX, the word's low and high bytes, ETX, and the
// check byte of the two. The check byte alone is not enough: line noise of five NUL bytes
// passes it and would read as the word 0000 ("no error", "run mode", "a program that fits").
bool wholeDataBlock(const std::string& got) {
  return got.size() == 5 && got[0] == STX && got[3] == ETX && got[4] == lrc(got, 1, 3);
}

// A failed step's reason, for the event log.
struct StepFailed {
  const char* text;
};

}  // namespace

PlcLink::PlcLink(Settings& settings, OperatorNotices& notices, Log log,
                 std::function<void()> saveConfig, Caption caption)
    : settings_(settings),
      notices_(notices),
      log_(std::move(log)),
      saveConfig_(std::move(saveConfig)),
      captionChanged_(std::move(caption)) {
  port_.setOnComm([this](int event) { OnComm(event); });
}

PlcLink::~PlcLink() {
  port_.setOnComm(nullptr);
  port_.close();
}

void PlcLink::setPlcCaption(const std::string& text) {
  caption_ = text;
  if (captionChanged_) captionChanged_(text);
}

std::string PlcLink::header(char kind, const std::string& address) const {
  std::string h;
  h += SOH;
  h += "01";  // station
  h += kind;  // '8' write, '0' read
  h += '1';   // V memory
  h += addressField(address);
  h += "00";  // complete blocks
  h += "02";  // bytes in the last block
  h += "00";  // master
  h += ETB;
  h += lrc(h, 1, 15);
  return h;
}

// One step: sends `first`, then awaits `want` characters and judges them; a wrong answer
// sends `again` (the same bytes, or a refusal) and awaits the next. The try count is tested
// before each wait, so a step refused three times sends its bytes a fourth time and fails.
// A failure is logged; the transaction then ends without EOT.
bool PlcLink::runStep(const std::string& first, const std::string& again, int want,
                      const std::function<bool(const std::string&)>& right, std::string* answer) {
  int tries = 0;
  std::string sending = first;
  for (;;) {
    if (!sending.empty()) port_.output(sending);
    ++tries;
    try {
      if (tries > kTries) throw StepFailed{"PLC: Communications Error"};
      const int64_t deadline = host().nowMs() + kPlcAnswerTimeoutMs;
      while (port_.inBufferCount() < want) {
        if (host().nowMs() >= deadline) throw StepFailed{"PLC: Time Out Error"};
        host().sleepMs(1);
      }
    } catch (const StepFailed& f) {
      if (log_) log_(f.text);
      return false;
    }
    std::string got = port_.input();
    // Characters lost to an overrun just before these: they are no answer, whatever they read.
    if (!port_.inputFollowsLoss() && right(got)) {
      if (answer) *answer = got;
      return true;
    }
    sending = again;
  }
}

bool PlcLink::WritePLCRegister(const std::string& address, std::string& value) {
  if (settings_.DemoMode()) return true;
  if (value.size() > 4) return false;
  if (value.size() < 4) value.insert(0, 4 - value.size(), '0');
  const std::string h = header('8', address);
  const int low = hexValue(value.substr(2, 2)), high = hexValue(value.substr(0, 2));
  std::string data{STX, static_cast<char>(low), static_cast<char>(high), ETX};
  data += static_cast<char>(low ^ high);
  auto isAck = [](const std::string& got) { return got.size() == 1 && got[0] == ACK; };
  try {
    port_.output(std::string(1, EOT));
    port_.setInputLen(0);
    port_.input();
    if (!runStep(kEnquiry, kEnquiry, 3, [](const std::string& got) {
          return got.size() >= 3 && got[2] == ACK;
        }, nullptr))
      return false;
    port_.setInputLen(1);
    if (!runStep(h, h, 1, isAck, nullptr)) return false;
    if (!runStep(data, data, 1, isAck, nullptr)) return false;
    port_.output(std::string(1, EOT));
    return true;
  } catch (const vb::Error&) {
    return false;
  }
}

bool PlcLink::WritePLCRegister(const std::string& address, const std::string& value) {
  std::string copy = value;
  return WritePLCRegister(address, copy);
}

std::string PlcLink::ReadPLCRegisterUntrapped(const std::string& address) {
  // Demonstration mode never opens the port: every read lands here.
  if (!port_.portOpen() || settings_.DemoMode()) {
    notices_.Tell("Tried to read from PLC when not connected. Please re-start program.");
    return "";
  }
  port_.output(std::string(1, EOT));
  const std::string h = header('0', address);
  port_.setInputLen(0);
  port_.input();
  if (!runStep(kEnquiry, kEnquiry, 3, [](const std::string& got) {
        return got.size() >= 3 && got[2] == ACK;
      }, nullptr))
    return "";
  port_.setInputLen(1);
  if (!runStep(h, h, 1, [](const std::string& got) { return got.size() == 1 && got[0] == ACK; },
               nullptr))
    return "";
  port_.setInputLen(5);
  std::string block;
  if (!runStep("", std::string(1, NAK), 5, wholeDataBlock, &block)) return "";
  port_.setInputLen(1);
  if (!runStep(std::string(1, ACK), std::string(1, ACK), 1,
               [](const std::string& got) { return got.size() == 1 && got[0] == EOT; }, nullptr))
    return "";
  return hex2(static_cast<unsigned char>(block[2])) + hex2(static_cast<unsigned char>(block[1]));
}

std::string PlcLink::ReadPLCRegister(const std::string& address) {
  try {
    return ReadPLCRegisterUntrapped(address);
  } catch (const vb::Error& e) {
    if (log_) log_("PLC: " + e.report());
    return "";
  }
}

bool PlcLink::tryOpen(int portNumber, const std::string& lineSettings,
                      const std::set<int>& others) {
  if (others.count(portNumber)) {
    if (log_) log_("PLC: port search skips COM" + std::to_string(portNumber) +
                   ", which belongs to another device");
    return false;
  }
  try {
    port_.setSettings(lineSettings);
    port_.setCommPort(portNumber);
    port_.setPortOpen(true);
  } catch (const vb::Error&) {
    return false;
  }
  return port_.portOpen();
}

bool PlcLink::FindPLCPort(const std::set<int>& others) {
  setPlcCaption("Connecting To PLC...");
  port_.close();
  const double saved = vb::Val(settings_.PLCPort());
  const bool savedValid = saved >= 1 && saved <= 255 && saved == std::floor(saved);
  if (savedValid && tryOpen(static_cast<int>(saved), settings_.PLCBaud() + ",o,8,1", others)) {
    host().sleepMs(300);
    if (WritePLCRegister("1200", "0000")) {
      setPlcCaption("PLC Found on " + settings_.PLCPort() + " at " + settings_.PLCBaud() +
                    " Baud");
      return true;
    }
  }
  struct Pass {
    const char* settings;
    const char* shown;
    const char* baud;
  };
  for (const Pass& pass : {Pass{"9600,o,8,1", " at 9600 Baud", "9600"},
                           Pass{"19200,o,8,1", " at 19,200 Baud", "19200"}}) {
    for (int i = 1; i <= 16; ++i) {
      port_.close();
      host().pumpEvents();
      // The program ended meanwhile: no further port is looked at, nothing is saved.
      if (programEnding()) return false;
      setPlcCaption("Connecting To PLC...\r\nChecking Port " + std::to_string(i) + pass.shown);
      if (!tryOpen(i, pass.settings, others)) continue;
      if (WritePLCRegister("1200", "0000")) {
        setPlcCaption("PLC Found on " + std::to_string(i) + pass.shown);
        settings_.setPLCBaud(pass.baud);
        settings_.setPLCPort(std::to_string(i));
        if (saveConfig_) saveConfig_();
        return true;
      }
    }
  }
  // Nothing answered: do not keep the last port tried from its owner.
  port_.close();
  return false;
}

bool PlcLink::InitPLC(const std::set<int>& others) {
  connected_ = false;
  if (!FindPLCPort(others)) return false;
  WritePLCRegister("1200", "0000");
  WritePLCRegister("1201", "0000");
  WritePLCRegister("0500", "0000");
  WritePLCRegister("0501", "0000");
  WritePLCRegister("0503", "0001");
  WritePLCRegister("1200", "0108");
  host().sleepMs(1200);
  // A program that does not fit has ended the program; a PLC that stopped answering is not
  // connected (the home screen offers TRY AGAIN).
  if (ReadPLCVariant() != PlcProgramCheck::Fits) return false;
  if (PLCInRunMode()) {
    connected_ = true;
    return true;
  }
  notices_.Tell(
      "The PLC is not in run mode. Open the enclosure and flip the toggle switch to the RUN "
      "position.");
  return false;
}

// The check's reads are trapped: it runs from the home screen's OK and from the drive's
// end-of-start report, where a port error must not escape. No word read is no answer: nothing
// is decided about the program, and the operator is told.
PlcProgramCheck PlcLink::notAnswering(const char* word) {
  if (log_) log_(std::string("PLC: no answer to the read of V") + word + "; program not checked");
  if (notice_) notice_(kPlcNotAnswering);
  return PlcProgramCheck::NoAnswer;
}

PlcProgramCheck PlcLink::ReadPLCVariant() {
  const std::string type = ReadPLCRegister("0500");
  if (type.empty()) return notAnswering("0500");
  settings_.setPLCProgramType(programType(vb::Val(type)));
  return CheckPLCProgram();
}

PlcProgramCheck PlcLink::CheckPLCProgram() {
  const std::string id = ReadPLCRegister("0501");
  if (id.empty()) return notAnswering("0501");
  if (id == "0020" || vb::Val(id) > 1000 || settings_.PLCProgramType() > 0) {
    notices_.Tell("THIS TALASTOP PROGRAM IS NOT COMPATIBLE WITH THIS HARDWARE");
    endProgramNow();
    return PlcProgramCheck::DoesNotFit;
  }
  return PlcProgramCheck::Fits;
}

bool PlcLink::AirPressurePresent() {
  const std::string w = ReadPLCRegister("40400");
  if (w.empty()) return false;
  return (hexValue(w) & 0x0800) != 0;
}

bool PlcLink::PLCInRunMode() {
  const std::string w = ReadPLCRegisterUntrapped("41200");
  if (w.empty()) return false;
  return (hexValue(w) & 0xC000) == 0;
}

void PlcLink::EStop() {
  if (port_.ctsHolding()) return;
  connected_ = false;
  if (onEStop_) onEStop_();
}

void PlcLink::OnComm(int event) {
  // The line hung up: every transaction now fails until the start-up finds the PLC again; the
  // log says why.
  if (event == serial::comEvPortGone) {
    if (log_) log_("PLC: Port Gone");
    return;
  }
  if (event != serial::comEvCTS) return;
  // The handler runs from the port's event: an error in it is logged, never left to end the
  // program.
  try {
    if (connected_) {
      EStop();
    } else if (port_.ctsHolding()) {
      if (onRestart_) onRestart_();
    }
  } catch (const std::exception& e) {
    if (log_) log_(std::string("PLC: ") + e.what());
  }
}

}  // namespace tsst

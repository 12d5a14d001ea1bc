// The command set: turns an action number and one value into one line of the drive's command
// language (the MDrive's or the MicroLynx's table), writes the PLC first where the action needs
// it, and hands the line to the link.
#include <optional>
#include <set>

#include "config/runs.h"
#include "config/services.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"
#include "setup/api/setup_api.h"
#include "vadadevoru/api/drive_protocol.h"
#include "vadadevoru/api/plc_api.h"
#include "vadadevoru/correction.h"
#include "vadadevoru/drive_commands.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

void MoveMiterForward() {}
void MoveMiterBackward() {}

namespace {

const char CR = '\r';

// ---- Refusals ----

// A value appended to a drive line must not carry control characters: a CR, Ctrl-C or ESC
// inside it would end the line early and start other drive commands. Command 23 carries whole
// raw lines and may end in its one carriage return.
bool valueIsSafe(long cmd, const std::string& value) {
  size_t end = value.size();
  if (cmd == 23 && end > 0 && value[end - 1] == CR) --end;
  for (size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (cmd == 23 && c > 0x7E) return false;
  }
  return true;
}

// MDrive commands whose value is read as a number of counts to move to or by.
bool takesTarget(const Settings& s, long cmd) {
  static const std::set<long> targets = {0,  1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13,
                                         14, 18, 19, 21, 36, 37, 38, 41, 42};
  if (cmd == 46) return s.BundleLoaderEdition();
  return targets.count(cmd) > 0;
}

// Commands whose line moves the stop: every target (to or by), the unload with its distance
// ("1"; "0" ends it) and the remote station's move. The homing is apart: it is what makes a stop
// homed.
bool movesStop(const Settings& s, long cmd, const std::string& value) {
  if (takesTarget(s, cmd)) return true;
  if (cmd == 9) return value == "1";
  return cmd == 54;
}
bool homes(long cmd, const std::string& value) { return cmd == 10 && vb::Val(value) != 0; }

// MDrive commands whose value the drive reads as a number as it is written (a variable, a
// speed, a flag): anything else would put other text into the drive's own assignment.
bool takesNumber(long cmd) {
  static const std::set<long> numbers = {10, 22, 50, 52, 53, 54, 58};
  return numbers.count(cmd) > 0;
}

std::string visible(const std::string& value) {
  std::string out;
  for (unsigned char c : value)
    out += (c < 0x20 || c == 0x7F) ? "<" + std::to_string(c) + ">" : std::string(1, char(c));
  return out;
}

// ---- MicroLynx ----

std::string microLynxLine(long cmd, const std::string& value) {
  static const char* const names[] = {
      "REG1=",   "ROM1=",     "ROM2=",  "ROM3=", "ROM4=", "ROM5=",   "ROM6=",   "ROM7=",  "ROM8=",
      "ULOAD=",  "VAR12=",    "ALREG=", "APREG=", "PINCREG=", "NINCREG=", "SCANSTRT=", "DOSPB=",
      "DOSHAKE=", "SBT1=",    "SBT2=",  nullptr, "SBT4=", "MSTALL=", nullptr, "VAR03=", "CANCEL="};
  if (cmd == 23) return value;
  if (cmd < 0 || cmd > 25 || !names[cmd]) return "";
  return names[cmd] + value + CR;
}

// ---- MDrive ----

struct Builder {
  long cmd;
  std::string& value;
  const Settings& s;
  Correction& corr;

  double number() const { return vb::Val(value); }
  void zeroToOne() {
    if (number() == 0) value = "1";
  }
  // The target text T: corrected, written back into the caller's value, formatted.
  std::string corrected() {
    value = vb::CStr(corr.ApplyCorrection(number()));
    return vb::Format(number(), "######0");
  }
  std::string plain() const { return vb::Format(number(), "######0"); }

  // The direction code for a move below or at/beyond the clamp switch-over point.
  static std::string direction(bool below, bool inverted, const char* lowCode, const char* highCode) {
    return below != inverted ? lowCode : highCode;
  }
  bool inverted() const { return s.InvertDirection(0); }
  double switchOverCounts() const { return s.ClampSwitchover() * s.DriveScale(0); }
};

// Builds the MDrive line. nullopt: a PLC write that must succeed failed.
std::optional<std::string> mdriveLine(DriveLink& link, PlcApi& plc, long cmd, std::string& value) {
  Builder b{cmd, value, link.services().settings, link.correction()};
  const Settings& s = b.s;
  const double perInch = link.services().units.DriveUnitsPerInch();
  const int io = s.IOOption();
  auto line = [](const std::string& text) { return text + CR; };
  auto WritePLCRegister = [&](const char* address, const std::string& word) {
    return plc.WritePLCRegister(address, word);
  };
  auto must = WritePLCRegister;

  switch (cmd) {
    case 0:
      return line("v1=" + b.corrected());
    case 1:
      b.zeroToOne();
      return line("A6=" + b.corrected());
    case 2: {
      b.zeroToOne();
      if (s.MiterSawOption()) MoveMiterForward();
      const std::string t = b.corrected();
      if (io == 1) {
        const bool below = vb::Val(t) < b.switchOverCounts();
        if (!must("1200", Builder::direction(below, b.inverted(), "0002", "0003"))) return std::nullopt;
      }
      return line("A7=" + t);
    }
    case 3:
      if (!must("1200", "0004")) return std::nullopt;
      return line("A7=" + b.corrected());
    case 4:
      if (!must("1200", "0106")) return std::nullopt;
      host().sleepMs(1000);
      b.zeroToOne();
      return line("A6=" + b.corrected());
    case 5:
    case 6:
    case 7: {
      static const char* const codes[][2] = {{"0009", "0008"}, {"0011", "0010"}, {"0013", "0012"}};
      b.zeroToOne();
      const bool below = b.number() < b.switchOverCounts();
      const auto& c = codes[cmd - 5];
      if (!must("1200", Builder::direction(below, b.inverted(), c[0], c[1]))) return std::nullopt;
      return line("A7=" + b.corrected());
    }
    case 8:
      if (!must("1200", "0014")) return std::nullopt;
      b.zeroToOne();
      return line("A7=" + b.corrected());
    case 9:
      if (value == "1")
        return line("A5=" + vb::Format(s.UnloadDistance() * perInch, "######0"));
      return line("A5=0");
    case 10:
      return line("V0=" + value);
    case 11:
      if (io == 1 && s.PLCProgramType() == 0 && !must("1200", "0106")) return std::nullopt;
      return line("A1=" + b.corrected());
    case 12: {
      b.zeroToOne();
      if (io == 1) {
        if (!must("1200", "0107")) return std::nullopt;
        const double at = (link.state().CurrentPositionCounts - 2 * b.number()) / s.DriveScale(0);
        const bool below = at < s.ClampSwitchover();
        if (!must("1200", Builder::direction(below, b.inverted(), "0002", "0003"))) return std::nullopt;
      }
      if (io == 0 || io == 2) return line("A4=" + b.plain());
      if (io == 1 || io == 3) return line("A2=" + b.plain());
      return std::string();
    }
    case 13:
      b.zeroToOne();
      return line("A3=" + b.plain());
    case 14:
      b.zeroToOne();
      return line("A4=" + b.plain());
    case 15:
      return line("A0=3");
    case 16:
      if (!must("1200", "0104")) return std::nullopt;
      return std::string();
    case 17:
      if (!must("1200", "0105")) return std::nullopt;
      return std::string();
    case 18:
      return line("QA=" + b.plain());
    case 19:
      return line("QB=" + b.plain());
    case 21:
      return line("QD=" + b.plain());
    case 22:
      return line("W1=" + value);
    case 23:
      return value;
    case 25:
      return line("B1=" + vb::Format(b.number(), "##"));
    case 36:
      WritePLCRegister("1200", b.inverted() ? "0015" : "0016");
      return line((io == 1 ? "A7=" : "A6=") + b.corrected());
    case 37:
      WritePLCRegister("1200", b.inverted() ? "0016" : "0015");
      return line("A7=" + b.corrected());
    case 38: {
      b.zeroToOne();
      if (io == 1) {
        if (!must("1200", "0107")) return std::nullopt;
        const bool below = b.number() < s.ClampSwitchover() * perInch;
        if (!must("1200", Builder::direction(below, b.inverted(), "0002", "0003"))) return std::nullopt;
      }
      if (io == 0 || io == 2) return line("v1=" + b.corrected());
      if (io == 1 || io == 3) return line("A7=" + b.corrected());
      return std::string();
    }
    case 41:
      b.zeroToOne();
      if (s.MiterSawOption()) MoveMiterBackward();
      return line("A7=" + b.corrected());
    case 42:
      b.zeroToOne();
      return line("A6=" + b.corrected());
    case 45:
      if (!s.BundleLoaderEdition()) return std::string();
      b.zeroToOne();
      link.events().LoaderTriggered();
      return line("K1=1");
    case 46:
      if (!s.BundleLoaderEdition()) return std::string();
      b.zeroToOne();
      return line("K4=" + b.corrected());
    case 50:
      return line("G1=" + value);
    case 51:
      return line("S");
    case 52:
      return line("V5=" + value);
    case 53:
      return line("Vm=" + value);
    case 54:
      return line("V7=" + value);
    case 55:
      return line("DE=0");
    case 56:
      return line("PR \"<IN\", I1 , I3");
    case 57:
      return line("PR \"<OU\", I4 ");
    case 58:
      return line("O4=" + value);
    case 59:
      return line(kEraseDriveProgramLine);
    case 99:
      return link.state().LastDriveLine;
    default:
      return std::string();
  }
}

// Commands that only write the PLC: no drive line, no pause, and True whatever the PLC says.
bool plcOnly(PlcApi& plc, long cmd, const std::string& value) {
  auto WritePLCRegister = [&](const char* address, const std::string& word) {
    return plc.WritePLCRegister(address, word);
  };
  switch (cmd) {
    case 60: WritePLCRegister("1200", "0106"); return true;
    case 61: WritePLCRegister("1200", "0107"); return true;
    case 62: WritePLCRegister("1200", "0108"); return true;
    case 63: WritePLCRegister("1200", "0109"); return true;
    case 64: WritePLCRegister("1201", "0000"); return true;
    case 65: WritePLCRegister("1210", "0002"); return true;
    case 66: WritePLCRegister("1231", vb::Val(value) != 0 ? "0001" : "0000"); return true;
    case 67: WritePLCRegister("1233", vb::Val(value) != 0 ? "0001" : "0000"); return true;
    default: return false;
  }
}

}  // namespace

DriveCommands::DriveCommands(DriveLink& link, Services& services, Slot<PlcApi>& plc, Runs& runs,
                             Slot<SetupApi>& setup)
    : link_(link),
      services_(services),
      plc_(plc),
      runs_(runs),
      setup_(setup),
      downloads_(*this, services, plc) {}

bool DriveCommands::DriveOnTarget() const { return link_.state().DriveOnTarget; }
double DriveCommands::CurrentPositionCounts() const { return link_.state().CurrentPositionCounts; }

bool DriveCommands::SendCommand(long cmd, std::string& value) {
  const Settings& s = services_.settings;
  const bool microLynx = s.DriveType() == "MicroLynx";
  if (!valueIsSafe(cmd, value)) {
    services_.WriteLog("SendCommand " + std::to_string(cmd) + " refused the value " + visible(value));
    return false;
  }
  // Whether the stop may move is decided as its line is about to go: whatever waited on the way
  // (a question, a keypad, a pause, the PLC's words the line needs) has run, and an E-stop
  // pressed meanwhile, or pressed and let go (the station starting up again, the stop to be
  // homed again), holds the stop where it stands. Asked before the PLC is written for the line
  // and again once the line is built. Nothing goes, and the caller takes no step as if the stop
  // had moved; it is no closed port, so no notice is raised for it.
  const bool moves = movesStop(s, cmd, value);
  const bool homing = homes(cmd, value);
  const auto held = [&] {
    if ((!moves && !homing) || !motionHold_) return false;
    const MotionHold hold = motionHold_();
    if (hold == MotionHold::None || (homing && hold == MotionHold::NotHomed)) return false;
    services_.WriteLog("SendCommand " + std::to_string(cmd) + " not sent: " +
                       (hold == MotionHold::EStop ? "the E-stop holds the stop"
                                                  : "the stop is not homed"));
    return true;
  };
  if (held()) return false;
  std::string line;
  if (microLynx) {
    line = microLynxLine(cmd, value);
  } else {
    if (plcOnly(*plc_, cmd, value)) return true;
    if (takesTarget(s, cmd) && !vb::IsNumeric(value)) {
      services_.WriteLog("SendCommand " + std::to_string(cmd) + " refused the target " + visible(value));
      return false;
    }
    if (takesNumber(cmd) && !vb::IsNumeric(value)) {
      services_.WriteLog("SendCommand " + std::to_string(cmd) + " refused the value " + visible(value));
      return false;
    }
    auto built = mdriveLine(link_, *plc_, cmd, value);
    if (!built) return false;
    line = *built;
    if (held()) return false;
    link_.setLastDriveLine(line);
  }
  // A move that cannot go is told, not dropped: the operator would otherwise wait for a stop
  // that never comes. Demonstration mode has no drive and moves nothing on purpose.
  if (!link_.Connected() && !s.DemoMode() && takesTarget(s, cmd)) {
    services_.WriteLog("SendCommand " + std::to_string(cmd) + " not sent: the drive port is closed");
    link_.events().MoveNotSent();
    return false;
  }
  return link_.Transmit(line);
}

void DriveCommands::SendMotionParameters() {
  motionSettingsChanged_ = false;
  loadSpeedActive_ = false;
  downloads_.SendMotionParameters();
}

void DriveCommands::MoveToLowLimit() {
  const Settings& s = services_.settings;
  runs_.CancelAllRuns();
  // The program ended while the runs stopped (a question stood): nothing more for it.
  if (programEnding()) return;
  if (s.IOOption() == 1) {
    SendCommand(65, "");
    host().sleepMs(300);
  }
  // The stored low limit itself, not the adjusted LowLimit property.
  SendCommand(0, vb::CStr(s.LoLimit(0) * services_.units.DriveUnitsPerInch()));
}

void DriveCommands::ShowMiterNotchButton() {
  if (services_.settings.MiterSawOption()) setup_->ShowDoubleMiterNotchSettings();
}

}  // namespace tsst

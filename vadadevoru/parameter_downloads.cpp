// The parameter downloads: the drive program keeps its homing and motion settings in variables
// that these fixed sequences of assignment lines fill from the saved settings, and with the PLC
// I/O option the PLC's timers get their values too.
#include <string>

#include "vadadevoru/parameter_downloads.h"

#include "config/services.h"
#include "platform/host/host.h"
#include "platform/vb/vb.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/plc_api.h"

namespace tsst {

namespace {

// A download value as a whole number: rounded half away from zero, no grouping, no leading
// zeros. A value that rounds to 0 formats to no digits at all, which the drive would read as a
// missing value: it is sent as "0".
std::string wholeNumber(double x) {
  const std::string text = vb::Format(x, "#######");
  return text.empty() ? "0" : text;
}

const char* const kNegativeOffset =
    "Detected that the Home Offset is less than zero and the setting (NegativeOffsetAllowed) in "
    "the Config.ini file is set to False.";

}  // namespace

// A line that cannot be sent is passed over: the download goes on with the next one.
void ParameterDownloads::sendLine(const std::string& text) {
  std::string line = text + '\r';
  drive_.SendCommand(23, line);
}

// The PLC's three I/O timers (milliseconds) and the saw time-out (tenths of a second), each a
// four-digit word. A value of five digits does not fit the word: the operator is told and only
// that timer is left as it was.
void ParameterDownloads::sendPlcTimers() {
  const Settings& s = services_.settings;
  auto timer = [this](const char* address, double value) {
    const std::string word = vb::Format(value, "0000");
    if (word.size() > 4) {
      services_.ShowRedMessage("The PLC timer V" + std::string(address) + " was not set: " + word +
                               " has more than four digits (9999 at most).");
      return;
    }
    plc_->WritePLCRegister(address, word);
  };
  timer("400", s.IOTimer1());
  timer("401", s.IOTimer2());
  timer("402", s.IOTimer3());
  if (s.SawTimeoutSeconds() > 0)
    timer("407", s.SawTimeoutSeconds() * 10.0);
  else
    plc_->WritePLCRegister("407", "0200");
}

bool ParameterDownloads::SendHomingParameters() {
  const Settings& s = services_.settings;
  const double scale = s.DriveScale(0);
  if (s.STExtrusion(0))
    sendLine("R1= -1");
  else
    sendLine(s.InvertDirection(0) ? "R1=-1" : "R1=1");
  sendLine("R2 =" + wholeNumber(s.DriveStroke(0) * scale));
  const double offset = s.HomeOffset(0);
  sendLine("V6 =" + (offset == 0 ? std::string("0") : wholeNumber(offset * scale)));
  switch (s.IOOption()) {
    case 0: sendLine("G0=0"); break;
    case 1: sendLine("G0=1"); break;
    case 2:
    case 3: sendLine("G0=2"); break;
    default: break;
  }
  sendLine("B4 =" + wholeNumber(s.HiLimit(0) * scale));
  sendLine("B5 =" + (s.LoLimit(0) == 0 ? std::string("0") : wholeNumber(s.LoLimit(0) * scale)));
  if (s.IOOption() == 1) {
    // A PLC program that does not fit ends the program here. A PLC that does not answer gets
    // none of its part (each word would only wait out its time-out) and the stop does not home
    // without it; the PLC link has told the operator.
    if (plc_->ReadPLCVariant() != PlcProgramCheck::Fits) return false;
    drive_.SendCommand(64, "");  // PLC error word cleared
    drive_.SendCommand(60, "");
    host().pumpEvents();
    host().sleepMs(2000);
    drive_.SendCommand(61, "");
    sendPlcTimers();
  }
  if (s.HighHomingCurrent(0)) sendLine("QH=1");
  return true;
}

void ParameterDownloads::SendMotionParameters() {
  Settings& s = services_.settings;
  const double scale = s.DriveScale(0);
  // Reported, not corrected: the homing download still sends the negative offset.
  if (!s.NegativeOffsetAllowed() && s.HomeOffset(0) < 0) services_.ShowRedMessage(kNegativeOffset);
  if (s.BrightclipEdition())
    sendLine("KS =" + wholeNumber(s.UnloadDistance() * services_.units.DriveUnitsPerInch()));
  sendLine("A =" + wholeNumber(s.DriveAccel(0) * scale));
  sendLine("D =" + wholeNumber(s.DriveDecel(0) * scale));
  sendLine("Vm =" + wholeNumber(s.DriveSpeed(0) * scale));
  sendLine("Rc =" + wholeNumber(s.RunCurrent(0)));
  sendLine("Hc =" + wholeNumber(s.HoldCurrent(0)));
  if (s.IOOption() == 1) sendPlcTimers();
  if (s.IOOption() == 3) {
    // The drive's first timer must not be 0; the setting keeps the new value.
    if (s.IOTimer1() == 0) s.setIOTimer1(10);
    sendLine("QA=" + vb::CStr(s.IOTimer1()) + "0");
    sendLine("QB=" + vb::CStr(s.IOTimer2()) + "0");
    sendLine("QC=" + vb::CStr(s.IOTimer3()) + "0");
    if (s.BundleLoaderEdition()) {
      // Milliseconds as a 16-bit word; a timer that does not fit is reported and left out.
      auto word = [this](const char* name, double seconds) {
        const double ms = vb::Round(seconds * 1000);
        if (ms < -32768 || ms > 32767) {
          services_.ShowRedMessage(std::string("The bundle loader timer ") + name +
                                   " was not set: " + vb::CStr(ms) +
                                   " ms is more than the drive can hold (32767 at most).");
          return;
        }
        sendLine(std::string(name) + "=" + std::to_string(vb::CInt(ms)));
      };
      word("K2", s.TimerASeconds());
      word("K3", s.TimerBSeconds());
    }
    if (s.SawTimeoutSeconds() > 0) sendLine("QF=" + std::to_string(s.SawTimeoutSeconds()));
  }
}

}  // namespace tsst

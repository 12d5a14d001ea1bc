#pragma once
// The link to the saw's PLC (a DirectLOGIC PLC at station 1, DirectNET over its own serial
// port, odd parity). One V-memory word per transaction: the word is four upper-case
// hexadecimal digits, high byte first ("0108"); its address is the octal V-memory number
// without the V ("1200", "40400"; leading zeros do not matter).
//
// A transaction is a chain of steps (enquiry, header, data, closing); each step is sent at most
// four times and at most three answers are judged, each awaited for at most
// kPlcAnswerTimeoutMs without letting any other event run. A read's data block is taken only
// as a whole frame (STX, two bytes, ETX, their check byte); anything else is refused with NAK
// and read again. The port's CTS line is the saw's E-stop input.
//
// The link owns its port and holds no globals: the settings, the notices, the event log, the
// save of the settings file, the PLC button's caption and the E-stop reactions come in from its
// owner.
#include <functional>
#include <set>
#include <string>

#include "platform/serial/serial_port.h"
#include "vadadevoru/api/plc_api.h"

namespace tsst {

class OperatorNotices;
class Settings;

// What the operator reads when the PLC did not answer a check of its program.
inline constexpr const char* kPlcNotAnswering = "The PLC is not answering.";

// How long one answer of the PLC is awaited. A PLC answers within a few milliseconds; one that
// takes a few hundred is still served.
inline constexpr int kPlcAnswerTimeoutMs = 1000;

class PlcLink : public PlcApi {
 public:
  using Log = std::function<void(const std::string&)>;
  using Caption = std::function<void(const std::string&)>;
  using Notice = std::function<void(const std::string&)>;

  // notices: what the operator must answer with OK (a read while not connected, a PLC out of
  // run mode or with a program that does not fit); log: the event log (WriteLog); saveConfig:
  // saves the settings file after the search moved the PLC; caption: told every new caption of
  // the home screen's PLC button.
  PlcLink(Settings& settings, OperatorNotices& notices, Log log, std::function<void()> saveConfig,
          Caption caption = {});
  ~PlcLink() override;
  PlcLink(const PlcLink&) = delete;
  PlcLink& operator=(const PlcLink&) = delete;

  // Writes one word. A value of one to three characters is padded on the left with "0" in place
  // (the caller's text then holds the four digits); a longer one is refused with nothing sent.
  // True when the PLC acknowledged the word, and at once, sending nothing, in demonstration
  // mode. Port errors end the write with False.
  bool WritePLCRegister(const std::string& address, std::string& value);
  bool WritePLCRegister(const std::string& address, const std::string& value) override;

  // Reads one word: four hexadecimal digits, or "" when the transaction failed. With the port
  // closed (always so in demonstration mode) it tells the operator to restart and gives "".
  // Errors raised by the port reach the caller.
  std::string ReadPLCRegisterUntrapped(const std::string& address);
  // As ReadPLCRegisterUntrapped for the rest of the station, timer ticks and report handlers
  // included: a port error is logged and read as no answer ("").
  std::string ReadPLCRegister(const std::string& address) override;

  // The ports that other devices own, asked for at each search (empty: none).
  void setOtherDevicePorts(std::function<std::set<int>()> ports) { otherPorts_ = std::move(ports); }
  // Finds the PLC and leaves its port open: the saved port and baud rate first, then COM1 to
  // COM16 at 9600 and at 19200 baud. A PLC found elsewhere is saved (PLCPort, PLCBaud). Ports
  // in otherDevicePorts belong to other devices and are never opened (each skip is logged).
  bool FindPLCPort(const std::set<int>& otherDevicePorts);
  bool FindPLCPort() { return FindPLCPort(otherDevicePorts()); }
  // Starts the link: finds the PLC, writes the start words, checks the PLC program (which may
  // end the program) and the run mode. Connected when True.
  bool InitPLC(const std::set<int>& otherDevicePorts);
  bool InitPLC() override { return InitPLC(otherDevicePorts()); }
  // Reads the program type (V0500) into the settings, then CheckPLCProgram. A PLC that does
  // not answer (silent, or its port failed) leaves the setting as it was and is NoAnswer.
  PlcProgramCheck ReadPLCVariant() override;
  // Ends the program, after telling the operator, when the PLC program (V0501 and the program
  // type) does not fit: DoesNotFit. A PLC that does not answer is NoAnswer. Neither raises;
  // NoAnswer is logged and the operator told through the notice.
  PlcProgramCheck CheckPLCProgram() override;
  // The air-pressure switch X13 (V40400 bit 11); False also when the read fails. Safe to call
  // from a timer.
  bool AirPressurePresent() override;
  // Bits 14 and 15 of V41200 both clear; a failed read means not in run mode.
  bool PLCInRunMode() override;

  bool PLCConnected() const override { return connected_; }
  // The E-stop line: CTS off while connected drops the link and calls onEStop.
  void EStop();
  // The port's event handler: acts on CTS changes; a hang-up of the line is logged.
  void OnComm(int event);
  // Connected and the E-stop line dropped: the owner cancels the runs and shows the E-stop
  // screen.
  void setOnEStop(std::function<void()> f) { onEStop_ = std::move(f); }
  // Not connected and the E-stop line came back: the owner runs the start-up again.
  void setOnRestart(std::function<void()> f) { onRestart_ = std::move(f); }
  // What the operator must read at once (the station's red message): a PLC that does not answer
  // a check of its program.
  void setNotice(Notice notice) { notice_ = std::move(notice); }

  // The caption of the home screen's PLC button, as the search and the start-up left it.
  const std::string& plcCaption() const { return caption_; }
  void setPlcCaption(const std::string& text);

  serial::SerialPort& port() { return port_; }

 private:
  bool runStep(const std::string& first, const std::string& again, int want,
               const std::function<bool(const std::string&)>& right, std::string* answer);
  bool tryOpen(int portNumber, const std::string& lineSettings, const std::set<int>& others);
  std::string header(char kind, const std::string& address) const;
  std::set<int> otherDevicePorts() const { return otherPorts_ ? otherPorts_() : std::set<int>{}; }
  PlcProgramCheck notAnswering(const char* word);

  Settings& settings_;
  OperatorNotices& notices_;
  Log log_;
  std::function<void()> saveConfig_;
  Caption captionChanged_;
  Notice notice_;
  std::function<void()> onEStop_, onRestart_;
  std::function<std::set<int>()> otherPorts_;
  serial::SerialPort port_;
  std::string caption_;
  bool connected_ = false;
};

}  // namespace tsst

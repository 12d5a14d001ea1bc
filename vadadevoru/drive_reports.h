#pragma once
// The MDrive's start-up, set-up and fault reports, after the dispatch has matched their code.
//
// Start-up: the drive program introduces itself ("IO", "FL=", "RV", "ES", then "T5"); a drive
// without a program prints its factory banner, one that needs set-up reports "X9", an
// incompatible one "T6". An incompatible drive or drive program ends the program after its
// message. Set-up values ("HL", "LL", "FA") become settings; "C1" checks the gearbox coupler
// after homing.
//
// Faults: out of range, locked out, tool-safe and tool-extended switches, stall, unload, and
// drive errors (99: the PLC holds the error). A running pusher run takes its faults first;
// otherwise the runs stop, the operator is told (red message box or alarm screen) and the
// remote station gets the status.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "vadadevoru/api/drive_reports_api.h"
#include "vadadevoru/microlynx_reply.h"

namespace tsst {

namespace ui {
class MdiFrame;
class Screen;
}  // namespace ui

class DriveLink;
class Notices;
class Services;
struct StationApis;

// The message of "ES"'s check c: the support telephone follows it.
std::string IncompatibleCallSupportText();
// The coupler-index warning for a count outside its window.
std::string CouplerWarningText(int64_t count);
// The text of a PLC error code ("0005"); "Unknown Error." for a code not listed.
std::string PlcErrorText(const std::string& code);

// Owned by the frame (a child object of it), like the screens it reaches by name.
class DriveReports : public QObject, public DriveReportsApi {
 public:
  DriveReports(Services& services, StationApis& apis, DriveLink& drive, Notices& notices,
               ui::MdiFrame& frame);

  void StartUpReport(const std::string& code, double value, const std::string& text) override;
  void FaultReport(const std::string& code, const std::string& text) override;
  bool StallVisible() override;
  void HideStallResend() override;
  void StallOK() override;
  void EchoErrorChar(char c) override;
  // ParseMicroLynxReply: one character received from a MicroLynx.
  void MicroLynxChar(char c) override { microLynx_.Feed(c); }
  MicroLynxReply& microLynx() { return microLynx_; }

  // What the shell gives: the wait screen's status label, and hiding the home screen.
  std::function<void(const std::string&)> setWaitStatus;
  std::function<void()> hideHome;

 private:
  // Start-up and set-up.
  void ioOption(double value);
  void setupValue(const std::string& code, double value);
  void endOfStart();
  void started();
  void needsSetup();
  void factoryBanner(const std::string& line);
  void couplerCheck(double value);
  // Faults.
  void outOfRange();
  void lockedOut();
  void toolSafe(int code);
  void toolExtended();
  void outOfMaterial();
  void stall();
  void driveError(const std::string& text);
  void plcError(const std::string& number);

  // A critical message with an empty title, then the program ends at once. Always false.
  bool endWith(const std::string& message);
  void waitStatus(const std::string& text);
  void redBox(const std::string& text);
  void setRedText(const std::string& text);
  void showRedBox();
  void stopStartupTimer();
  ui::Screen* screen(const char* name) const;

  Services& services_;
  StationApis& apis_;
  DriveLink& drive_;
  Notices& notices_;
  ui::MdiFrame& frame_;
  MicroLynxReply microLynx_;
};

}  // namespace tsst

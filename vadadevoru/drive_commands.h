#pragma once
// The drive's numbered command set: an action number and one value become one line of the
// drive's command language (the MDrive's or the MicroLynx's table); the PLC is written first
// where the action needs it, and the link writes the line. Fire and forget: it never waits for
// the motion; what follows arrives as drive reports. The parameter downloads and the motion
// flags live here too: together they are the drive as the rest of the station uses it.
#include <functional>
#include <string>

#include "config/api/subsystem_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/parameter_downloads.h"

namespace tsst {

class DriveLink;
class PlcApi;
class Runs;
class Services;
class SetupApi;

// What holds the stop where it stands as a line that would move it is about to go: the E-stop
// (the pendant's held, or its screen standing for it or for the lost air), or a stop not homed
// since the last start-up or E-stop, whose position the drive may have lost.
enum class MotionHold { None, EStop, NotHomed };

// Miter-saw hooks of commands 2 and 41; the option is never switched on in this edition.
void MoveMiterForward();
void MoveMiterBackward();

class DriveCommands : public DriveApi {
 public:
  DriveCommands(DriveLink& link, Services& services, Slot<PlcApi>& plc, Runs& runs,
                Slot<SetupApi>& setup);

  // value is taken by reference: with an MDrive a value of 0 may become "1" and a target
  // becomes the corrected target actually sent. Returns False when the value is refused (a
  // control character, or a number the drive needs that is not one), when a PLC write that
  // must succeed failed, when a line that moves the stop is held (motionHold: logged, nothing
  // sent, the drive's port left as it is), when the drive port is not open, or when the port
  // stopped taking characters; else True.
  bool SendCommand(long cmd, std::string& value) override;
  using DriveApi::SendCommand;
  bool DriveOnTarget() const override;
  double CurrentPositionCounts() const override;

  // Homing: direction, travel, home offset, I/O mode, soft limits, with the PLC option a PLC
  // reset and the PLC's timers, and the homing current. False when the stop must not home.
  bool SendHomingParameters() override { return downloads_.SendHomingParameters(); }
  // Motion: acceleration, deceleration, speed, currents, the PLC's timers and the timers of
  // I/O option 3. Clears both flags below.
  void SendMotionParameters() override;
  void MotionSettingsChanged() override { motionSettingsChanged_ = true; }
  void SetLoadSpeedActive(bool active) override { loadSpeedActive_ = active; }
  bool MotionParametersDue() const override { return motionSettingsChanged_ || loadSpeedActive_; }
  // Stops every run and moves the stop to its stored low limit.
  void MoveToLowLimit() override;
  void ShowMiterNotchButton() override;

  DriveLink& link() { return link_; }
  // Whether a line that moves the stop may go now, asked as it is about to go, after every wait
  // on its way (a question, a keypad, a pause, the PLC's words); the station wires it. Every
  // target (to or by), the unload, the remote station's move and the saw cycle at the stop are
  // held by either hold; the homing, which makes a stop homed, only by the E-stop.
  void setMotionHold(std::function<MotionHold()> hold) { motionHold_ = std::move(hold); }

 private:
  DriveLink& link_;
  Services& services_;
  Slot<PlcApi>& plc_;
  Runs& runs_;
  Slot<SetupApi>& setup_;
  ParameterDownloads downloads_;
  bool motionSettingsChanged_ = false;
  bool loadSpeedActive_ = false;
  std::function<MotionHold()> motionHold_;
};

}  // namespace tsst

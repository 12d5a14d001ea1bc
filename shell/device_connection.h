#pragma once
// The second half of a start-up run outside demonstration mode: the device buttons of the home
// screen get their first states, then the station contacts its devices one after the other (PLC,
// drive, remote station, ink-jet printer, defect board, bin-light arrays) and writes each
// outcome into the device's button. It ends in one of: stopped for the pendant E-stop, stopped
// for a drive that needs its program, failed devices with TRY AGAIN, waiting for air, or the
// drive link started.
namespace tsst {

class Station;

class DeviceConnection {
 public:
  enum class Outcome { EStop, DriveNeedsProgram, Failed, WaitingForAir, DriveLinkStarted };

  explicit DeviceConnection(Station& station) : station_(station) {}
  Outcome Run();
  // Devices that did not answer in the last run.
  int FailedDeviceCount() const { return failed_; }

 private:
  void fillButtons();
  void bringHomeToFront();
  Station& station_;
  int failed_ = 0;
};

}  // namespace tsst

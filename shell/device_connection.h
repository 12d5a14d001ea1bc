#pragma once
// The second half of a start-up run outside demonstration mode: the device buttons of the home
// screen get their first states, then the station contacts its devices one after the other (PLC,
// drive, remote station, ink-jet printer, defect board, bin-light arrays) and writes each
// outcome into the device's button. It ends in one of: stopped for the pendant E-stop, stopped
// for a drive that needs its program, failed devices with TRY AGAIN, waiting for air, the drive
// link started, or ended with the program (a stop request during a step: nothing after it).
//
// A remote station, ink-jet printer or defect board whose line hangs up later (a peer) is shown
// on its button as not answering, and TRY AGAIN opens that device again the same way, alone,
// without a box: one still away shows as failed on its button; the ink-jet printer, once it
// answers its probe, is given its parameters without holding the loop, and its button tells how
// that ended. Meanwhile the home screen probes it slowly, and takes it up again once it is back.
#include <QString>
#include <functional>
#include <string>

#include "shell/frm_home.h"

namespace tsst {

class Station;

// A peer's button caption while it does not answer ("REMOTE SERIAL - NOT ANSWERING"), and what
// the red message tells the operator to check.
QString PeerNotAnsweringCaption(HomeDevice peer);
std::string PeerNotAnsweringMessage(HomeDevice peer);

class DeviceConnection {
 public:
  enum class Outcome { EStop, DriveNeedsProgram, Failed, WaitingForAir, DriveLinkStarted, Ended };

  explicit DeviceConnection(Station& station) : station_(station) {}
  Outcome Run();
  // Devices that did not answer in the last run.
  int FailedDeviceCount() const { return failed_; }
  // Opens a peer that went away again, as the start-up does, and shows the outcome on its
  // button; one no longer configured shows as not installed. True when nothing is left to do:
  // it answered or is no longer configured. A peer that does not answer keeps its port setting
  // and its red button, so that a later TRY AGAIN opens it once it is back. The ink-jet printer
  // that answered its probe is still "CONNECTING..." (false): its parameters go on the link's
  // timer, and at their end its button turns green and back is called, or, if it fell silent
  // meanwhile, its button says it is not answering.
  bool Reconnect(HomeDevice peer, std::function<void()> back = {});
  // One step of the slow look for a peer that went, never waiting and without a word: the
  // remote station and the defect board are back once their port opens again (as TRY AGAIN
  // finds them), the ink-jet printer once it answers its probe; its button then shows it
  // connected (one no longer configured: not installed). True when nothing is left to do.
  bool Probe(HomeDevice peer);

 private:
  void fillButtons();
  void bringHomeToFront();
  bool configured(HomeDevice peer) const;
  // A peer that went, opened again by open: true when it is back or no longer configured (its
  // button then shows it not installed); the remote station keeps the status it had.
  bool takeUpAgain(HomeDevice peer, const std::function<bool()>& open);
  // The peer's button: not installed (grey, disabled), or connected to its port (green, disabled,
  // as the start-up leaves it).
  void showNotInstalled(HomeDevice peer);
  void showConnected(HomeDevice peer);
  // Opens the peer, its button yellow while it connects, then green or red. A peer opened again
  // after its line went keeps its port setting when it does not answer (it is expected back);
  // at start-up a defect board that does not open is switched off.
  bool connectPeer(HomeDevice peer, bool reopening = false, std::function<void()> back = {});
  // What the ink-jet printer's button shows once the take-up after TRY AGAIN's probe ended, and
  // back called when it answered it all.
  static std::function<void(bool)> inkJetTakenUp(Station& station, std::function<void()> back);
  Station& station_;
  int failed_ = 0;
};

}  // namespace tsst

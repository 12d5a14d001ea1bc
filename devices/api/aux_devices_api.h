#pragma once
// The auxiliary serial devices (remote station, ink-jet printer, bin-light arrays) as the rest
// of the station reaches them. Until they are built none answers.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class AuxDevicesApi : public SubsystemApi {
 public:
  // frmRemote: a text to the remote station (the caller adds CR LF), and its status code.
  virtual void RemoteSend(const std::string& text) { note("frmRemote.Send:" + text); }
  virtual void RemoteSendStatus(int status) {
    note("frmRemote.SendStatus(" + std::to_string(status) + ")");
  }
  virtual bool RemoteConnect() { return false; }
  // frmEvolutionPrinter: start-up of the ink-jet printer.
  virtual bool InkJetStartUp() { return false; }
  // frmEvolutionPrinter.FindEvo: searches the ports for the ink-jet printer; the port found, or 0.
  virtual int InkJetFindEvo() {
    note("frmEvolutionPrinter.FindEvo");
    return 0;
  }
  // The ink-jet printer's port when the printer settings select the ink-jet printer, else 0.
  virtual int InkJetPortInUse() { return 0; }
  // frmTalArray: opening bin-light array 1 or 2.
  virtual bool TalArrayInitialize(int array) {
    note("frmTalArray.Initialize" + std::to_string(array));
    return false;
  }
  // frmTalArray.Display: the bin-light array options screen.
  virtual void TalArrayDisplay() { note("frmTalArray.Display"); }
};

}  // namespace tsst

#pragma once
// The ink-jet marking printer (frmEvolutionPrinter) as start-up and the port search reach it.
#include "config/api/subsystem_api.h"

namespace tsst {

class InkJetApi : public SubsystemApi {
 public:
  // Start-up of the printer on its saved port; True when it answered.
  virtual bool InkJetStartUp() = 0;
  // FindEvo: searches the ports for the printer; the port found, or 0.
  virtual int InkJetFindEvo() = 0;
  // The ink-jet service screen, centred on the desktop in front of its caller.
  virtual void Display() = 0;
  // The printer selection or its port changed on the printer setup screen.
  virtual void OnInkJetSettingsChanged() = 0;
};

// Without the printer link: no printer answers and it holds no port.
class InkJetStandIn : public InkJetApi {
 public:
  bool InkJetStartUp() override { return false; }
  int InkJetFindEvo() override { return 0; }
  void Display() override {}
  void OnInkJetSettingsChanged() override {}
};

}  // namespace tsst

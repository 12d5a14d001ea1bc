#pragma once
// The ink-jet marking printer (frmEvolutionPrinter) as start-up and the port search reach it.
#include <string>

#include "config/api/subsystem_api.h"
#include "platform/db/database.h"

namespace tsst {

class InkJetApi : public SubsystemApi {
 public:
  // Start-up of the printer on its saved port; True when it answered.
  virtual bool InkJetStartUp() = 0;
  // FindEvo: searches the ports for the printer; the port found, or 0.
  virtual int InkJetFindEvo() = 0;

  // The pusher run's marks. True while a message is still being built and sent.
  virtual bool WaitingForBuildComplete() = 0;
  // A part's two ink-jet lines from its row of the parts recordset (the filter is reset).
  virtual void BuildInkJetLines(db::Recordset& parts, long autoIdNum, std::string& line1,
                                std::string& line2) = 0;
  // The ink-jet service screen, centred on the desktop in front of its caller.
  virtual void Display() = 0;
  // The printer selection or its port changed on the printer setup screen.
  virtual void OnInkJetSettingsChanged() = 0;
};

// The printed length of a text on the ink-jet printer, in inches.
inline double InkJetTextLength(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return 0.1;
  return 0.1 + static_cast<double>(text.size()) * (2.0 + 15.0 / 16.0) / 26.0;
}

// Without the printer link: no printer answers and it holds no port.
class InkJetStandIn : public InkJetApi {
 public:
  bool InkJetStartUp() override { return false; }
  int InkJetFindEvo() override { return 0; }
  bool WaitingForBuildComplete() override { return false; }
  void BuildInkJetLines(db::Recordset&, long, std::string& line1, std::string& line2) override {
    line1 = " ", line2 = " ";
  }
  void Display() override {}
  void OnInkJetSettingsChanged() override {}
};

}  // namespace tsst

#pragma once
// The defect-marking button board's link: its port ("9600,n,8,1", DEFPort), the lines it sends
// ("KS" or "KE" and a count, ended by CR) turned into positions for the defect input, its
// identification ("V", answered by a line beginning "Manual Defect") and its reset ("R").
//
// The board is a peer the station cannot check: a line is taken only as "KS"/"KE", blanks and a
// plain number (digits, at most one point, bounded length); anything else is logged and
// dropped, so noise on the line never becomes a mark at the beginning of the board.
#include <functional>
#include <optional>
#include <string>

#include "boards/api/defecting_api.h"
#include "boards/defect_board.h"
#include "config/api/subsystem_api.h"
#include "platform/serial/device_link.h"
#include "setup/api/setup_api.h"

namespace tsst {

class Services;

struct DefectBoardCalls {
  Slot<DefectingApi>& defecting;  // where the marks go (ProcessDefectInput)
  Slot<SetupApi>& setup;          // the controls test's lamp
};

// One line of the board: its message ("KS" or "KE") and its count.
struct DefectBoardLine {
  std::string message;
  double count = 0;
};

class DefectBoardLink : public serial::DeviceLink, public DefectBoard {
 public:
  DefectBoardLink(Services& services, const DefectBoardCalls& calls);

  // Reads a board line strictly; nullopt for anything that is not "KS"/"KE" and a number.
  static std::optional<DefectBoardLine> ParseLine(const std::string& line);
  // A count as a position from the beginning of the board (display units): inches by the
  // drive's scale, rounded to three decimals, in display units.
  double CountToPosition(double count) const;

  // ---- DefectBoard ----
  // Opens the port DEFPort names; false in demonstration mode, with no port, or when it does
  // not open (then the board is switched off in Config.ini).
  bool OpenComm() override;
  // The same for a board whose line went while the station worked: a port that does not open
  // keeps DEFPort, so that the board is opened again once it is back, now or at a later start
  // (logged once until it opens: the station looks for it again and again meanwhile).
  bool ReopenComm() override;
  // "R" to the board while the port is open.
  void ResetBoard() override;
  // Re-opens the port, sends "V" and waits up to 2 s (host clock) for the CR-ended answer;
  // "" when none.
  std::string RequestVersion();

  // The characters of a line not yet ended.
  const std::string& pending() const { return lines_.pending(); }
  // Marks are read only while this is on (it is off during the identification).
  bool reading() const { return reading_; }

  static constexpr int kVersionTimeoutMs = 2000;
  static constexpr size_t kMaxNumberLength = 12;

  // Told once when the board's line hung up (the port is closed by then; OpenComm opens it
  // again).
  std::function<void()> onGone;

 protected:
  void parseOne() override;
  void onParseError(const std::exception& e) override;
  void onLineError(int event) override;
  void onInputLost() override;
  void onPortGone() override;

 private:
  void openPort();
  bool open(bool switchOffOnFailure);
  void handleLine(const std::string& line);

  Services& services_;
  DefectBoardCalls calls_;
  serial::LineAssembler lines_{64};
  bool reading_ = false;
  bool inputLost_ = false;  // characters were lost while the identification waited
  // Its port did not open again after its line went, and that was logged.
  bool reopenFailing_ = false;
};

}  // namespace tsst

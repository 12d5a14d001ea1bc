#pragma once
// The remote operator station's link: its port, its command lines and what they do. The station
// sends lines ended by CR; each is upper-cased and carried out by the first of the rules below
// that fits, some answered with a line ended by CR LF. The rest of the station reports to it
// through RemoteApi (position, inputs, output, status).
//
// It obeys only what is safe from a peer it cannot check: every move ("G", a bare number) and
// the output command wait for a status below 2, a value must read wholly as a number, a move
// beyond the travel limits is refused (status 3 and the red box, as the drive's out-of-range
// report gives), the output takes 0 or 1 alone, and "H" homes only where the home screen's own
// OK could.
//
// A peer may send faster than the drive can answer. The requests the drive answers (the inputs
// "I", the output "O" and "O=") are taken one at a time: while the last one is unanswered, a
// further one is dropped with a log line. The disable "E" is never held back by a request; only
// a repeat of it while the last one is fresh is dropped (the drive is disabled already). Each
// line that goes to the drive ends the receive event's reading, so a flood neither queues up
// drive lines nor holds the event loop.
//
// Moves are bounded likewise: at most one of the station's moves is outstanding, from its line
// to the drive until the drive has answered it (the stop on target, or a fault) and at least
// kMoveGapMs have passed, or at most kAnswerWaitMs. A move that comes meanwhile waits, unsent,
// in one place, a newer one replacing it, and goes once the outstanding one is over: the drive
// hears the last target the station sent, never a backlog, and the lines behind a move (a "P"
// among them) are read at the pace they arrive.
#include <functional>
#include <optional>
#include <string>

#include "config/api/subsystem_api.h"
#include "devices/api/remote_api.h"
#include "platform/serial/device_link.h"

namespace tsst {

class DriveApi;
class DriveReportsApi;
class Notices;
class OffsetsApi;
class Services;
class ShellApi;

// What the station's commands reach.
struct RemoteCalls {
  Slot<DriveApi>& drive;
  Slot<DriveReportsApi>& driveReports;  // the stall screen's OK
  Slot<ShellApi>& shell;                // the home request
  Slot<OffsetsApi>& offsets;            // the active offset of a move
};

class RemoteLink : public serial::DeviceLink, public RemoteApi {
 public:
  RemoteLink(Services& services, Notices& notices, const RemoteCalls& calls);

  // ---- RemoteApi ----
  // Opens RemoteSerialPort at 9600 8N1 and sets the status to 9; on an error, the "Error" box.
  bool Connect() override { return open(true); }
  // As Connect; a port that does not open is logged (once until it opens), not told.
  bool Reopen() override { return open(false); }
  void Send(const std::string& text) override;
  void SendStatus(int status) override;
  int Status() const override { return status_; }
  void SetStatus(int status) override;

  // Carries out one upper-cased line by the first rule that fits it.
  void Dispatch(const std::string& line);
  // The characters of a line not yet ended.
  const std::string& pending() const { return lines_.pending(); }

  // How long a request the station sent the drive waits for its answer before the next one may
  // go; a disable is repeated no sooner; a move is outstanding no longer.
  static constexpr int kAnswerWaitMs = 500;
  // The least time from one of the station's moves to the next, however soon the drive answers.
  static constexpr int kMoveGapMs = 200;
  // How often a move that waits looks whether its turn has come.
  static constexpr int kMoveCheckMs = 20;
  // Sends the move that waits, once the outstanding one is over.
  Timer tmrMove;

  // Told once when the station's line hung up (the port is closed by then).
  std::function<void()> onGone;

 protected:
  // One character a call, and none while the I/O option is not the remote station's.
  void parseOne() override;
  void onParseError(const std::exception& e) override;
  void onInputLost() override;
  void onPortGone() override;

 private:
  bool linkInUse() const;
  // Opens the port; a failure is told in the "Error" box when tell, else logged.
  bool open(bool tell);
  // x must read wholly as a number; moves to x plus the active offset (command 54) when that
  // lies within the travel.
  void MoveTo(const std::string& x);
  // The output command's value, clamped to 0..1; anything but 0 or 1 is not sent.
  void SetOutput(const std::string& value);
  // A length in display units as the station reads it ("###0.000" and CR LF).
  void SendLength(const std::string& prefix, double displayValue);
  void SendPosition();
  // The station's move to counts: at once when none is outstanding, else it waits (replacing
  // one that waits already).
  void Move(const std::string& counts);
  void SendMove(const std::string& counts);
  bool moveOutstanding() const;
  // The drive told where the stop stands (status 0 on target, or a fault): the outstanding move
  // is answered.
  void noteStatus(int status);
  void onMoveTick();
  void forgetMoves();
  // A drive line the station sent for the remote station, while its answer (or its time) is due.
  struct Turn {
    char answer = 0;  // what the drive's answer starts with, before "="; 0: none comes
    int64_t since = 0;
    bool dropped = false;  // a further line was dropped meanwhile (logged once)
  };
  // False (and the line dropped) while turn is under way, for at most kAnswerWaitMs; otherwise
  // the line's turn starts and lasts until the drive's answer goes back to the station.
  bool take(std::optional<Turn>& turn, const std::string& line, char answer);

  Services& services_;
  Notices& notices_;
  RemoteCalls calls_;
  serial::LineAssembler lines_;
  int status_ = 0;
  std::optional<Turn> request_;  // the inputs or output request
  std::optional<Turn> disable_;
  std::optional<Turn> move_;  // the last move sent (dropped: a waiting move was logged)
  std::optional<std::string> nextMove_;  // the drive counts of the move that waits
  bool moveAnswered_ = false;            // the drive answered the last move sent
  bool reopenFailing_ = false;           // the port did not open again, and that was logged
};

}  // namespace tsst

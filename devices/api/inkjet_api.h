#pragma once
// The ink-jet marking printer (frmEvolutionPrinter) as the rest of the station reaches it: the
// start-up and its port search, the label frames, the wait flag the pusher run holds its next
// stop on, the purge of the run screen and the service screen.
#include <functional>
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
  // One step of looking for the printer on its port after its line went, never waiting: the
  // port opened and the probe sent, or the answer that came since taken; a port that gave no
  // answer to its tries is closed and opened again by its name. True once it answered and then
  // answered each of its parameters, sent again without holding the loop; a printer that falls
  // silent meanwhile stays away.
  virtual bool InkJetProbe() = 0;
  // TRY AGAIN's opening of the printer after its line went, over the work: its port opened and
  // probed as the start-up probes it (the waits let events run); once it answered, its
  // parameters go again as the slow probe sends them, one frame a step without holding the loop,
  // and ended is told true once it answered each, or false once it fell silent (it is away
  // again, its port closed, without an alarm). False when it did not answer the probe; ended is
  // then never told.
  virtual bool InkJetReopen(std::function<void(bool back)> ended) = 0;

  // Shows the service screen, centred.
  virtual void Display() = 0;
  // True while a label is being sent; the pusher run holds its next stop meanwhile.
  virtual bool WaitingForBuildComplete() const = 0;
  virtual void SetWaitingForBuildComplete(bool waiting) = 0;
  // The purge frame; a port error is shown in the red box ("Error #: ...") and goes no further.
  virtual void SendPurge() = 0;
  // Clears the wait flags, the port's buffers and the log (only while the ink-jet printer is
  // the selected printer).
  virtual void FullReset() = 0;

  // ---- A label's frames, in the order a label is sent ----
  // Over the work, a frame the printer leaves unanswered after its tries puts it away: the
  // label's later frames, and every frame after them, are not sent until it answers a probe.
  // The cancel of a print (the image and direction frame). A port error raises vb::Error.
  virtual void CancelPrint() = 0;
  // The message-object frame of line 1 or 2 for that text.
  virtual void SendMessageObject(const std::string& text, long line) = 0;
  // Stages a line's text (at most 48 characters kept).
  virtual void SetLabelLine(long line, const std::string& text) = 0;
  // Sends a staged line's text.
  virtual void SendLabelLineToPrt(long line) = 0;
  virtual void SendPrintNow() = 0;

  // The printer setup screen saved another printer selection or port: taken up at the next
  // start-up, nothing now.
  virtual void OnInkJetSettingsChanged() = 0;
};

// Without the printer link: no printer answers, it holds no port and nothing is sent.
class InkJetStandIn : public InkJetApi {
 public:
  bool InkJetStartUp() override { return false; }
  int InkJetFindEvo() override { return 0; }
  bool InkJetProbe() override { return false; }
  bool InkJetReopen(std::function<void(bool)>) override { return false; }
  void Display() override {}
  bool WaitingForBuildComplete() const override { return waiting_; }
  void SetWaitingForBuildComplete(bool waiting) override { waiting_ = waiting; }
  void SendPurge() override {}
  void FullReset() override { waiting_ = false; }
  void CancelPrint() override {}
  void SendMessageObject(const std::string&, long) override {}
  void SetLabelLine(long, const std::string&) override {}
  void SendLabelLineToPrt(long) override {}
  void SendPrintNow() override {}
  void OnInkJetSettingsChanged() override {}

 private:
  bool waiting_ = false;
};

}  // namespace tsst

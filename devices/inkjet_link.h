#pragma once
// The ink-jet marking printer's link: its port at 115200,E,7,1, the send-and-wait of every
// command (a frame sent up to three times, each try waiting a fixed time on the host clock for
// the reply's EOT), the probe and the port search of the start-up, the five printer parameters
// with their rows in PrintLabels.mdb, the service log and the cartridge state. Its service
// screen (frmEvolutionPrinter) follows the log, the cartridge state and the parameters through
// the callbacks below; the link asks for no screen.
//
// The printer is polled: the port raises no receive events. A command's wait lets no events run
// (a label goes out as one uninterrupted sequence); the probe's wait does, so the start-up's
// search keeps the screens alive. Over the work, a command left unanswered after its tries puts
// the printer away as its line's hang-up does, so the loop is held for one frame's tries once a
// loss, not for every frame of every label. The slow probe while the printer is away never
// waits, and the printer taken up again over the work (once the slow probe's or TRY AGAIN's probe
// is answered) is given its parameters without waiting either: each step is a timer's tick.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/api/subsystem_api.h"
#include "devices/api/inkjet_api.h"
#include "devices/inkjet_frames.h"
#include "platform/host/host.h"
#include "platform/serial/device_link.h"

namespace tsst {

class DevicePorts;
class PrintingApi;
class Services;

// The five parameters the printer is given at every start (defaults as for missing rows).
struct InkJetParameters {
  bool printInverted = true;
  bool directionRightToLeft = true;
  long encoderDivider = 1;   // 0..7
  long interCharacter = 5;   // 1..25
  long inkType = 0;          // 0 ink 4500, 1 ink 4700
  bool operator==(const InkJetParameters&) const = default;
};

// A parameter's text as a number: rounded (halves to even), moved into least..most; fallback
// when it is not numeric.
long InkJetNumber(const std::string& text, long least, long most, long fallback);

// The out-message record; no part of the station makes one.
struct CEvolPrtMsg {
  std::string OutMessage;
  std::string MessageID;
  bool ReturnsACK = true;
  long NumTries = 0;
};

// What the link reaches outside itself.
struct InkJetCalls {
  Slot<PrintingApi>& printing;
  // Notices::QueueMessage: the run-time errors.
  std::function<void(const std::string&)> queueMessage;
  // The red box: the no-response message and the port errors of the purge.
  std::function<void(const std::string&)> redMessage;
  // The home screen's ink-jet button caption during the search, and bringing it to the front.
  std::function<void(const std::string&)> homeCaption;
  std::function<void()> homeToFront;
  // Shows the service screen.
  std::function<void()> display;
  // A notice in the red box that stops nothing: a label not printed while the printer is away.
  std::function<void(const std::string&)> notice;
};

class InkJetLink : public serial::DeviceLink, public InkJetApi {
 public:
  // Each try's wait for a reply: the probe's and a command's.
  static constexpr int kProbeTryMs = 500;
  static constexpr int kCommandTryMs = 2000;
  static constexpr int kPollMs = 5;
  // How often the take-up after the slow probe's answer looks for its reply.
  static constexpr int kTakeUpStepMs = 10;
  // The log keeps its last characters only.
  static constexpr size_t kLogLimit = 1000;
  static constexpr const char* kErrorPrefix = "Ink Jet Printer - Error #: ";

  InkJetLink(Services& services, DevicePorts& ports, InkJetCalls calls);

  // ---- InkJetApi ----
  bool InkJetStartUp() override { return StartUp(); }
  int InkJetFindEvo() override { return FindEvo(); }
  bool InkJetProbe() override { return Probe(); }
  bool InkJetReopen(std::function<void(bool)> ended) override { return Reopen(std::move(ended)); }
  void Display() override;
  bool WaitingForBuildComplete() const override { return waitingForBuildComplete_; }
  void SetWaitingForBuildComplete(bool waiting) override { waitingForBuildComplete_ = waiting; }
  // The purge; a port error is shown in the red box.
  void SendPurge() override;
  void FullReset() override;
  void CancelPrint() override;
  void SendMessageObject(const std::string& text, long line) override;
  void SetLabelLine(long line, const std::string& text) override;
  void SendLabelLineToPrt(long line) override;
  void SendPrintNow() override;
  // A new selection or port is taken up by the next start-up; nothing happens now.
  void OnInkJetSettingsChanged() override {}

  // ---- The rest of the link ----
  bool StartUp();
  int FindEvo();
  // The slow probe of the printer's port while it is away (see InkJetApi::InkJetProbe): each
  // call opens the port if it is closed and sends the probe frame, and the next takes the
  // answer, if any came; nothing waits. A port that gave no answer to MaxTries frames is closed
  // and opened again by its name, as the start-up's probe closes it: the name may lead to
  // another line by then (a link made again, an adapter plugged back). Once it answered, the
  // printer is taken up as the start-up takes it up, its parameters sent one frame at a time
  // on tmrTakeUp (each try waiting kCommandTryMs on the host clock, the loop turning); a frame
  // left unanswered leaves the printer away, its port closed, with no alarm, and the probe goes
  // on. True at the step after the last parameter was answered. Nothing while the start-up or
  // the search probes.
  bool Probe();
  // TRY AGAIN's opening after the printer's line went (see InkJetApi::InkJetReopen): the
  // start-up's probe, then the take-up of Probe, whose end is told to ended rather than to the
  // probe's next step. A take-up under way (the slow probe's, or an earlier TRY AGAIN's) is let
  // go first.
  bool Reopen(std::function<void(bool back)> ended);
  bool EnablePrinterCom();
  bool CheckPrinterCom();
  void Initialize();
  void ClearPrtLabels();
  void ResetOutMessages() { outMessages_.clear(); }
  void ResetWaitingForResponse() { waitingForResponse_ = false; }
  // Clamp the caller's value to its bounds, then send it.
  void SetEncoderDivider(long& divider);
  void SetInterCharacter(long& spacing);
  void SetPrintImageAndDirection();
  // 0 ink 4500, any other value ink 4700. A port error raises.
  void SetInkType(long ink);
  // The purge frame; a port error raises (SendPurge shows it).
  void SendPurgeFrame();
  void CheckHeadStatus();
  void CheckPrinterConfig();
  void GotPrinterConfig(const std::string& reply);
  void AddOutMessage(const std::string& frame, const std::string& messageId, bool returnsAck);
  // Sends a whole frame and waits for its reply, up to MaxTries sends; then the no-response
  // message, the printer put away first unless the start-up sends its parameters (see onSilent).
  // Nothing is written to a printer that is away. A port error raises.
  void SendCmd(const std::string& frame);
  // Runs a service command; a port error is shown in the red box ("Error #: ...") and goes no
  // further.
  void Reported(const std::function<void()>& command);
  bool StartUpHasBeenDone() const { return startUpHasBeenDone_; }
  void SetStartUpHasBeenDone(bool done) { startUpHasBeenDone_ = done; }
  const std::string& LabelLine(long line) const;
  // The nibble converters; a failure is queued, then 0 and "" (an empty text, a value outside
  // 0..255).
  long ConvertASciitoLong(const std::string& text);
  std::string ConvertLongASciiChar(long value);
  long ConvertLowerBtyeToLong(long value) { return inkjet::LowNibble(value); }
  long ConvertUpperBtyeToLong(long value) { return inkjet::HighNibbleValue(value); }
  void ConvertLongToBinaryArray(long value, std::array<long, 9>& bits, long& low, long& high) {
    inkjet::SplitByte(value, bits, low, high);
  }
  long MaxTries() const { return maxTries_; }

  // ---- Parameters ----
  const InkJetParameters& parameters() const { return params_; }
  void setParameters(const InkJetParameters& p) { params_ = p; }
  void GetParametersFromDB();
  // LocNum 1 is PrintLabels.mdb, the only database it writes.
  void SaveParametersToDB(long locNum);
  // The service screen's save: the parameters kept and stored, the spacing and the divider sent
  // at once (the image and direction go with the next cancel, the ink at the next start-up).
  void SaveAndSendParameters(const InkJetParameters& typed);
  // Tells the service screen to show the parameters.
  std::function<void()> onDisplayParameters;

  // ---- Service log and cartridge ----
  const std::string& log() const { return log_; }
  void ClearLog();
  void LogSent(const std::string& frame);
  void LogReceived(const std::string& reply);
  void CheckText3Length();
  std::function<void()> onLogChanged;
  inkjet::Cartridge cartridge() const { return cartridge_; }
  std::function<void()> onCartridgeChanged;

  // The take-up's steps (see Probe).
  Timer tmrTakeUp;

  // Told once when the printer's line hung up (the port is closed by then; a probe opens it
  // again). The port is polled, but its hang-up is reported all the same; the port a probe
  // opened meanwhile going too is no news.
  std::function<void()> onGone;
  // Told once when the printer, its line still there, left a command over the work unanswered
  // after its tries: it is put away as a hang-up puts it (its port closed), and the no-response
  // alarm tells it, once. The rest of the label under way is not sent: each frame would hold the
  // loop for its tries again. The start-up's parameters keep their own waits and alarms.
  std::function<void()> onSilent;
  // Once the printer's line hung up or it fell silent, until a probe has its answer again (the
  // start-up's, or the slow probe's or TRY AGAIN's with the take-up after it), the printer is
  // away: its loss was told, so no frame is written to it (each would only fail on the closed
  // port as a new alarm), and the first label left unprinted meanwhile is told once, through the
  // notice (the label it fell silent on was told by the alarm). The station probes its port
  // slowly meanwhile and takes it up again as soon as it answers.
  static constexpr const char* kLabelNotPrinted =
      "The ink-jet printer is not answering: this part's label was not printed. Make sure its "
      "power is on and its cable is plugged in: labels are printed again as soon as it answers.";

 protected:
  // The printer is polled; what arrives outside a wait is dropped with the next command.
  void parseOne() override { (void)takeChar(); }
  void onInputLost() override { reply_.lost(); }
  void onPortGone() override;

 private:
  // Polls for a reply's EOT for ms on the host clock; pump: let events run meanwhile.
  std::optional<std::string> awaitReply(int ms, bool pump);
  void discardInput();
  // Every port setting but the number; the port closed.
  void applyPortSettings();
  // Sends and waits as SendCmd; the reply, or nullopt after the no-response message (or at
  // once, nothing sent, while the printer is away).
  std::optional<std::string> exchange(const std::string& frame);
  // A command over the work left unanswered: the printer put away (see onSilent).
  void fellSilent();
  // Runs a command that queues its own run-time errors.
  void queued(const std::function<void()>& command);
  // The start-up's opening: the parameters read, the port opened with the printer's settings
  // and the probe answered (its waits let events run). A port error is queued.
  bool openAndProbe();
  // The printer's parameters, as the start-up sends them once it answered. A port error raises.
  void sendParameters();
  // The frames sendParameters sends, in its order, with the values it clamps clamped.
  std::vector<std::string> parameterFrames();
  // The slow probe's answer came since its last frame went.
  bool probeAnswered();
  // The slow probe's state let go: the start-up, the search or a hang-up takes the port over.
  void forgetSlowProbe();
  // The take-up after the probe's answer: begun (ended: who hears of its end, if not the slow
  // probe's next step), one step (tmrTakeUp), a frame's next try, and its two ends.
  void startTakeUp(std::function<void(bool)> ended = {});
  void takeUpStep();
  void sendTakeUpFrame();
  void takenUp();
  void awayAgain();
  void setCartridge(inkjet::Cartridge c);
  void logAppend(const std::string& text);

  Services& services_;
  DevicePorts& ports_;
  InkJetCalls calls_;
  InkJetParameters params_;
  long maxTries_ = 0;
  long numLines_ = 0;
  std::vector<std::string> labelLines_;
  std::vector<CEvolPrtMsg> outMessages_;
  bool waitingForResponse_ = false;
  bool waitingForBuildComplete_ = false;
  bool startUpHasBeenDone_ = false;
  bool away_ = false;
  bool labelNotPrintedTold_ = false;
  // The start-up sends the printer's parameters: a frame left unanswered is told and the next
  // one sent regardless.
  bool startingUp_ = false;
  // The printer fell silent since the last label began: the alarm told that label's loss.
  bool labelToldByAlarm_ = false;
  // The slow probe's frames sent on the port it opened, none answered yet; it looks for the
  // answer at its next step.
  long probeTries_ = 0;
  // The take-up under way: its frames, the one awaiting its reply, its sends and the last one's
  // time, and who is told its end (TRY AGAIN; none: the slow probe's next step).
  struct TakeUp {
    std::vector<std::string> frames;
    size_t at = 0;
    long tries = 0;
    int64_t sentAt = 0;
    std::function<void(bool)> ended;
  };
  std::optional<TakeUp> takeUp_;
  // The slow probe's take-up is done; its next step says the printer is back.
  bool takenUp_ = false;
  // The start-up or the search is probing and lets events run meanwhile.
  bool searching_ = false;
  inkjet::ReplyCollector reply_;
  std::string log_;
  inkjet::Cartridge cartridge_ = inkjet::Cartridge::Unknown;
};

}  // namespace tsst

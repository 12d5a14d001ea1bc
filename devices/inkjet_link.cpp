#include "devices/inkjet_link.h"

#include <algorithm>
#include <cmath>

#include "config/device_ports.h"
#include "config/services.h"
#include "labels/api/printing_api.h"
#include "platform/db/database.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "config/screen_names.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// Errors name the printer's screen as their source, as its operators know it.
constexpr const char* kSource = screen::frmEvolutionPrinter;
constexpr int kMostSearchPort = 16;

// The five rows of tblPrintSettings, in the order they are read and written.
enum class Param { Invert, Direct, Encoder, InterChar, Ink };
struct ParamRow {
  Param param;
  const char* key;
  long least, most, fallback;  // the numbers' bounds and default
};
constexpr ParamRow kRows[] = {
    {Param::Invert, "EVLPRTINVERT", 0, 0, 0},
    {Param::Direct, "EVLPRTDIRECT", 0, 0, 0},
    {Param::Encoder, "EVLPRTENCODER", 0, 7, 1},
    {Param::InterChar, "EVLPRTINTERCHAR", 1, 25, 5},
    {Param::Ink, "EVLPRTINTERINK", 0, 1, 0},
};

long& numberOf(InkJetParameters& p, Param which) {
  switch (which) {
    case Param::Encoder: return p.encoderDivider;
    case Param::InterChar: return p.interCharacter;
    default: return p.inkType;
  }
}

bool& flagOf(InkJetParameters& p, Param which) {
  return which == Param::Invert ? p.printInverted : p.directionRightToLeft;
}

bool isFlag(Param which) { return which == Param::Invert || which == Param::Direct; }

// Raises a flag for as long as it lives: a probe that lets events run (the slow probe keeps off
// the port meanwhile), or the start-up sending the parameters.
struct Raised {
  explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Raised() { flag_ = was_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;
  bool& flag_;
  bool was_;
};

}  // namespace

long InkJetNumber(const std::string& text, long least, long most, long fallback) {
  if (!vb::IsNumeric(text)) return fallback;
  // Bounded before rounding, so a huge number is the bound, not an overflow.
  const double v = std::clamp(vb::CDbl(text), static_cast<double>(least), static_cast<double>(most));
  return static_cast<long>(vb::CLng(v));
}

InkJetLink::InkJetLink(Services& services, DevicePorts& ports, InkJetCalls calls)
    : tmrTakeUp(kTakeUpStepMs), services_(services), ports_(ports), calls_(std::move(calls)) {
  tmrTakeUp.setOnTick([this] { takeUpStep(); });
}

// ---- Port, probe, start-up and search ----

void InkJetLink::applyPortSettings() {
  serial::SerialPort& p = port();
  if (p.portOpen()) p.close();
  p.setDTREnable(true);
  p.setHandshaking(0);
  p.setInputLen(1);
  p.setNullDiscard(false);
  // No receive events: the link polls.
  p.setRThreshold(0);
  p.setRTSEnable(false);
  p.setSettings(inkjet::kPortSettings);
}

bool InkJetLink::EnablePrinterCom() {
  try {
    applyPortSettings();
    port().setCommPort(calls_.printing->InkJetPort());
    port().setPortOpen(true);
    return true;
  } catch (const vb::Error&) {
    return false;
  }
}

void InkJetLink::Initialize() {
  numLines_ = 2;
  maxTries_ = 3;
  labelLines_.assign(3, std::string());
}

void InkJetLink::ClearPrtLabels() {
  for (long i = 1; i <= numLines_ && i < static_cast<long>(labelLines_.size()); ++i)
    labelLines_[static_cast<size_t>(i)].clear();
}

void InkJetLink::discardInput() {
  port().clearInput();
  reply_.clear();
}

std::optional<std::string> InkJetLink::awaitReply(int ms, bool pump) {
  const int64_t end = host().nowMs() + ms;
  for (;;) {
    while (const auto c = takeChar())
      if (auto reply = reply_.feed(*c)) return reply;
    if (host().nowMs() >= end) return std::nullopt;
    if (pump) host().pumpEvents();
    // The program ended meanwhile: no answer is waited for any more.
    if (programEnding()) return std::nullopt;
    host().sleepMs(kPollMs);
  }
}

bool InkJetLink::CheckPrinterCom() {
  discardInput();
  const std::string frame =
      inkjet::ImageDirectionFrame(params_.printInverted, params_.directionRightToLeft);
  for (long attempt = 1; attempt <= std::max(maxTries_, 1L) && !programEnding(); ++attempt) {
    port().output(frame);
    if (awaitReply(kProbeTryMs, true)) return true;
  }
  port().close();
  return false;
}

bool InkJetLink::openAndProbe() {
  startUpHasBeenDone_ = false;
  GetParametersFromDB();
  if (!calls_.printing->InkJetPrinterSelected()) return false;
  forgetSlowProbe();
  Raised searching{searching_};
  try {
    Initialize();
    if (!EnablePrinterCom()) return false;
    ClearLog();
    return CheckPrinterCom();
  } catch (const vb::Error& e) {
    if (calls_.queueMessage) calls_.queueMessage(e.report(kErrorPrefix));
    return false;
  }
}

bool InkJetLink::StartUp() {
  if (!openAndProbe()) return false;
  away_ = false;
  try {
    Raised startingUp{startingUp_};
    sendParameters();
  } catch (const vb::Error& e) {
    if (calls_.queueMessage) calls_.queueMessage(e.report(kErrorPrefix));
    return false;
  }
  startUpHasBeenDone_ = true;
  return true;
}

bool InkJetLink::Reopen(std::function<void(bool)> ended) {
  if (!openAndProbe()) return false;
  // Still away while its parameters go: no label's frame comes between them.
  startTakeUp(std::move(ended));
  return true;
}

void InkJetLink::sendParameters() {
  ResetOutMessages();
  ResetWaitingForResponse();
  CancelPrint();
  SetInterCharacter(params_.interCharacter);
  SetEncoderDivider(params_.encoderDivider);
  SetPrintImageAndDirection();
  SetInkType(params_.inkType);
  if (onDisplayParameters) onDisplayParameters();
}

std::vector<std::string> InkJetLink::parameterFrames() {
  // Clamped where SetInterCharacter and SetEncoderDivider clamp them.
  params_.interCharacter = std::clamp(params_.interCharacter, 1L, 25L);
  params_.encoderDivider = std::clamp(params_.encoderDivider, 0L, 7L);
  const std::string imageDirection =
      inkjet::ImageDirectionFrame(params_.printInverted, params_.directionRightToLeft);
  std::vector<std::string> frames = {imageDirection,  // the cancel
                                     inkjet::InterCharacterFrame(params_.interCharacter),
                                     inkjet::EncoderDividerFrame(params_.encoderDivider),
                                     imageDirection};
  for (const std::string& frame : inkjet::InkTypeFrames(params_.inkType)) frames.push_back(frame);
  return frames;
}

bool InkJetLink::Probe() {
  if (searching_ || !calls_.printing->InkJetPrinterSelected()) return false;
  if (takenUp_) {
    takenUp_ = false;
    return true;
  }
  if (takeUp_) return false;
  if (maxTries_ == 0) Initialize();
  if (probeAnswered()) {
    // It answers: taken up as the start-up takes it up, its parameters sent again, each frame's
    // reply looked for at the ticks of tmrTakeUp.
    startTakeUp();
    return false;
  }
  try {
    // Unanswered as often as the start-up's probe tries: let go of the port, so that its name is
    // followed afresh at the opening below.
    if (probeTries_ >= std::max(maxTries_, 1L) && port().portOpen()) port().close();
    if (!port().portOpen()) {
      probeTries_ = 0;
      applyPortSettings();
      port().setCommPort(calls_.printing->InkJetPort());
      if (!port().open()) return false;
    }
    discardInput();
    port().output(inkjet::ImageDirectionFrame(params_.printInverted, params_.directionRightToLeft));
    ++probeTries_;
  } catch (const vb::Error&) {
    // A port that fails in any way is looked at again at the next step.
    if (port().portOpen()) port().close();
  }
  return false;
}

bool InkJetLink::probeAnswered() {
  if (probeTries_ == 0 || !port().portOpen()) return false;
  while (const auto c = takeChar())
    if (reply_.feed(*c)) {
      probeTries_ = 0;
      return true;
    }
  return false;
}

void InkJetLink::forgetSlowProbe() {
  tmrTakeUp.setEnabled(false);
  takeUp_.reset();
  takenUp_ = false;
  probeTries_ = 0;
}

void InkJetLink::startTakeUp(std::function<void(bool)> ended) {
  ResetOutMessages();
  ResetWaitingForResponse();
  TakeUp takeUp;
  takeUp.frames = parameterFrames();
  takeUp.ended = std::move(ended);
  takeUp_ = std::move(takeUp);
  try {
    sendTakeUpFrame();
  } catch (const vb::Error&) {
    awayAgain();
    return;
  }
  tmrTakeUp.setEnabled(true);
}

void InkJetLink::sendTakeUpFrame() {
  TakeUp& t = *takeUp_;
  if (t.tries == 0) discardInput();
  const std::string& frame = t.frames[t.at];
  port().output(frame);
  LogSent(frame);
  ++t.tries;
  t.sentAt = host().nowMs();
}

void InkJetLink::takeUpStep() {
  if (!takeUp_ || searching_) return;
  if (!calls_.printing->InkJetPrinterSelected() || !port().portOpen()) {
    awayAgain();
    return;
  }
  try {
    TakeUp& t = *takeUp_;
    while (const auto c = takeChar())
      if (const auto reply = reply_.feed(*c)) {
        LogReceived(*reply);
        if (++t.at == t.frames.size()) {
          takenUp();
          return;
        }
        t.tries = 0;
        sendTakeUpFrame();
        return;
      }
    if (host().nowMs() - t.sentAt < kCommandTryMs) return;
    if (t.tries >= std::max(maxTries_, 1L)) {
      awayAgain();
      return;
    }
    sendTakeUpFrame();
  } catch (const vb::Error&) {
    awayAgain();
  }
}

void InkJetLink::takenUp() {
  tmrTakeUp.setEnabled(false);
  const auto ended = std::move(takeUp_->ended);
  takeUp_.reset();
  away_ = false;
  labelNotPrintedTold_ = false;
  startUpHasBeenDone_ = true;
  if (onDisplayParameters) onDisplayParameters();
  if (ended)
    ended(true);
  else
    takenUp_ = true;
}

void InkJetLink::awayAgain() {
  // Its loss was told: the printer stays away, unheard of until it answers a probe again.
  tmrTakeUp.setEnabled(false);
  std::function<void(bool)> ended;
  if (takeUp_) ended = std::move(takeUp_->ended);
  takeUp_.reset();
  if (port().portOpen()) port().close();
  reply_.clear();
  // Set aside meanwhile (no printer selected), it is not looked for any more.
  if (calls_.printing->InkJetPrinterSelected())
    services_.WriteLog("Ink Jet Printer: it stopped answering while it was taken up again.");
  if (ended) ended(false);
}

int InkJetLink::FindEvo() {
  if (maxTries_ == 0) Initialize();
  forgetSlowProbe();
  Raised searching{searching_};
  const std::string lead = "Searching for InkJet Printer on Port ";
  if (calls_.homeCaption) calls_.homeCaption(lead);
  // Whatever the start-up reached, every port is tried with the printer's settings.
  applyPortSettings();
  // Ports another device owns are never written to: a probe frame is no business of theirs.
  const std::set<int> others = ports_.PortsOfOtherDevices(Device::InkJet);
  for (int n = 1; n <= kMostSearchPort; ++n) {
    if (others.count(n)) continue;
    try {
      if (port().portOpen()) port().close();
      host().pumpEvents();
      // The program ended meanwhile: no further port is looked at.
      if (programEnding()) break;
      if (calls_.homeCaption) calls_.homeCaption(lead + std::to_string(n));
      if (calls_.homeToFront) calls_.homeToFront();
      port().setCommPort(n);
      if (!port().open()) continue;
      if (!CheckPrinterCom()) continue;
      away_ = false;
      if (calls_.homeCaption) calls_.homeCaption("Found InkJet Printer on Port " + std::to_string(n));
      // For the rest of this run only: the saved setting stays as it was.
      calls_.printing->SetInkJetPort(n);
      return n;
    } catch (const std::exception&) {
      // A port that fails in any way is passed over.
    }
  }
  if (port().portOpen()) port().close();
  if (calls_.homeCaption) calls_.homeCaption("Could not find Printer.");
  return 0;
}

void InkJetLink::onPortGone() {
  port().close();
  reply_.clear();
  // A take-up under way ends as with a printer that fell silent: TRY AGAIN hears of it.
  if (takeUp_) awayAgain();
  forgetSlowProbe();
  // The port a probe opened while the printer was away: its loss was told already.
  if (away_) return;
  services_.WriteLog("Ink Jet Printer: the line hung up.");
  away_ = true;
  labelNotPrintedTold_ = false;
  if (onGone) onGone();
}

void InkJetLink::Display() {
  if (calls_.display) calls_.display();
}

void InkJetLink::FullReset() {
  if (!calls_.printing->InkJetPrinterSelected()) return;
  queued([this] {
    waitingForResponse_ = false;
    waitingForBuildComplete_ = false;
    port().clearOutput();
    port().clearInput();
    ResetOutMessages();
    ClearLog();
  });
}

// ---- Send and wait ----

std::optional<std::string> InkJetLink::exchange(const std::string& frame) {
  if (away_) return std::nullopt;
  discardInput();
  for (long attempt = 1; attempt <= std::max(maxTries_, 1L); ++attempt) {
    port().output(frame);
    LogSent(frame);
    if (auto reply = awaitReply(kCommandTryMs, false)) {
      LogReceived(*reply);
      return reply;
    }
  }
  if (!startingUp_) fellSilent();
  if (calls_.redMessage)
    calls_.redMessage("NO RESPONSE FROM PRINTER AFTER " + std::to_string(std::max(maxTries_, 1L)) +
                      " TRIES. CANCELLING COMMAND.");
  return std::nullopt;
}

void InkJetLink::fellSilent() {
  // As a hang-up: the port let go (the slow probe opens it again by its name), nothing written
  // to the printer until it answers a probe. The command's alarm tells the loss.
  if (port().portOpen()) port().close();
  reply_.clear();
  forgetSlowProbe();
  services_.WriteLog("Ink Jet Printer: it stopped answering.");
  away_ = true;
  labelNotPrintedTold_ = false;
  labelToldByAlarm_ = true;
  if (onSilent) onSilent();
}

void InkJetLink::SendCmd(const std::string& frame) { (void)exchange(frame); }

void InkJetLink::AddOutMessage(const std::string& frame, const std::string& messageId, bool returnsAck) {
  // The identifier and the acknowledgement flag do not change how a frame is sent.
  (void)messageId;
  (void)returnsAck;
  SendCmd(frame);
}

void InkJetLink::queued(const std::function<void()>& command) {
  try {
    command();
  } catch (const vb::Error& e) {
    if (calls_.queueMessage) calls_.queueMessage(e.report(kErrorPrefix));
  }
}

// ---- Commands ----

void InkJetLink::CancelPrint() {
  // A label's first frame: a loss the alarm told before it is this label's to tell.
  labelToldByAlarm_ = false;
  SendCmd(inkjet::ImageDirectionFrame(params_.printInverted, params_.directionRightToLeft));
}

void InkJetLink::SetPrintImageAndDirection() {
  queued([this] {
    AddOutMessage(inkjet::ImageDirectionFrame(params_.printInverted, params_.directionRightToLeft),
                  std::string(1, inkjet::kImageDirection), true);
  });
}

void InkJetLink::SetEncoderDivider(long& divider) {
  divider = std::clamp(divider, 0L, 7L);
  const long value = divider;
  queued([&] { AddOutMessage(inkjet::EncoderDividerFrame(value), "d", true); });
}

void InkJetLink::SetInterCharacter(long& spacing) {
  spacing = std::clamp(spacing, 1L, 25L);
  const long value = spacing;
  queued([&] { AddOutMessage(inkjet::InterCharacterFrame(value), ")", true); });
}

void InkJetLink::SetInkType(long ink) {
  for (const std::string& frame : inkjet::InkTypeFrames(ink)) AddOutMessage(frame, " ", true);
}

void InkJetLink::SendMessageObject(const std::string& text, long line) {
  queued([&] {
    AddOutMessage(inkjet::MessageObjectFrame(text, line, numLines_ == 1 ? 1 : 2), "P", true);
  });
}

void InkJetLink::SetLabelLine(long line, const std::string& text) {
  if (line < 1 || line > 2) throw vb::subscriptError(kSource);
  if (labelLines_.size() < 3) labelLines_.assign(3, std::string());
  labelLines_[static_cast<size_t>(line)] = text.substr(0, inkjet::kMostLineChars);
}

const std::string& InkJetLink::LabelLine(long line) const {
  static const std::string none;
  if (line < 1 || line >= static_cast<long>(labelLines_.size())) return none;
  return labelLines_[static_cast<size_t>(line)];
}

void InkJetLink::SendLabelLineToPrt(long line) {
  queued([&] {
    if (line < 1 || line >= static_cast<long>(labelLines_.size())) throw vb::subscriptError(kSource);
    AddOutMessage(inkjet::LabelLineFrame(line, labelLines_[static_cast<size_t>(line)]),
                  line == 2 ? "%" : "$", true);
  });
}

long InkJetLink::ConvertASciitoLong(const std::string& text) {
  long value = 0;
  queued([&] { value = inkjet::NibbleValue(text); });
  return value;
}

std::string InkJetLink::ConvertLongASciiChar(long value) {
  std::string text;
  queued([&] { text = inkjet::NibbleChar(value); });
  return text;
}

void InkJetLink::SendPrintNow() {
  if (away_) {
    // The label's other frames were skipped as well; the operator hears of it once a loss. The
    // label it fell silent on was told by the no-response alarm, whose text the notice would
    // replace in the one red box.
    if (labelToldByAlarm_) {
      labelToldByAlarm_ = false;
      return;
    }
    if (!labelNotPrintedTold_ && calls_.notice) calls_.notice(kLabelNotPrinted);
    labelNotPrintedTold_ = true;
    return;
  }
  queued([this] { AddOutMessage(inkjet::PrintNowFrame(), "6", true); });
}

void InkJetLink::SendPurgeFrame() { AddOutMessage(inkjet::PurgeFrame(), "c", true); }

void InkJetLink::Reported(const std::function<void()>& command) {
  try {
    command();
  } catch (const vb::Error& e) {
    if (calls_.redMessage) calls_.redMessage(e.report());
  }
}

void InkJetLink::SendPurge() {
  Reported([this] { SendPurgeFrame(); });
}

void InkJetLink::CheckHeadStatus() { AddOutMessage(inkjet::HeadStatusFrame(), "R", false); }

void InkJetLink::CheckPrinterConfig() {
  setCartridge(inkjet::Cartridge::Checking);
  const auto reply = exchange(inkjet::CheckCartridgeFrame());
  if (!reply) return;
  if (const auto state = inkjet::CartridgeOfReply(*reply)) setCartridge(*state);
}

void InkJetLink::GotPrinterConfig(const std::string& reply) {
  if (const auto state = inkjet::CartridgeOfReply(reply, 1)) setCartridge(*state);
}

void InkJetLink::setCartridge(inkjet::Cartridge c) {
  cartridge_ = c;
  if (onCartridgeChanged) onCartridgeChanged();
}

// ---- Parameters ----

void InkJetLink::GetParametersFromDB() {
  try {
    auto conn = db::Connection::open(services_.folders.PrintLabelsDbPath(), db::Origin::Own);
    db::Recordset rs = db::Recordset::openTable(conn, "tblPrintSettings");
    for (const ParamRow& row : kRows) {
      rs.setFilter({{"FieldName", db::Op::Eq, std::string(row.key)}});
      if (isFlag(row.param)) {
        bool value = true;
        if (!rs.eof()) {
          rs.moveFirst();
          const db::Value& v = rs.value("FieldValueBool");
          value = !v.isNull() && v.toBool();
        }
        flagOf(params_, row.param) = value;
      } else {
        long value = row.fallback;
        if (!rs.eof()) {
          rs.moveFirst();
          value = InkJetNumber(rs.value("FieldText").toText(), row.least, row.most, row.fallback);
        }
        numberOf(params_, row.param) = value;
      }
    }
    rs.clearFilter();
  } catch (const vb::Error& e) {
    if (calls_.queueMessage) calls_.queueMessage(e.report(kErrorPrefix));
  }
}

void InkJetLink::SaveParametersToDB(long locNum) {
  try {
    if (locNum != 1) throw vb::Error(3044, "Not a valid path.", kSource);
    auto conn = db::Connection::open(services_.folders.PrintLabelsDbPath(), db::Origin::Own);
    db::Recordset rs = db::Recordset::openTable(conn, "tblPrintSettings");
    for (const ParamRow& row : kRows) {
      rs.setFilter({{"FieldName", db::Op::Eq, std::string(row.key)}});
      if (rs.eof()) {
        rs.clearFilter();
        rs.addNew();
        rs.setValue("FieldName", std::string(row.key));
      } else {
        rs.moveFirst();
      }
      if (isFlag(row.param))
        rs.setValue("FieldValueBool", flagOf(params_, row.param));
      else
        rs.setValue("FieldText", std::to_string(numberOf(params_, row.param)));
      rs.update();
    }
    rs.clearFilter();
  } catch (const vb::Error& e) {
    if (calls_.queueMessage) calls_.queueMessage(e.report(kErrorPrefix));
  }
}

void InkJetLink::SaveAndSendParameters(const InkJetParameters& typed) {
  params_ = typed;
  SaveParametersToDB(1);
  SetInterCharacter(params_.interCharacter);
  SetEncoderDivider(params_.encoderDivider);
}

// ---- Log ----

void InkJetLink::ClearLog() {
  log_.clear();
  if (onLogChanged) onLogChanged();
}

void InkJetLink::logAppend(const std::string& text) {
  log_ += text;
  CheckText3Length();
  if (onLogChanged) onLogChanged();
}

void InkJetLink::LogSent(const std::string& frame) {
  logAppend("\r\n" + inkjet::LogBytes("SND:", frame) + "\r\n");
}

void InkJetLink::LogReceived(const std::string& reply) {
  logAppend(inkjet::LogBytes("REC:", reply) + "\r\n");
}

void InkJetLink::CheckText3Length() {
  if (log_.size() > kLogLimit) log_.erase(0, log_.size() - kLogLimit);
}

}  // namespace tsst

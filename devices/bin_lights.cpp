/*
 * Keeps a queue of bin numbers and lights them one at a time on two lamp arrays. AddBinNumber
 * lights a bin at once when none is lit; otherwise the bin waits for a NEXT frame from either
 * array, which the link handlers pass to GotNextFromBoard. Lamp lines leave through
 * SendOutMessage, which writes only to an array that initialize has marked open. The lamp tables
 * and the bin field's name are derived from the settings, so initialize and ApplyOptions refresh
 * them.
 */
#include "devices/bin_lights.h"

#include "config/config_store.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/vb/vb.h"

namespace tsst {

// A saved port outside 0 to 16 is left empty here, and ApplyOptions then keeps the saved port as
// it is.
TalArrayOptions TalArrayOptions::FromSettings(const Settings& s) {
  TalArrayOptions o;
  o.has1 = s.TalArray1();
  o.has2 = s.TalArray2();
  auto listed = [](int port) -> std::optional<int> {
    if (port >= 0 && port <= 16) return port;
    return std::nullopt;
  };
  o.port1 = listed(s.TalArray1Port());
  o.port2 = listed(s.TalArray2Port());
  o.switchRows = s.SwitchTalArrayRows();
  o.switchCols = s.SwitchTalArrayCols();
  o.switchRows2 = s.SwitchTalArrayRows2();
  o.switchCols2 = s.SwitchTalArrayCols2();
  o.horizontal = s.TalArrayHorizontal();
  o.fillOne = s.DualTalArrayMode();
  o.swap = s.SwapTalArrays();
  return o;
}

std::vector<BinField> BinFieldChoices(const std::string& layoutDbPath) {
  auto conn = db::Connection::open(layoutDbPath, db::Origin::Own);
  auto rs = db::Recordset::query(
      conn, "SELECT IDNum, GridLabel FROM tblLayout WHERE ValidPrintField <> 0 ORDER BY IDNum");
  std::vector<BinField> fields;
  for (; !rs.eof(); rs.moveNext())
    fields.push_back({static_cast<long>(rs.value("IDNum").toLong()), rs.text("GridLabel")});
  return fields;
}

int BinFieldListIndex(const std::vector<long>& itemValues, long setting) {
  for (size_t i = 0; i < itemValues.size(); ++i)
    if (itemValues[i] == setting) return static_cast<int>(i) - 1;
  return 0;
}

// Only hooks up the handlers and loads the derived data; no port is opened until initialize runs.
// Both links must outlive this object, since its destructor still writes to them.
BinLights::BinLights(Services& services, BinLightLink& link1, BinLightLink& link2,
                     BinLightsCalls calls)
    : services_(services), links_{&link1, &link2}, calls_(std::move(calls)) {
  link1.onFrame = [this](const std::string& f) { ProcessMessage(f); };
  link2.onFrame = [this](const std::string& f) { ProcessMessage2(f); };
  SetTalArrayMapping();
  LoadBinFieldName();
}

// The handlers hold a pointer to this object, so a frame arriving after its end would call into
// freed memory if they stayed set.
BinLights::~BinLights() {
  for (BinLightLink* l : links_) l->onFrame = {};
}

// Errors are queued as messages and not passed on, so callers carry on as if the line had gone:
// lightNextBin still takes the bin off the queue and counts it as lit.
void BinLights::SendOutMessage(const std::string& sOutMessage, long arrayNum) {
  if (!services_.settings.AnyTalArray()) return;
  try {
    if (arrayNum == 1 && array1Open_) {
      links_[0]->writeLine(sOutMessage);
      AddToTextBox("1-DATASENT: " + sOutMessage);
    } else if (arrayNum == 2 && array2Open_) {
      links_[1]->writeLine(sOutMessage);
      AddToTextBox("2-DATASENT: " + sOutMessage);
    }
    // The arrays take one line at a time; the pause holds also when nothing was written.
    host().sleepMs(kPauseMs);
  } catch (const vb::Error& e) {
    if (calls_.queueMessage) calls_.queueMessage(e.report("frmTalArray.SendOutMessage Error #: "));
  } catch (const std::exception& e) {
    if (calls_.queueMessage)
      calls_.queueMessage(vb::Error(5, e.what()).report("frmTalArray.SendOutMessage Error #: "));
  }
}

// Leaves binLit_ and the queue alone; callers that need the next bin to light must reset the flag
// themselves.
void BinLights::ClearAllLights() {
  SendOutMessage(ClearAllLightsCommand(), 1);
  SendOutMessage(ClearAllLightsCommand(), 2);
  displayed_ = "OFF";
  notify();
}

void BinLights::ProcessMessage(const std::string& sMessageIn) {
  const std::string text = vb::Trim(sMessageIn);
  // An ERR from array 1 stays out of the log, while array 2's is logged. Neither one moves the
  // queue.
  if (text != "ERR") AddToTextBox("1-DATA_REC :" + text);
  if (text.empty()) return;
  if (vb::UCase(text) == "NEXT") GotNextFromBoard();
}

void BinLights::ProcessMessage2(const std::string& sMessageIn) {
  const std::string text = vb::Trim(sMessageIn);
  AddToTextBox("2-DATA_REC :" + text);
  // A NEXT pressed on the second array advances the queue as one on the first does: the
  // operator at either array is taking the part of the lit bin.
  if (vb::UCase(text) == "NEXT") GotNextFromBoard();
}

// The bin is queued as a rounded whole number while the log shows the text as given: "3.6" is
// logged as such and queued as "4". Duplicates are kept, and text that is not a number, or is
// below 1, is logged as invalid.
void BinLights::AddBinNumber(const std::string& sbinnumber) {
  long bin = 0;
  if (vb::IsNumeric(sbinnumber)) {
    try {
      bin = vb::CLng(sbinnumber);
    } catch (const vb::Error&) {
      bin = 0;  // too large for a bin
    }
  }
  if (bin < 1) {
    AddToTextBox("INVALID BIN: " + sbinnumber);
    return;
  }
  AddToTextBox("ADD # TO QUE: " + sbinnumber);
  queue_.push_back(std::to_string(bin));
  notify();
  CheckForNextBin();
}

// The queue must not be empty, which both callers check first. The entry is copied because it is
// still needed after the lamp line is sent and the front is popped.
void BinLights::lightNextBin() {
  const std::string entry = queue_.front();
  const BinLamp lamp = ConvertBinNumToArrayRowCol(entry);
  SendOutMessage(lamp.RowCol, lamp.ArrayNum);
  displayed_ = entry + " ON";
  queue_.pop_front();
  RemoveFromBinQue();
  binLit_ = true;
  notify();
}

void BinLights::CheckForNextBin() {
  if (!binLit_ && !queue_.empty()) lightNextBin();
}

// With bins 5 and 7 added, 5 lights at once and 7 waits; the first NEXT lights 7, and the second
// finds the queue empty and turns the lamps off.
void BinLights::GotNextFromBoard() {
  binLit_ = false;
  if (queue_.empty())
    ClearAllLights();
  else
    lightNextBin();
}

void BinLights::SimulateNext() {
  ClearAllLights();
  binLit_ = false;
  GotNextFromBoard();
}

void BinLights::RemoveFromBinQue() {
  // The screen's queue list shows BinQueue itself: it follows on the change.
  notify();
}

// Forgets the queue and the lit state without sending anything, so a lamp that is on stays on.
void BinLights::ResetBinCollection() {
  queue_.clear();
  binLit_ = false;
  notify();
}

void BinLights::ClearBinAndBinQue() {
  ResetBinCollection();
  // The log is emptied before the lamps are cleared, so the lines logged by that clearing remain
  // in it.
  log_.clear();
  ClearAllLights();
  binLit_ = false;
  notify();
}

// Starting from an empty queue with nothing lit, bin 1 lights at once and the other 127 wait for
// NEXT. The flag makes ApplyOptions and CancelOptions throw the test bins away.
void BinLights::LoadForBinTesting() {
  ClearBinAndBinQue();
  for (int bin = 1; bin <= 128; ++bin) AddBinNumber(std::to_string(bin));
  loadedForTesting_ = true;
}

// The newest line goes in front and the oldest drop off the end, so SaveToFile also writes the
// newest line first.
void BinLights::AddToTextBox(const std::string& sString) {
  log_.push_front(sString);
  while (log_.size() > static_cast<size_t>(kLogLines)) log_.pop_back();
  notify();
}

bool BinLights::SaveToFile() {
  std::string text;
  for (const std::string& line : log_) text += line + "\r\n";
  return fs::writeFileAtomic(
      fs::mapPathForWritingOrInvalid(services_.folders.DataFolder() + "\\TalArray_Log.txt"), text);
}

bool BinLights::Initialize1() { return initialize(1); }
bool BinLights::Initialize2() { return initialize(2); }

bool BinLights::initialize(int array) {
  SetTalArrayMapping();
  LoadBinFieldName();
  const Settings& s = services_.settings;
  // The tables and field name above are refreshed even when no array is installed. If only the
  // other array is installed, no port is opened here but the result is still true.
  if (!s.AnyTalArray()) return false;
  try {
    const bool installed = array == 1 ? s.TalArray1() : s.TalArray2();
    if (installed) {
      const int port = array == 1 ? s.TalArray1Port() : s.TalArray2Port();
      AddToTextBox(std::to_string(array) + "-Serial Port," + std::to_string(port));
      if (array == 1 && calls_.bringHomeToFront) calls_.bringHomeToFront();
      // A re-run of the start-up sets array 1's port up afresh; array 2's stays as it is.
      links_[array - 1]->open(port, array == 1);
      (array == 1 ? array1Open_ : array2Open_) = true;
    }
    // Runs after the open flag is set, so a newly opened array gets the all-off line too. The
    // queue is kept; with nothing lit, the next added bin or NEXT lights its front entry.
    ClearAllLights();
    binLit_ = false;
    notify();
    return true;
  } catch (const std::exception&) {
    if (calls_.appendHomeCaption) calls_.appendHomeCaption(" - COULD NOT OPEN PORT");
    return false;
  }
}

// Lights a lamp past the queue, leaving binLit_ and the displayed text as they were. A number
// below 1 sends "R0C0" to array 1, which turns its lamps off.
void BinLights::GotBinNumberFromBinTest(const std::string& sbinnumber) {
  const BinLamp lamp = ConvertBinNumToArrayRowCol(sbinnumber);
  SendOutMessage(lamp.RowCol, lamp.ArrayNum);
}

void BinLights::LoadBinFieldName() {
  const long id = services_.settings.TalArrayUserFieldIDNum();
  // Cleared first, so a missing selection or a failed lookup leaves the name empty, and
  // GetPartBinNumber then answers 0.
  binFieldName_.clear();
  if (id == 0 || !calls_.dbNameByGridCol) return;
  try {
    binFieldName_ = calls_.dbNameByGridCol(id);
  } catch (const std::exception&) {
    // A layout that cannot be read names no field: no part has a bin.
  }
}

// The filter stays on the caller's recordset afterwards. A part that is not found, a value that is
// not numeric and a failed read all give 0.
long BinLights::GetPartBinNumber(db::Recordset& parts, long autoIdNum) {
  if (services_.settings.TalArrayUserFieldIDNum() == 0 || binFieldName_.empty()) return 0;
  try {
    // The part is found by a typed condition, never by filter text built from a value.
    parts.setFilter({{"AutoIDNum", db::Op::Eq, db::Value(autoIdNum)}});
    if (parts.recordCount() == 0) return 0;
    parts.moveFirst();
    const std::string text = parts.stored(binFieldName_).toText();
    if (!vb::IsNumeric(text)) return 0;
    return vb::CLng(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// The order matters: the layout settings are stored before the tables are rebuilt from them, the
// field setting before its name is loaded, and everything before SaveConfig. A fieldItem of 7 is
// stored as 8. Ports are not opened or closed here; a new port number takes effect when initialize
// next opens it.
void BinLights::ApplyOptions(const TalArrayOptions& o) {
  Settings& s = services_.settings;
  s.setSwitchTalArrayRows(o.switchRows);
  s.setSwitchTalArrayCols(o.switchCols);
  s.setSwitchTalArrayRows2(o.switchRows2);
  s.setSwitchTalArrayCols2(o.switchCols2);
  s.setTalArrayHorizontal(o.horizontal);
  s.setDualTalArrayMode(o.fillOne);
  s.setSwapTalArrays(o.swap);
  SetTalArrayMapping();
  // The stored value is the entry's IDNum plus one; without a selection the setting stays.
  if (o.fieldItem) s.setTalArrayUserFieldIDNum(static_cast<int32_t>(*o.fieldItem + 1));
  s.setTalArray1(o.has1);
  s.setTalArray2(o.has2);
  if (o.port1) s.setTalArray1Port(*o.port1);
  if (o.port2) s.setTalArray2Port(*o.port2);
  LoadBinFieldName();
  SaveConfig(services_);
  if (loadedForTesting_) ClearBinAndBinQue();
  notify();
}

void BinLights::CancelOptions() {
  if (loadedForTesting_) ClearBinAndBinQue();
}

}  // namespace tsst

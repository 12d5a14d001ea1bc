#pragma once
// The bin queue of the bin-light arrays and everything behind their options screen that is no
// control: the two links' start-up, the lamp lines and their log, the frames the arrays send,
// the test load, the bin-number field of the parts and the options as the operator applies
// them. The screen (devices/reactions/frm_tal_array.h) shows this state and follows changed.
//
// The queue: the bin that is lit is no longer queued; NEXT from an array lights the oldest
// queued bin, or switches every lamp off when none waits.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/services.h"
#include "devices/bin_lamp_map.h"
#include "devices/bin_light_link.h"
#include "platform/db/database.h"

namespace tsst {

// What the bin lights call outside themselves; each may be left empty.
struct BinLightsCalls {
  // The DBName of the layout row of a grid column ("" when none).
  std::function<std::string(long gridCol)> dbNameByGridCol;
  // The message queue (a write to an array that failed).
  std::function<void(const std::string& text)> queueMessage;
  // Adds to the caption of the home screen's bin-light button (a port that cannot be opened).
  std::function<void(const std::string& text)> appendHomeCaption;
  // Brings the home screen to the front (array 1's start-up).
  std::function<void()> bringHomeToFront;
};

// The options screen's choices. A port or field not offered by the lists is empty: applying
// keeps the stored setting then.
struct TalArrayOptions {
  bool has1 = false, has2 = false;
  std::optional<int> port1, port2;
  bool switchRows = false, switchCols = false, switchRows2 = false, switchCols2 = false;
  bool horizontal = false;
  bool fillOne = false;  // "Fill one TalArray 1-64, then 65-128 in the next."
  bool swap = false;
  // The selected field's item value (its IDNum; 0 for "NONE SELECTED").
  std::optional<long> fieldItem;

  // The choices as the settings stand (ports 0 to 16 only; no field).
  static TalArrayOptions FromSettings(const Settings& s);
};

// The fields the options screen offers: the layout rows that may be printed, in IDNum order.
struct BinField {
  long idNum = 0;
  std::string label;
};
std::vector<BinField> BinFieldChoices(const std::string& layoutDbPath);
// The entry of the field list to select for the setting, given the list's item values from
// "NONE SELECTED" on: the entry just before the first whose value equals the setting (the
// setting holds the IDNum plus one); 0 when none does; -1 (no selection) for a setting of 0.
int BinFieldListIndex(const std::vector<long>& itemValues, long setting);

class BinLights {
 public:
  static constexpr int kLogLines = 399;
  static constexpr int kPauseMs = 50;

  BinLights(Services& services, BinLightLink& link1, BinLightLink& link2, BinLightsCalls calls);
  ~BinLights();
  BinLights(const BinLights&) = delete;
  BinLights& operator=(const BinLights&) = delete;

  // ---- State the screen shows ----
  const std::deque<std::string>& BinQueue() const { return queue_; }
  // The log, newest line first.
  const std::deque<std::string>& Log() const { return log_; }
  // "OFF", or the lit bin and " ON".
  const std::string& BinDisplayed() const { return displayed_; }
  bool BinLit() const { return binLit_; }
  bool Array1Open() const { return array1Open_; }
  bool Array2Open() const { return array2Open_; }
  bool LoadedForBinTesting() const { return loadedForTesting_; }
  void setLoadedForBinTesting(bool on) { loadedForTesting_ = on; }
  const std::string& BinFieldName() const { return binFieldName_; }
  const BinLampMap& map() const { return map_; }
  // Told after every change of the state above.
  std::function<void()> changed;

  // ---- Lines to the arrays ----
  // Writes a line to an array whose port is open, logs it and pauses 50 ms on the host clock.
  // Nothing at all without an installed array.
  void SendOutMessage(const std::string& sOutMessage, long arrayNum);
  static std::string ClearAllLightsCommand() { return "R0C0"; }
  // "R0C0" to array 1, then to array 2; shows "OFF".
  void ClearAllLights();
  // Frames from array 1 and array 2.
  void ProcessMessage(const std::string& sMessageIn);
  void ProcessMessage2(const std::string& sMessageIn);

  // ---- The queue ----
  void AddBinNumber(const std::string& sbinnumber);
  void CheckForNextBin();
  void GotNextFromBoard();
  // "Simulate Next Button": every lamp off first, then as NEXT.
  void SimulateNext();
  void RemoveFromBinQue();
  void ResetBinCollection();
  void ClearBinAndBinQue();
  void ResetBoard() { ClearBinAndBinQue(); }
  // "Clear Bin, Bin Cue and Load For Bin Testing": bins 1 to 128 queued.
  void LoadForBinTesting();
  // Kept for the form's interface: an empty text, nothing else.
  std::string ConvertBinNumberToOutString(const std::string&) { return ""; }

  // ---- The log ----
  void AddToTextBox(const std::string& sString);
  // Writes the log, newest first, to TalArray_Log.txt in the data folder; false when it could
  // not be written (nothing is shown).
  bool SaveToFile();

  // ---- Start-up ----
  bool Initialize1();
  bool Initialize2();

  // ---- Lamps ----
  void SetTalArrayMapping() { map_.SetTalArrayMapping(services_.settings); }
  BinLamp ConvertBinNumToArrayRowCol(const std::string& sbinnumber) const {
    return map_.ConvertBinNumToArrayRowCol(sbinnumber, array2Open_);
  }
  // Lights a bin's lamp directly, the queue left alone.
  void GotBinNumberFromBinTest(const std::string& sbinnumber);

  // ---- The bin numbers of the parts ----
  void LoadBinFieldName();
  // The part's bin number from the bin-number field (rounded when numeric); 0 when no field is
  // chosen, the part is missing, the value is not a number or anything fails. Leaves the
  // recordset filtered on the part.
  long GetPartBinNumber(db::Recordset& parts, long autoIdNum);
  void QueueBinNumber(long bin) { AddBinNumber(std::to_string(bin)); }

  // ---- The options ----
  // "Apply Changes": the settings, the tables, the bin field, Config.ini, the test load cleared.
  void ApplyOptions(const TalArrayOptions& o);
  // "Cancel": the test load cleared.
  void CancelOptions();

 private:
  void lightNextBin();
  bool initialize(int array);
  void notify() {
    if (changed) changed();
  }

  Services& services_;
  BinLightLink* links_[2];
  BinLightsCalls calls_;
  BinLampMap map_;
  std::deque<std::string> queue_;
  std::deque<std::string> log_;
  std::string displayed_ = "OFF";
  std::string binFieldName_;
  bool binLit_ = false;
  bool array1Open_ = false, array2Open_ = false;
  bool loadedForTesting_ = false;
};

}  // namespace tsst

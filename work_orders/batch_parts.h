#pragma once
// The batch parts: one INI file a part in the batch parts folder, the batch screen's counts and
// the rules of its two entry screens (the stock-length keypad and the part entry keyboard).
// Plain classes: the screens hold the controls and hand their texts in and out.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tsst::work_orders {

struct BatchPart {
  std::string partNo, cutLength, millLength;
};

// The part files of one folder (a stored path text such as "C:\Batch Parts"). Part numbers are
// unique in any letter case: a number typed in another case is the existing file.
class BatchPartFiles {
 public:
  explicit BatchPartFiles(std::function<std::string()> folder) : folder_(std::move(folder)) {}

  bool FolderExists() const;
  // The file names that end in ".txt" in any letter case, by name.
  std::vector<std::string> List() const;
  // The part of a listed file; missing keys or file read as empty texts.
  BatchPart Read(const std::string& fileName) const;
  // Writes CutLength then MillLengthPartNo of section DETAILS, keeping whatever else the file
  // holds. "" on success, else why it failed.
  std::string Save(const BatchPart& part) const;
  // Deletes a listed file. "" on success, else why it failed.
  std::string Delete(const std::string& fileName) const;
  // Why a part number cannot name a file ("" when it can).
  static std::string RefusePartNumber(const std::string& partNo);

 private:
  // The file of a name, directly in the folder; empty when it would lie elsewhere.
  std::filesystem::path fileOf(const std::string& fileName) const;
  std::function<std::string()> folder_;
};

// The first failing check of the part entry screen, in its order ("" when all pass).
std::string CheckPartEntry(const BatchPart& part);

// The part entry screen's keyboard: which box the keys type into, the one-shot SHIFT and CAPS.
class PartEntryKeys {
 public:
  int ActiveField = 0;
  int ShiftOn = 0;
  int CapsOn = 0;
  // Types one key (8 is backspace) at the end of the active text. False when nothing was
  // typed and the error text stays (a backspace on an empty text).
  bool SendAKey(char key, std::array<std::string, 3>& texts);
  void Tab() { ActiveField = (ActiveField + 1) % 3; }
  void Caps() { CapsOn = CapsOn ? 0 : 1; }
  void Shift() { ShiftOn = 1; }
};

// The batch screen's working values, as its captions show them.
struct BatchValues {
  BatchPart part;
  std::string numLoaded = "5";
  std::string qty = "0";
  std::string completed = "0";
  std::string trimCut = ".500";
  std::string endTrimCut = "0";
};

// The whole number of a caption (its leading number, a half to the even neighbour).
long WholeOf(const std::string& text);
// The stacked pieces: a stored count below 1 reads as 1.
long PiecesLoaded(const BatchValues& v);

// USE LENGTH & LOAD: how many cuts the bar part list gets, or the queued message refusing it.
struct CutPlan {
  long cuts = 0;
  std::string refusal;
};
// stock and kerf in display units.
CutPlan PlanCuts(const BatchValues& v, double stock, double kerf);
// The desired quantity is set and reached.
bool QuantityMet(const BatchValues& v);
// The completed count after one cut of every stacked piece.
std::string CountCut(const BatchValues& v);

// The stock-length keypad: the first key after Display replaces the shown length.
class StockLengthKeys {
 public:
  bool ClearOnNextKey = false;
  void Append(std::string& text, char c);
  void BackSpace(std::string& text);
};

}  // namespace tsst::work_orders

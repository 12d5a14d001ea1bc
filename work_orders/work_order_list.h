#pragma once
// The work-order file and the open order's lines. A work order is a CSV file in the Windows
// code page: a header whose fields 4 to 10 name seven user columns, then one line per length
// to cut (line id, length, quantity, seven user fields). The list keeps the lines in memory,
// the line shown and the counts still to cut; nothing is ever written back to the file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tsst::work_orders {

class WorkOrderState;

// At most this many text lines are read: the header and 5000 work-order lines.
inline constexpr int kMaxWorkOrderFileLines = 5001;

struct WorkOrderLine {
  std::string LineId;
  double LineLength = 0;  // display units
  int16_t LineQuantity = 0;
  int16_t RemainingQuantity = 0;
  std::array<std::string, 7> UserFields;
};

// A whole file as read: the user column captions (empty where the header has no field) and the
// lines. LineCount counts the text lines, header included.
struct WorkOrderFile {
  std::array<std::string, 7> captions;
  std::vector<WorkOrderLine> lines;
  int LineCount() const { return static_cast<int>(lines.size()) + 1; }
};

// The outcome of reading a file: the order, or why it could not be taken.
struct WorkOrderRead {
  bool ok = false;
  std::string why;
  WorkOrderFile file;
};

// Blanks off both ends; a field that opens with a double quote loses its first and last
// characters (whatever the last is); blanks off both ends again. A field of a lone double
// quote cannot be cleaned: Error 5.
std::string CleanString(const std::string& text);

// The text lines of the file's bytes: a line ends at CR LF, CR or LF (files written on Windows,
// old Macintoshes and Linux, or a mix of them); the bytes after the last line end are a line
// when there are any. Texts are turned from the Windows code page into UTF-8.
std::vector<std::string> WorkOrderTextLines(const std::string& bytes);

// Reads a work order from the file's bytes. It is refused with a reason when it has more than
// 5001 lines, a header of more than ten fields, a quantity outside the 16-bit range or a field
// of a lone double quote.
WorkOrderRead ParseWorkOrder(const std::string& bytes);
// Reads the file at a (Linux) path; an unreadable file is refused too.
WorkOrderRead ReadWorkOrderFile(const std::string& path);

// What the screen shows of the current line: the ten boxes (line id, length, "r of q", seven
// user fields).
using LineBoxes = std::array<std::string, 10>;

// The open order: its lines, the line shown and the counts. WorkOrderComplete lives in the
// shared state, which the LOAD keypads clear.
class WorkOrderList {
 public:
  explicit WorkOrderList(WorkOrderState& state) : state_(state) {}

  // Step 1 of an open: no line counted, none shown (the captions are the screen's).
  void Clear();
  // Takes a whole file read: every line at its file quantity, no line shown yet.
  void Take(WorkOrderFile file);

  int WorkOrderLineCount() const { return lineCount_; }
  int CurrentWorkOrderLine() const { return current_; }
  // Lines 1 to WorkOrderLineCount - 1; nothing outside.
  const WorkOrderLine* Line(int number) const;
  const WorkOrderLine* Current() const { return Line(current_); }
  const std::array<std::string, 7>& Captions() const { return captions_; }

  // Turns a current line of 0 or below into 1 and gives the boxes of that line (empty while
  // no line is counted).
  LineBoxes ShowCurrentLine();
  // NEXT LINE: on the last line, stays and marks the order complete.
  void NextLine();
  // PREVIOUS LINE: nothing on line 1; otherwise one back and the order no longer complete.
  void PreviousLine();
  // PART WAS CUT: one less of the current line, and the next line when it reaches 0; a line at
  // 0 or below moves on at once. Nothing while no line is counted.
  void PartCut();
  void ResetRemainingQuantities();
  // The rerun of a finished order: every count restarted, line 1 shown, no longer complete.
  void Rerun();

 private:
  WorkOrderState& state_;
  std::vector<WorkOrderLine> lines_;
  std::array<std::string, 7> captions_;
  int lineCount_ = 0;
  int current_ = 0;
};

}  // namespace tsst::work_orders

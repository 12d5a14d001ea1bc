#pragma once
// The auto pusher's rules that need no window: the bar program and its file, the checks of the
// screen's boxes, the drawing of the bar to scale with its fit check, and the part counter
// (the pusher history) with its file.
#include <optional>
#include <string>
#include <vector>

#include "pusher/api/auto_pusher_api.h"

namespace tsst {

// ---- Numbers typed into the boxes ----

// The value of the number a text starts with (blanks skipped; 0 when there is none, or when
// the number lies beyond the range of a double).
double LeadingNumber(const std::string& text);
// The whole text is one number above 0.
bool PositiveNumber(const std::string& text);

// ---- The bar program ----

struct BarCut {
  std::string length;  // as typed, display units
  PusherCutLabels labels;
};

struct BarProgram {
  static constexpr int kMaxCuts = 40;  // the editor's limit, and so the reader's
  std::string overallLength, loadPosition, leadTrim;
  bool printLabels = false, autoLoad = false, reload = false;
  std::vector<BarCut> cuts;
};

// Every double-quote character removed.
std::string StripQuotes(const std::string& text);

// The file's bytes: line 1 the overall length, load position and the three flags; line 2 the
// trim and four "0"; then a line a cut with its four labels. Texts are quoted, a quote inside
// one doubled, so a comma or a quote in a label reads back as typed; lines end in CR LF.
std::string WriteBarProgram(const BarProgram& program);

// The fields of one line: read as quoted comma-separated values when the line is well formed
// as such; otherwise (older files, whose inch marks were written raw) split at every comma with
// the quotes dropped.
std::vector<std::string> BarProgramFields(const std::string& line);

// The whole program of a file, or nothing when the file is not one whole program: fewer than
// two lines, a line with fewer than five fields, an empty line, more cuts than the editor holds.
std::optional<BarProgram> ReadBarProgram(const std::string& bytes);

// ---- The checks of Enter and LOAD ----

// The toast a refused Enter shows for the field (nullopt: accepted). rows are 0 to 99; the
// add-cut fields (100, 103) are checked by AddCutsCheck.
std::optional<std::string> EnterFieldCheck(int field, const std::string& text,
                                           double overallLength);
// The add-cut length, quantity and overall length, in that order, and the 40-cut limit.
std::optional<std::string> AddCutsCheck(const std::string& length, const std::string& quantity,
                                        const std::string& overallLength, int cutCount);
// LOAD's checks of the overall length and load position (nullopt: it may go on).
std::optional<std::string> LoadCheck(double overallLength, double loadPosition);

// ---- The bar drawn to scale ----

struct BarGeometry {
  double overallLength = 0;  // L, display units
  double leadTrim = 0;
  double kerf = 0;
  double stroke = 0;
  double lowLimit = 0;
  double clampOffset = 0;
  int ioOption = 0;
  bool metric = false;
  std::vector<double> cuts;  // the rows' leading numbers
};

struct BarDrawing {
  enum class Outcome { NoLength, OverStroke, Drawn };
  Outcome outcome = Outcome::NoLength;
  // Lengths from the leading end (display units); the screen scales them by its strip.
  double trimEnd = 0;  // 0: no trim shown
  struct Row {
    double leader;  // where the row's leader line ends: the middle of its piece
    double cut;     // the cut line at its end
  };
  std::vector<Row> rows;
  double unusableStart = 0;  // the unusable end runs from here to L
  std::string unusableCaption, remaining;
  bool errors = false;       // does not fit (or longer than the stroke)
  std::string toast;         // what the drawing has to say, empty when nothing
};

BarDrawing DrawBar(const BarGeometry& bar);

// The unit mark of a length shown: the inch mark, or "mm".
std::string UnitMark(bool metric);

// ---- The part counter ----

struct PusherHistoryEntry {
  std::string Name;
  double Count = 0;
};

class PusherHistory {
 public:
  // The history file's text; a missing file reads as the one entry ("0", 0).
  void Load(const std::optional<std::string>& fileText);
  // The file's text; the names are trimmed in the list too.
  std::string Save();
  // One cut piece of a row counted by the stacked count under its name.
  void Count(const std::string& name, double stacked);
  // The listed lines, name TAB count.
  std::vector<std::string> Lines() const;
  const std::vector<PusherHistoryEntry>& entries() const { return entries_; }

 private:
  std::vector<PusherHistoryEntry> entries_{PusherHistoryEntry{}};
};

// The name a cut row counts under: its first label trimmed, or when that is empty its length
// text with the unit mark.
std::string HistoryName(const PusherCutLabels& labels, const std::string& lengthText,
                        bool metric);

}  // namespace tsst

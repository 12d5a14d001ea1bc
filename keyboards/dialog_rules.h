#pragma once
// The rules of the two keyboard dialogs that do not need a window: the file name handed back
// to the save operation, and the cut row the label dialog edits.
#include <QString>
#include <optional>
#include <string>

namespace tsst::keyboards {

// The name the file-name dialog hands back: the typed text as it is (no trimming, no check of
// its characters), made to end in ".csv". An ending ".csv" in any letter case becomes ".csv",
// so "CUTS.CSV" is "CUTS.csv" (not "CUTS.CSV.csv"), and a case-sensitive "*.csv" filter sees
// it. An empty name gives ".csv".
QString csvFileName(const QString& typed);

// The text "<-- Insert Length" appends: "Length = " and the cut's length box formatted
// "###0.000" ("Length = 12.500"). A box that does not hold a number is appended as it reads.
QString lengthLabel(const QString& lengthBox);

// The cut row the label dialog edits. It is fixed when the dialog is displayed and kept until
// the next Display, so that tapping another box of the pusher screen meanwhile (which moves
// PusherActiveField) cannot send the texts or the length to another row.
class LabelRow {
 public:
  // Display with PusherActiveField at activeField: true when that names a cut row with a
  // "Set Label" button and a length box (0 to 41); otherwise the dialog keeps no row.
  bool open(int activeField);
  std::optional<int> row() const { return row_; }

 private:
  std::optional<int> row_;
};

}  // namespace tsst::keyboards

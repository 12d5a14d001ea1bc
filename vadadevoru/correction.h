#pragma once
// The error-correction table: measured errors of the stop along the fence, imported from
// InchCorrection.csv in the data folder's ErrorCompensation folder. With an MDrive every target
// sent gets the error of its position added, and every reported position has the error of the
// last target taken off again, so the operator sees and types true lengths.
//
// File rules: one point a line, "position,error" in inches, no header. A line that does not
// split into exactly two fields at its commas is passed over; the first two-field line whose
// fields are not both numbers makes the whole file invalid. A valid file has at least two
// accepted lines, in any order.
#include <optional>
#include <string>
#include <vector>

namespace tsst {

struct CorrectionRow {
  double position = 0;
  double error = 0;
  bool operator==(const CorrectionRow&) const = default;
};

// Reads a correction file by the rules above. nullopt when the file could not be read
// (*error gets the description); otherwise the accepted rows in file order, and *valid tells
// whether the file is valid.
std::optional<std::vector<CorrectionRow>> ReadCorrectionFile(const std::string& path, bool* valid,
                                                             std::string* error);

class OperatorNotices;
class Services;

// The table in use; the drive link owns it.
class Correction {
 public:
  Correction(const Services& services, OperatorNotices& notices);

  // Reads the file of CorrectionFilePath() into the table (sorted by position, converted to
  // counts with DriveScale(0) and shifted by HomeOffset(0)). A missing file turns the table off
  // silently; an invalid one shows "Invalid data in InchCorrection.csv"; a read error shows its
  // description.
  void LoadCorrectionTable();
  // target (counts) plus the error of the last row at or below it (none below the first row);
  // a result of 0 or less becomes 1, with or without a table.
  double ApplyCorrection(double target);
  // reported (counts) less the error that the last ApplyCorrection added.
  double RemoveCorrection(double reported) const { return reported - lastError_; }
  bool CorrectionLoaded() const { return loaded_; }
  // Always DataFolder & "\ErrorCompensation\InchCorrection.csv".
  std::string CorrectionFilePath() const;
  void DeleteCorrectionFile();

  double LastCorrectionError() const { return lastError_; }
  const std::vector<CorrectionRow>& CorrectionTable() const { return table_; }

 private:
  const Services& services_;
  OperatorNotices& notices_;
  std::vector<CorrectionRow> table_;
  bool loaded_ = false;
  double lastError_ = 0;
};

// True when the file at path is valid; a read error is told with its description.
bool ValidateCorrectionFile(const std::string& path, OperatorNotices& notices);

}  // namespace tsst

#pragma once
// Space balls: the two length thresholds from which a part gets a third and a fourth ball, kept
// in the processor's database, their check, and the computation of a part's ball positions.
#include <array>
#include <functional>
#include <string>

namespace tsst {
class OperatorNotices;
}

namespace tsst::parts_processor {

// An empty threshold text stands for this length, which no part reaches.
inline constexpr double kNoSpaceBallThreshold = 1000000;

// The threshold texts (index 1: three balls, index 2: four balls) held for as long as the
// program runs. Loaded at every preparation of the processor and saved when it closes; the
// rows "ExtraSpaceBalls3" and "ExtraSpaceBalls4" of tblSettings hold them.
class SpaceBallThresholds {
 public:
  // The database failures are shown through notices.
  SpaceBallThresholds(std::function<std::string()> plpDefPath, OperatorNotices& notices);

  // Empties both texts, then reads each stored row (blanks trimmed). A missing row leaves its
  // text empty; a database failure is shown and leaves the texts not yet read empty.
  void LoadExtraSpaceBalls();
  // Writes the trimmed texts into the rows that exist; a missing row is not added. A failure
  // is shown.
  void SaveExtraSpaceBalls();

  // The threshold text of index 1 or 2; writing stores the text without a check. Any other
  // index raises Error 9 (subscript out of range).
  const std::string& ExtraSpaceBallLength(int index) const;
  void setExtraSpaceBallLength(int index, const std::string& text);
  int count() const { return count_; }

 private:
  std::function<std::string()> path_;
  OperatorNotices& notices_;
  std::array<std::string, 2> texts_;
  int count_ = 0;
};

// Checks the two threshold texts (texts[0]: three balls, texts[1]: four balls). Each is trimmed;
// an empty text counts as kNoSpaceBallThreshold and is written back empty, a number is written
// back in its ordinary form. True when both are numbers of 0 or more and the four-ball length is
// not below the three-ball length; otherwise message says why. The first faulty text ends the
// check. An unexpected failure is shown through notices and gives false.
bool ValidateExtraSpaceBalls(std::array<std::string, 2>& texts, std::array<double, 2>& values,
                             std::string& message, OperatorNotices& notices);

// The incremental ball positions of a part of the given length: two balls firstLocation in
// from each end, three from thresholds[0] on, four from thresholds[1] on (the four-ball test
// first). Each increment written with two decimals, halves away from zero. Empty when
// firstLocation is 0 or less or not before the middle. An unexpected failure is shown through
// notices and gives "".
std::string ComputeSpaceBallPositions(double length, double firstLocation,
                                      const std::array<double, 2>& thresholds,
                                      OperatorNotices& notices);

}  // namespace tsst::parts_processor

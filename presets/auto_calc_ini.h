#pragma once
// AutoCalc.ini and the Auto Calc screen's rules that need no window: the file's keys, the
// frame captions and DEFINE's rule, and what one picture touch computes and sends.
#include <optional>
#include <string>

namespace tsst::presets {

// One formula preset: its picture, its formula in X, Y and Z, and its caption.
struct FormulaPreset {
  std::string image, formula, label;
};

// The file, read and written key by key. Preset k is page * 12 + position, written in decimal
// directly after the key name ("Formula13").
class AutoCalcIni {
 public:
  explicit AutoCalcIni(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  FormulaPreset Preset(int k) const;
  // Image, Formula and Label, in that order; false when any of them was refused.
  bool WritePreset(int k, const FormulaPreset& preset) const;
  // The caption of the frame around X, Y or Z ('X', 'Y', 'Z'): an empty value is written as
  // the letter itself and taken.
  std::string AxisLabel(char axis) const;
  // DEFINE's rule: an empty "AllowEdit" is written "Yes" and taken; DEFINE works only when the
  // value is YES in any mix of cases.
  bool AllowEdit() const;

 private:
  std::string path_;
};

int FormulaPresetKey(int page, int position);

// What a picture touch computes from a formula and the operator's X, Y and Z.
struct Calculation {
  bool failed = false;       // the formula does not evaluate: nothing is sent
  double length = 0;         // the part length (0 when failed)
  std::string lengthText;    // "Part Length = " and the length, "###0.000"
  std::string moveText;      // command 0's value; empty when nothing is sent
  bool enablePictures = false;  // at once, without waiting for the stop to arrive
};

// An empty formula is 0. A formula that fails (a variable glued to a digit, a text outside the
// grammar, a division by zero) sends nothing: it would move the stop to the offset alone. A
// negative length is shown and not sent.
Calculation Calculate(const std::string& formula, double x, double y, double z,
                      double activeOffset, double unitsFactor);

// X, Y and Z as the screen shows them after an entry: "###0.000".
std::string AxisValueText(double value);

// The error shown when a formula fails.
inline constexpr char kFormulaErrorMessage[] = "There is an error in the formula.";

}  // namespace tsst::presets

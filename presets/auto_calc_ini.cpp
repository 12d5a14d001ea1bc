/*
 * Reads and writes formula presets and screen settings in an ini file, and turns a formula with
 * its X, Y and Z into the texts a picture touch shows and sends. The ini methods keep no state but
 * the file's path. Calculate touches no file: it substitutes the variables, evaluates the
 * resulting text, then adds the offset and scales the sum.
 */
#include "presets/auto_calc_ini.h"

#include <cmath>

#include "platform/ini/ini.h"
#include "platform/vb/vb.h"
#include "presets/formula.h"
#include "presets/offsets_ini.h"

namespace tsst::presets {
namespace {
constexpr char kPresets[] = "AutoCalcPresets";
constexpr char kSettings[] = "AutoCalcSettings";
}  // namespace

// Keys stay distinct only while position spans at most kPresetsPerPage consecutive values; page 1,
// position 1 gives 13.
int FormulaPresetKey(int page, int position) { return page * kPresetsPerPage + position; }

FormulaPreset AutoCalcIni::Preset(int k) const {
  const std::string n = std::to_string(k);
  return {ReadIni(kPresets, "Image" + n, path_), ReadIni(kPresets, "Formula" + n, path_),
          ReadIni(kPresets, "Label" + n, path_)};
}

bool AutoCalcIni::WritePreset(int k, const FormulaPreset& preset) const {
  const std::string n = std::to_string(k);
  bool ok = WriteIni(kPresets, "Image" + n, preset.image, path_);
  // The write stands before && so that a refusal of one key does not keep the next from being
  // tried.
  ok = WriteIni(kPresets, "Formula" + n, preset.formula, path_) && ok;
  return WriteIni(kPresets, "Label" + n, preset.label, path_) && ok;
}

std::string AutoCalcIni::AxisLabel(char axis) const {
  const std::string key = std::string(1, axis) + "_Label";
  std::string value = ReadIni(kSettings, key, path_);
  if (value.empty()) {
    value = std::string(1, axis);
    WriteIni(kSettings, key, value, path_);
  }
  return value;
}

bool AutoCalcIni::AllowEdit() const {
  std::string value = ReadIni(kSettings, "AllowEdit", path_);
  if (value.empty()) {
    WriteIni(kSettings, "AllowEdit", "Yes", path_);  // a failed write still lets DEFINE work
    value = "Yes";
  }
  return vb::UCase(value) == "YES";
}

Calculation Calculate(const std::string& formula, double x, double y, double z,
                      double activeOffset, double unitsFactor) {
  Calculation c;
  const std::optional<std::string> text =
      SubstituteVariables(formula.empty() ? "0" : formula, x, y, z);
  const std::optional<double> value = text ? Evaluate(*text) : std::nullopt;
  // The failure value itself counts as a failure, as every caller of the evaluator takes it.
  if (!value || *value == kFormulaFailed) {
    c.failed = true;
    c.enablePictures = true;
    c.lengthText = "Part Length = " + vb::Format(0, "###0.000");
    return c;
  }
  c.length = *value;
  c.lengthText = "Part Length = " + vb::Format(c.length, "###0.000");
  if (c.length < 0) {
    c.enablePictures = true;
    return c;
  }
  // A length of 0 still goes on to a move: offset 0.5 at 1000 units gives "500.".
  c.enablePictures = c.length == 0;
  // The offset is added before scaling: (50.25 + 1.5) * 1000 = 51750. Finite inputs can still
  // overflow here, so the result is tested before it becomes a command.
  const double target = (c.length + activeOffset) * unitsFactor;
  if (std::isfinite(target)) c.moveText = vb::Format(target, "####.####");
  else c.failed = c.enablePictures = true;
  return c;
}

std::string AxisValueText(double value) { return vb::Format(value, "###0.000"); }

}  // namespace tsst::presets

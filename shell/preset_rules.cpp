/*
 * Turns the text an operator typed or a preset stores into a drive move, and an accepted entry
 * back into a stored preset. A result from ReadEntry goes through ApplyEntry into the tables as
 * text, and PresetMove later reads that text through PresetPosition and hands it to MoveText.
 * LoadMove ends in MoveText too, so both kinds of move share one rounding and one overflow check.
 * The functions keep no state; the caller owns the tables.
 */
#include "shell/preset_rules.h"

#include <cmath>

#include "platform/vb/vb.h"
#include "shell/main_entry.h"

namespace tsst::presets {

std::string ButtonCaption(const std::string& label, const std::string& position) {
  return label + "\n(" + position + ")";
}

std::optional<std::string> MoveText(double displayLength, double activeOffset, double unitsFactor) {
  const double target = (displayLength + activeOffset) * unitsFactor;
  // Checked before formatting: two finite inputs can still overflow, as 1e308 + 1e308 does.
  if (!std::isfinite(target)) return std::nullopt;
  // "####.####" leaves "." for a target that rounds to 0, which reads back as 0.
  const double rounded = vb::Val(vb::Format(target, "####.####"));
  // The comparison also catches a negative zero: -0.00001 rounds to it, and passing a literal 0.0
  // keeps the sign out of the text.
  return mainscreen::Plain(rounded == 0 ? 0.0 : rounded);
}

std::optional<double> PresetPosition(const std::string& position) {
  if (position.empty() || !vb::IsNumeric(position)) return std::nullopt;
  // The whole text, as IsNumeric read it: a file written before holds positions such as "5E-05",
  // whose leading number alone would be 5.
  return vb::CDbl(position);
}

std::optional<std::string> PresetMove(const std::string& position, double activeOffset,
                                      double unitsFactor) {
  const auto length = PresetPosition(position);
  if (!length) return std::nullopt;
  return MoveText(*length, activeOffset, unitsFactor);
}

std::optional<std::string> LoadMove(const std::string& stockText, const std::string& trimText,
                                    double activeOffset, double unitsFactor) {
  const double stock = mainscreen::LeadingValue(stockText);
  const double trim = mainscreen::LeadingValue(trimText);
  return MoveText(stock - trim, activeOffset, unitsFactor);
}

void ApplyEntry(PresetTables& tables, int page, int k, double entryResult,
                const std::string& entryLabel) {
  // k counts from 0 and the tables from 1, so k 55 lands in the last slot, 56.
  std::string& label = tables.PresetLabels[page][k + 1];
  std::string& position = tables.PresetPositions[page][k + 1];
  // ReadEntry's -1 and -2 both fall to the else branch, so typing a negative number or zero clears
  // the preset.
  if (entryResult > 0) {
    label = entryLabel;
    position = mainscreen::Plain(entryResult);
  } else {
    label.clear();
    position.clear();
  }
}

}  // namespace tsst::presets

namespace tsst::entry {

Answer ReadEntry(const std::string& text) {
  if (text.empty()) return {Outcome::Ignore, 0};
  const auto n = mainscreen::WholeNumber(text);
  if (!n) return {Outcome::Retry, 0};
  // Only the sign survives: "-5" and "-80" both give -1.
  if (*n < 0) return {Outcome::Accept, -1};
  if (*n == 0) return {Outcome::Accept, -2};
  return {Outcome::Accept, *n};
}

Answer ReadPassword(const std::string& text) {
  if (text.empty()) return {Outcome::Ignore, 0};
  return {Outcome::Accept, 1};
}

std::string AppendPoint(const std::string& text, bool numberField) {
  if (numberField && text.find('.') != std::string::npos) return text;
  return text + ".";
}

}  // namespace tsst::entry

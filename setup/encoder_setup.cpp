/*
 * Moves the drive set-up between Settings and an EncoderSetup value, and checks a typed scale.
 */
#include "setup/encoder_setup.h"

#include "config/settings.h"
#include "platform/vb/vb.h"

namespace tsst::setup {

EncoderSetup ReadEncoderSetup(const Settings& s) {
  EncoderSetup v;
  v.metric = s.MetricUnits() == "1";
  v.scale = s.DriveScale(0);
  v.ioOption = s.IOOption();
  v.driveType = s.DriveType();
  return v;
}

std::optional<double> ParseEncoderScale(const std::string& text) {
  const std::string t = vb::Trim(text);
  if (t.empty() || !vb::IsNumeric(t)) return std::nullopt;
  const double v = vb::Val(t);
  // Written as !(v > 0) so that a not-a-number value is refused too.
  if (!(v > 0) || v > 1e9) return std::nullopt;
  return v;
}

void SetMetric(Settings& s, bool metric) { s.setMetricUnits(metric ? "1" : "0"); }

// A value out of range leaves the stored one in place: with ioOption 7 the option is skipped and
// the rest is still stored.
void StoreEncoderSetup(Settings& s, const EncoderSetup& v) {
  SetMetric(s, v.metric);
  if (v.scale > 0) s.setDriveScale(0, v.scale);
  if (v.ioOption >= 0 && v.ioOption <= kHighestIOOption) s.setIOOption(v.ioOption);
  if (!v.driveType.empty()) s.setDriveType(v.driveType);
}

}  // namespace tsst::setup

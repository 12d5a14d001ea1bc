/*
 * Converts stored inch values to display units and back, and derives travel limits, trims and the
 * scanner line from them. Load offset and trims depend on the RunSource: some come from the stored
 * settings, others from callbacks in neighbours. The scanner line is kept between calls, so
 * ComputeScannerLine must run again after its four inputs change.
 */
#include "config/settings.h"

#include "config/units.h"
#include "platform/vb/vb.h"

namespace tsst {

// Keeps a pointer, so the Units object must outlive this one; Services declares units before
// settings for that reason.
Settings::Settings(const Units& units) : units_(&units) {}

double Settings::toDisplay(double inches) const {
  return inches * units_->DriveUnitsPerInch() / units_->UnitsFactor();
}

double Settings::toInches(double displayValue) const {
  return displayValue * units_->UnitsFactor() / units_->DriveUnitsPerInch();
}

double Settings::LowLimit(int i) const {
  const double lo = v_.LoLimit.at(static_cast<size_t>(i));
  // A limit of -2 becomes 0.001, while 0 stays 0. An index out of range throws from at.
  return lo < 0 ? 0.001 : lo;
}

bool Settings::FitsInTravel(int i, double length) const {
  const double perInch = units_->DriveUnitsPerInch();
  const double need = length * units_->UnitsFactor();
  const double high = v_.HiLimit[0] * perInch;
  double low = LowLimit(i) * perInch;
  // With the drive's own I/O the in-board clamp keeps the stop from coming closer.
  if (v_.IOOption == 2 || v_.IOOption == 3) {
    const double clamp = v_.InBoardClampPosition * perInch;
    if (clamp > low) low = clamp;
  }
  // The comparison is strict. With both factors 1, limits 0 and 48 and a clamp at 2 in force, 46
  // remains: a length of 45.9 fits, 46 does not.
  return high - low > need;
}

double Settings::UnitsPerInch() const { return units_->DriveUnitsPerInch() / units_->UnitsFactor(); }
double Settings::InchesPerUnit() const { return units_->UnitsFactor() / units_->DriveUnitsPerInch(); }

double Settings::LoadPositionOffset(RunSource source) const {
  if (source == RunSource::AutoPusher) return neighbours.autoPusherLoadOffset();
  return toDisplay(v_.LoadPositionOffset);
}

void Settings::setLoadPositionOffset(double displayValue) {
  v_.LoadPositionOffset = toInches(displayValue);
}

double Settings::StartTrimIn(RunSource source) const {
  switch (source) {
    case RunSource::Batch:
      return vb::Val(neighbours.batchTrimCutCaption());
    case RunSource::AutoPusher:
      return neighbours.autoPusherTrim();
    default:
      if (BundleLoaderEdition_ && neighbours.usingRemainingStock()) return 0;
      return toDisplay(v_.StartTrimIn);
  }
}

double Settings::EndTrimIn(RunSource source) const {
  switch (source) {
    case RunSource::Batch:
      return vb::Val(neighbours.batchEndTrimCutCaption());
    case RunSource::AutoPusher:
      return 0;
    default:
      if (BundleLoaderEdition_) return 0;
      return toDisplay(v_.EndTrimIn);
  }
}

void Settings::InitProfileDiagramSettings() {
  profileDiagramFolder_ = "C:\\ProfileDiagrams\\";
  profileDiagramExtensions_ = {"JPG", "BMP", "GIF", "WMF", "EMF", "ICO", "CUR", "DIB"};
}

void Settings::ComputeScannerLine() {
  const double d = v_.ScanNum2 - v_.ScanNum;
  // Equal readings give no slope, so a flat zero line avoids dividing by zero.
  if (d == 0) {
    scannerSlope_ = 0;
    scannerIntercept_ = 0;
    return;
  }
  // The line runs through both points: 64 to 64 and 325 to 325 give slope 1 and intercept 0.
  scannerSlope_ = (v_.ScanDist2 - v_.ScanDist) / d;
  scannerIntercept_ = v_.ScanDist - scannerSlope_ * v_.ScanNum;
}

int16_t Settings::StackedPieceCount() const { return neighbours.stackedPieces(); }
int32_t Settings::OnScreenLabelFontSize() const { return onScreenFontSize_; }
void Settings::setOnScreenLabelFontSize(int32_t x) { onScreenFontSize_ = x; }

}  // namespace tsst

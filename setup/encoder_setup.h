#pragma once
// The rules of the two drive set-up screens without a window: what they show of the settings,
// the check of a typed encoder scale, and what SAVE stores.
#include <optional>
#include <string>

namespace tsst {

class Settings;

namespace setup {

struct EncoderSetup {
  bool metric = false;         // millimetre display (Config.ini Metric "1")
  double scale = 0;            // encoder counts per inch (MDrive)
  int ioOption = 0;            // Config.ini IO_Option, 0 to 4
  std::string driveType;       // "MDRIVE" or "MicroLynx"
};

inline constexpr int kHighestIOOption = 4;

EncoderSetup ReadEncoderSetup(const Settings& settings);
// The scale typed: a plain number above 0 (nullopt otherwise).
std::optional<double> ParseEncoderScale(const std::string& text);
// Sets the display unit in memory ("1" millimetres, "0" inches).
void SetMetric(Settings& settings, bool metric);
// Stores every value in memory; the caller saves Config.ini.
void StoreEncoderSetup(Settings& settings, const EncoderSetup& values);

}  // namespace setup
}  // namespace tsst

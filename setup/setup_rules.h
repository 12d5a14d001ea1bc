#pragma once
// The setup and service screens' rules that need no screen: the setup screen's fields (which
// show for the drive and I/O option, how a typed value is checked and stored), the break-in
// routine's legs, the software options' ticks and the way into the parts-list processor.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tsst {
class Settings;
class ShellApi;
class ProcessorApi;
}  // namespace tsst

namespace tsst::setup {

// A number typed on the keypad: the whole text (blanks around it allowed) must read as one.
std::optional<double> ReadEntry(const std::string& text);

// Where a field stands on the setup screen: the drive's settings ("System Parameters", taken
// by Save Changes or SAVE ALL) or the operator's ("User Parameters", taken by ENTER).
enum class FieldGroup { Drive, User };

// How a value is shown: a length or speed in the display unit (stored in inches), or as stored.
enum class FieldUnit { Length, Plain };

struct SetupField {
  const char* box;      // the text box's control name
  const char* english;  // its caption
  const char* spanish;
  FieldGroup group;
  FieldUnit unit;
  std::function<double(const Settings&)> get;  // stored value (inches for lengths)
  std::function<void(Settings&, double)> set;
};

// Every field of the setup screen, in screen order.
const std::vector<SetupField>& SetupFields();
const SetupField* FindField(const std::string& box);
// Whether a field shows for the drive type and I/O option: the motor currents only with an
// MDrive; the I/O timers and the saw time-out only with the PLC (1) or the drive's own I/O (3).
bool FieldShows(const SetupField& field, const std::string& driveType, int ioOption);

// The text a field shows for its stored value (lengths in the display unit, three decimals).
std::string FieldText(const SetupField& field, const Settings& settings);
// The stored value (inches for lengths) for a typed display value.
double StoredValue(const SetupField& field, const Settings& settings, double typed);
// Checks a stored value against the other settings as they would be once it is taken; the
// message when it is refused, empty when it is taken.
std::string CheckField(const SetupField& field, const Settings& settings, double stored);

// lblTimerN's caption for its value in milliseconds.
std::string TimerCaption(int n, double ms, bool english);
// The set-up screen's I/O option line (the option and the drive program's option letters).
std::string IOOptionCaption(int ioOption, const std::string& flags, bool english);

// The break-in routine: the stop runs from limit to limit, one leg a completed move, until
// the wait screen's CANCEL ends it. The targets are the limits in drive units (counts for an
// MDrive, inches for a MicroLynx), as command 1 takes them.
class BreakIn {
 public:
  bool running() const { return running_; }
  bool toLowLimit() const { return toLowLimit_; }
  // Starts the routine; the first leg's target: the high limit when the next leg is to the low
  // limit, else the low limit (the direction is left for the first move-complete to turn).
  std::string Start(const Settings& settings);
  // A move completed: the target of the leg to the other limit.
  std::string NextLeg(const Settings& settings);
  // CANCEL: the routine ends and the next start goes the other way.
  void Cancel();
  // The first leg did not go (held by the E-stop, a stop not homed): the routine is not running
  // and its next start goes as this one would have.
  void NotStarted() { running_ = false; }
  void setForTests(bool running, bool toLowLimit) {
    running_ = running;
    toLowLimit_ = toLowLimit;
  }

 private:
  bool running_ = false;
  bool toLowLimit_ = false;
};
// A limit (inches) as the drive takes a target.
std::string LimitTarget(const Settings& settings, double limitInches);

// The software options: characters 2 to 7 of the enabled-screens string, one tick each (Auto
// Calc, Work Order, Auto Pusher, Batch, the cut-list run, Presets).
inline constexpr int kScreenOptionCount = 6;
std::array<bool, kScreenOptionCount> OptionTicks(const std::string& options);
// The string with those six characters from the ticks; the first character is kept ("1" when
// the string was shorter).
std::string WithOptionTicks(const std::string& options,
                            const std::array<bool, kScreenOptionCount>& ticks);

// The way into the parts-list processor (the cut-list settings' OPEN PLP): the import screen
// alone while the processor is unavailable; else the processor's password when one is set
// (a wrong or cancelled answer stops with the toast "Incorrect Password"), then
// the processor readied and its menu shown (even when readying made it unavailable). True
// when the menu opened.
bool OpenProcessor(ProcessorApi& processor, ShellApi& shell, const Settings& settings,
                   const std::function<void(const std::string&)>& toast);

}  // namespace tsst::setup

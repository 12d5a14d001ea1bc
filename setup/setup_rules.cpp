/*
 * Keeps the setup screen's rules as plain functions over Settings, so they can run without a
 * window. One table describes the fields, each entry carrying its own getter, setter and unit.
 * Typed text becomes a number in ReadEntry, inches or a plain value in StoredValue, and is judged
 * by CheckField before the field's set takes it; FieldText goes the other way. The break-in keeps
 * just a running flag and a direction between calls, and gets its targets from the stored limits.
 * The option ticks and the processor's password gate stand apart from the fields.
 */
#include "setup/setup_rules.h"

#include <cmath>

#include "config/passwords.h"
#include "config/settings.h"
#include "parts_processor/api/processor_api.h"
#include "platform/vb/vb.h"
#include "shell/api/shell_api.h"

namespace tsst::setup {

// Every refusal comes back as nullopt, so a typed 0 stays distinct from text that is no number.
// CDbl can still throw on text IsNumeric let through, and a result that is not finite would slip
// past the range checks, hence both guards.
std::optional<double> ReadEntry(const std::string& text) {
  if (!vb::IsNumeric(text)) return std::nullopt;
  try {
    const double v = vb::CDbl(text);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

namespace {

using G = FieldGroup;
using U = FieldUnit;

SetupField length(const char* box, const char* en, const char* es, G group,
                  double (Settings::*get)(int) const, void (Settings::*set)(int, double)) {
  // The member pointers are captured by value because the two functions live on in the table after
  // this call returns. Both are bound to index 0.
  return {box, en, es, group, U::Length, [get](const Settings& s) { return (s.*get)(0); },
          [set](Settings& s, double v) { (s.*set)(0, v); }};
}
SetupField plainAt(const char* box, const char* en, const char* es, G group,
                   double (Settings::*get)(int) const, void (Settings::*set)(int, double)) {
  // Borrows the index 0 binding from length and changes just the unit, so FieldText and
  // StoredValue leave the number unscaled.
  SetupField f = length(box, en, es, group, get, set);
  f.unit = U::Plain;
  return f;
}

// A product the drive takes as whole counts ("#######") must not round to nothing.
bool roundsToZero(double inches, double scale) { return std::llround(inches * scale) == 0; }

// Display units per inch; 1 until the units factors were first computed.
double perInch(const Settings& s) {
  // StoredValue divides by this result, so a zero, negative or non-finite factor must not get
  // through.
  const double v = s.UnitsPerInch();
  return std::isfinite(v) && v > 0 ? v : 1.0;
}

}  // namespace

// The table is built on the first call and kept for the rest of the program, which keeps the
// pointers FindField hands out valid. FieldShows and CheckField recognise fields by these box
// names: a field whose name they do not know is shown for every drive and accepted with any value.
const std::vector<SetupField>& SetupFields() {
  static const std::vector<SetupField> fields = [] {
    std::vector<SetupField> f;
    f.push_back(plainAt("txtScale", "Scale (counts/inch)", "Escala (cuentas/pulgada)", G::Drive,
                        &Settings::DriveScale, &Settings::setDriveScale));
    f.push_back(length("txtStroke", "Stroke", "Carrera", G::Drive, &Settings::DriveStroke,
                       &Settings::setDriveStroke));
    f.push_back(length("txtHomeOffset", "Home Offset", "Compensacion de Casero", G::Drive,
                       &Settings::HomeOffset, &Settings::setHomeOffset));
    f.push_back(length("txtHiLimit", "High Limit", "Limite Alto", G::Drive, &Settings::HiLimit,
                       &Settings::setHiLimit));
    f.push_back(length("txtLoLimit", "Low Limit", "Limite Bajo", G::Drive, &Settings::LoLimit,
                       &Settings::setLoLimit));
    f.push_back(length("txtSpeed", "Speed (per second)", "Velocidad (por segundo)", G::Drive,
                       &Settings::DriveSpeed, &Settings::setDriveSpeed));
    f.push_back(length("txtAccel", "Acceleration", "Aceleracion", G::Drive, &Settings::DriveAccel,
                       &Settings::setDriveAccel));
    f.push_back(length("txtDecel", "Deceleration", "Desaceleracion", G::Drive,
                       &Settings::DriveDecel, &Settings::setDriveDecel));
    f.push_back(plainAt("txtRunCurrent", "Run Current (%)", "Corriente de Marcha (%)", G::Drive,
                        &Settings::RunCurrent, &Settings::setRunCurrent));
    f.push_back(plainAt("txtHoldCurrent", "Hold Current (%)", "Corriente de Reposo (%)", G::Drive,
                        &Settings::HoldCurrent, &Settings::setHoldCurrent));
    // The setter's cast drops fractions and has a narrow range; CheckField's limit of whole
    // numbers from 0 to 999 makes the cast exact.
    f.push_back({"txtSawTimeout", "Saw Time-out (s)", "Tiempo de Sierra (s)", G::Drive, U::Plain,
                 [](const Settings& s) { return static_cast<double>(s.SawTimeoutSeconds()); },
                 [](Settings& s, double v) { s.setSawTimeoutSeconds(static_cast<int16_t>(v)); }});
    f.push_back(length("txtKerf", "Saw Kerf", "Descarga", G::User, &Settings::SawKerf,
                       &Settings::setSawKerf));
    f.push_back({"txtTimer1", "Timer 1", "Contador de Tiempo 1", G::User, U::Plain,
                 [](const Settings& s) { return s.IOTimer1(); },
                 [](Settings& s, double v) { s.setIOTimer1(v); }});
    f.push_back({"txtTimer2", "Timer 2", "Contador de Tiempo 2", G::User, U::Plain,
                 [](const Settings& s) { return s.IOTimer2(); },
                 [](Settings& s, double v) { s.setIOTimer2(v); }});
    f.push_back({"txtTimer3", "Timer 3", "Contador de Tiempo 3", G::User, U::Plain,
                 [](const Settings& s) { return s.IOTimer3(); },
                 [](Settings& s, double v) { s.setIOTimer3(v); }});
    return f;
  }();
  return fields;
}

// Gives null for an unknown name, so a caller must test the result unless the name is known to be
// in the table.
const SetupField* FindField(const std::string& box) {
  for (const SetupField& f : SetupFields())
    if (box == f.box) return &f;
  return nullptr;
}

bool FieldShows(const SetupField& field, const std::string& driveType, int ioOption) {
  const std::string box = field.box;
  if (box == "txtRunCurrent" || box == "txtHoldCurrent") return driveType != "MicroLynx";
  // rfind with position 0 is a prefix test, so this one line covers all three timers.
  if (box.rfind("txtTimer", 0) == 0 || box == "txtSawTimeout") return ioOption == 1 || ioOption == 3;
  return true;
}

std::string FieldText(const SetupField& field, const Settings& settings) {
  const double v = field.get(settings);
  // 48 inches at 25.4 units per inch shows as "1219.200". The text has three decimals, so reading
  // it back need not give the exact stored value: 0.0625 cannot survive the trip.
  if (field.unit == FieldUnit::Length) return vb::Format(v * perInch(settings), "0.000");
  return vb::CStr(v);
}

double StoredValue(const SetupField& field, const Settings& settings, double typed) {
  // The inverse of FieldText's scaling: 254 typed at 25.4 units per inch is stored as 10.
  return field.unit == FieldUnit::Length ? typed / perInch(settings) : typed;
}

// Lengths must already be in inches here, whatever the display unit. Limits are compared with what
// Settings holds now, so order matters: with a stroke of 48, a high limit of 55.5 is refused until
// a longer stroke has been set.
std::string CheckField(const SetupField& field, const Settings& settings, double v) {
  const std::string box = field.box;
  // Needed for the rounding test: at 3466 counts per inch, 0.0001 inch is 0.3466 counts, which
  // rounds to 0 and is refused although it is above 0.
  const double scale = settings.DriveScale(0);
  if (box == "txtScale") return v > 0 ? "" : "The scale must be greater than 0.";
  if (box == "txtStroke")
    return v > 0 && !roundsToZero(v, scale) ? "" : "The stroke must be greater than 0.";
  if (box == "txtHomeOffset")
    return v >= 0 || settings.NegativeOffsetAllowed() ? "" : "The home offset may not be less than 0.";
  if (box == "txtHiLimit") {
    if (v <= settings.LoLimit(0) || roundsToZero(v, scale))
      return "The high limit must be greater than the low limit.";
    // The stroke itself is allowed: with a stroke of 48, 48 passes and 48.01 does not.
    if (v > settings.DriveStroke(0)) return "The high limit may not be beyond the stroke.";
    return "";
  }
  if (box == "txtLoLimit")
    return v >= 0 && v < settings.HiLimit(0) ? "" : "The low limit must be 0 or more and below the high limit.";
  if (box == "txtSpeed" || box == "txtAccel" || box == "txtDecel")
    return v > 0 && !roundsToZero(v, scale) ? "" : "The value must be greater than 0.";
  if (box == "txtRunCurrent") return v >= 30 && v <= 100 ? "" : "The run current must be 30 to 100.";
  if (box == "txtHoldCurrent") return v >= 30 && v <= 80 ? "" : "The hold current must be 30 to 80.";
  if (box == "txtSawTimeout")
    return v >= 0 && v <= 999 && v == std::floor(v) ? "" : "The saw time-out must be 0 to 999 seconds.";
  // The bound is in inches even on a metric display, so 5.08 mm arrives as 0.2 and passes, while
  // 25.4 mm arrives as 1 and is refused.
  if (box == "txtKerf") return v >= 0 && v < 1 ? "" : "The saw kerf must be 0 or more and less than 1 inch.";
  // The PLC takes a timer as four digits.
  if (box.rfind("txtTimer", 0) == 0)
    return v >= 0 && v <= 9999 && v == std::floor(v) ? "" : "A timer must be 0 to 9999 ms.";
  return "";
}

std::string TimerCaption(int n, double ms, bool english) {
  return std::string(english ? "Timer " : "Contador de Tiempo ") + std::to_string(n) + ": " +
         vb::CStr(ms) + "ms";
}

std::string IOOptionCaption(int ioOption, const std::string& flags, bool english) {
  std::string text = std::string(english ? "I/O Option: " : "Opcion de E/S: ") + std::to_string(ioOption);
  if (!flags.empty()) text += "  (" + flags + ")";
  return text;
}

std::string LimitTarget(const Settings& settings, double limitInches) {
  // Counts for an MDrive, inches for a MicroLynx.
  const double scale = settings.DriveType() == "MicroLynx" ? 1.0 : settings.DriveScale(0);
  // A limit of 2 inches at 3466 counts per inch gives "6932" for an MDrive and "2" for a
  // MicroLynx.
  return vb::CStr(limitInches * scale);
}

std::string BreakIn::Start(const Settings& settings) {
  running_ = true;
  // The flag names the leg NextLeg will give, so the first leg goes to the opposite limit. With
  // limits 2 and 40, scale 3466 and the flag false, Start gives "6932", then NextLeg gives
  // "138640" and "6932" in turn.
  return LimitTarget(settings, toLowLimit_ ? settings.HiLimit(0) : settings.LoLimit(0));
}

std::string BreakIn::NextLeg(const Settings& settings) {
  // The limit is picked before the flag turns; the other way round, the stop would be sent to the
  // limit it has just reached. running_ is not consulted, so the caller decides whether another
  // leg is wanted.
  const double limit = toLowLimit_ ? settings.LoLimit(0) : settings.HiLimit(0);
  toLowLimit_ = !toLowLimit_;
  return LimitTarget(settings, limit);
}

void BreakIn::Cancel() {
  running_ = false;
  // After a start towards the low limit with no completed move, the flag turns from false to true
  // and the next Start heads for the high limit. Each call turns it, so a second Cancel would undo
  // the first.
  toLowLimit_ = !toLowLimit_;
}

std::array<bool, kScreenOptionCount> OptionTicks(const std::string& options) {
  std::array<bool, kScreenOptionCount> ticks{};
  // The offset of 1 skips the leading character, which is no tick. Positions beyond a short string
  // read as unticked: "11" ticks the first option alone.
  for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = options.size() > i + 1 && options[i + 1] == '1';
  return ticks;
}

std::string WithOptionTicks(const std::string& options,
                            const std::array<bool, kScreenOptionCount>& ticks) {
  std::string out = options.empty() ? "1" : options.substr(0, 1);
  for (bool t : ticks) out += t ? '1' : '0';
  // By now out holds seven characters, so anything the old string had after the seventh is carried
  // over unchanged.
  if (options.size() > out.size()) out += options.substr(out.size());
  return out;
}

bool OpenProcessor(ProcessorApi& processor, ShellApi& shell, const Settings& settings,
                   const std::function<void(const std::string&)>& toast) {
  if (!processor.PLPAvailable()) {
    processor.DisplayImportFilesPath();
    return false;
  }
  const std::string stored = settings.PLPPassword();
  if (!PasswordMeansNone(stored)) {
    EntryRequest ask;
    ask.prompt = "Please Enter a Password to enter the PLP.";
    ask.password = true;
    // With "4321" stored, a typed "04321" fails as text, but Val and CStr turn it into "4321",
    // which passes.
    const EntryAnswer answer = shell.Entry(ask);
    // The program ended under it: no answer, so the processor stays shut, and nothing is told.
    if (answer.ended) return false;
    // The typed text, or the number it stands for (zeros typed in front of it pass); a cancel
    // is a wrong answer.
    const bool passes = answer.result > 0 && (VerifyPassword(stored, answer.text) ||
                                              VerifyPassword(stored, vb::CStr(vb::Val(answer.text))));
    if (!passes) {
      toast("Incorrect Password");
      return false;
    }
  }
  // Reached just when no password is needed or the answer passed, so a refusal leaves the
  // processor unprepared. Availability is not asked again before the menu shows.
  processor.PrepareProcessor("");
  processor.DisplayMenu();
  return true;
}

}  // namespace tsst::setup

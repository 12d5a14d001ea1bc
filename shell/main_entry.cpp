/*
 * Holds the main screen's calculations: it reads typed numbers, turns entries and increments into
 * drive targets, and builds button, position and language texts. Entries pass from leading through
 * LeadingValue or WholeNumber to EntryTarget, which answers in drive counts, while the position
 * texts go the other way and divide counts by the units factor. Apart from the caption table,
 * built once, no state is kept between calls, so the functions need no set order.
 */
#include "shell/main_entry.h"

#include <charconv>
#include <cmath>
#include <numeric>

#include "config/screen_names.h"
#include "config/travel.h"
#include "platform/vb/vb.h"

namespace tsst::mainscreen {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of s (blanks skipped); *end is where it stopped.
double leading(const std::string& s, size_t* end, bool* hadDigits) {
  std::string text;
  size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && isBlank(s[i])) ++i;
  };
  skip();
  // One sign is accepted, and only ahead of the digits; a later sign ends the number, which lets
  // an entry such as 10+2 be read in two parts.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
  bool point = false;
  bool digits = false;
  // Blanks between digits are passed over and a second point stops the scan: "1 2.5.3" gives 12.5
  // with *end at 5, the place of that second point.
  for (; i < s.size(); ++i) {
    if (isBlank(s[i])) continue;
    if (isDigit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    text += s[i];
  }
  // Both results are written before the early return, so the caller learns where the scan stopped
  // even when there was no number.
  if (end) *end = i;
  if (hadDigits) *hadDigits = digits;
  // A lone sign, a lone point or an empty text counts as 0; hadDigits is what tells this from a
  // typed 0.
  if (!digits) return 0;
  if (text[0] == '+') text.erase(0, 1);
  return std::strtod(text.c_str(), nullptr);
}

// Rounded half away from zero to the places of a "####.####"-style pattern.
double rounded(double value, const char* pattern) { return vb::Val(vb::Format(value, pattern)); }

}  // namespace

// Text after the number is ignored, so "12abc" gives 12, and a text without a number gives 0.
double LeadingValue(const std::string& text) { return leading(text, nullptr, nullptr); }

// Whole means that the entire text is the number, not that it is an integer: "12.5" and "-3" pass,
// while "12x", "1 2" and "" give no value. The outer blanks are trimmed first. The finite test
// catches a run of digits too long for a double, which strtod turns into infinity.
std::optional<double> WholeNumber(const std::string& text) {
  const std::string t = vb::Trim(text);
  size_t end = 0;
  bool digits = false;
  const double v = leading(t, &end, &digits);
  // Blanks inside the number are not part of a plain decimal number.
  if (!digits || end != t.size() || t.find(' ') != std::string::npos ||
      t.find('\t') != std::string::npos || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::string Plain(double value) {
  // Not a number: Overflow, as every conversion of the station raises it.
  if (!std::isfinite(value)) return vb::CStr(value);
  // Negative zero compares equal to 0, so it is caught here too.
  if (value == 0) return "0";  // no "-0"
  // Fixed notation at any size, with the fewest digits that read back as this very value: the
  // readers of these texts (the entry, the increment label, a preset's position) stop at an
  // exponent, so "5E-05" would read as 5. The longest such text is a few hundred characters.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  // Reached only if the buffer were too small; the text then comes from CStr instead of a
  // half-filled buffer.
  if (r.ec != std::errc()) return vb::CStr(value);
  // to_chars writes no terminating null, so the string is cut at r.ptr.
  return std::string(buf, r.ptr);
}

// An entry holds at most one sign from here: "12" with '-' becomes "12-", ready for the second
// number, while "12-" and "-5" come back unchanged. On an empty entry the sign comes first and
// begins a step.
std::string AppendSign(const std::string& entry, char sign) {
  if (entry.find_first_of("+-") != std::string::npos) return entry;
  return entry + sign;
}

std::string AddFraction(const std::string& entry, int index) {
  // Index 0 is 1/32 and index 23 is 24/32, or 0.75.
  const double f = (index + 1) / 32.0;
  // The sum as the station shows numbers (15 significant digits): 15.2871 and 3/4 make 16.0371,
  // not the 16.037100000000002 that the binary sum holds.
  auto sum = [&](const std::string& text) { return Plain(vb::Val(vb::CStr(LeadingValue(text) + f))); };
  // The sign is set aside and put back, so the fraction enlarges the step in its own direction:
  // "-1.5" with index 7 becomes "-1.75", not "-1.25". An empty entry counts as 0, so index 15
  // gives "0.5".
  if (!entry.empty() && (entry[0] == '-' || entry[0] == '+')) return entry[0] + sum(entry.substr(1));
  return sum(entry);
}

std::string FractionCaption(int index) {
  // Index 31 would be 32/32, a whole unit and no fraction, so its button serves to clear.
  if (index == 31) return "CLEAR ALL";
  const int k = index + 1;
  // The common divisor reduces the fraction: index 11 is 12/32, the divisor is 4, and the caption
  // reads 3/8 above 0.375.
  const int g = std::gcd(k, 32);
  std::string decimal;
  // The quarters and the half are spelled out to keep three decimals; CStr would drop the closing
  // zeros and give 0.25.
  if (k == 8)
    decimal = "0.250";
  else if (k == 16)
    decimal = "0.500";
  else if (k == 24)
    decimal = "0.750";
  else
    decimal = vb::CStr(k / 32.0);
  return std::to_string(k / g) + "/" + std::to_string(32 / g) + "\n" + decimal;
}

namespace {

std::optional<double> entryTarget(const std::string& s, const MoveInputs& in) {
  if (s.empty()) return std::nullopt;
  // The signs decide the form of the entry: none is a length, and a plus is looked for before a
  // minus. The number ahead of the sign then tells a calculation from a step.
  const size_t p = s.find('+');
  const size_t m = s.find('-');
  const double uf = in.unitsFactor;
  std::optional<double> target;
  if (p == std::string::npos && m == std::string::npos) {
    // N: a length.
    if (auto n = WholeNumber(s)) target = rounded((*n + in.activeOffset) * uf, "####.####");
  } else if (p != std::string::npos) {
    // With nothing before the plus, a is 0 and the entry is a step. At a factor of 100 and an
    // offset of 0.5, "10+2" gives 1250, while "+2" from 1000 counts gives 1200. "10+" reads its
    // missing part as 0. "0+2" is refused, since a is 0 and the text as a whole is not one number.
    const double a = LeadingValue(s.substr(0, p));
    if (a != 0) {
      // A+B: a sum.
      const double b = LeadingValue(s.substr(p + 1));
      target = rounded((a + b + in.activeOffset) * uf, "####.####");
    } else if (auto n = WholeNumber(s)) {
      // +B: a step toward larger positions, the step alone (the offset belongs to lengths).
      target = in.currentCounts + rounded(*n * uf, "####.######");
    }
  } else {
    // The step is read from behind the minus as a positive amount and then subtracted, so "-2"
    // from 1000 counts at a factor of 100 gives 800. Keeping the sign in the text as well would
    // turn the move around. A minus alone has no digits and yields no target.
    const double a = LeadingValue(s.substr(0, m));
    if (a != 0) {
      // A-B: a difference.
      const double b = LeadingValue(s.substr(m + 1));
      target = rounded((a - b + in.activeOffset) * uf, "####.####");
    } else if (auto nb = WholeNumber(s.substr(m + 1))) {
      // -B: a step toward smaller positions.
      target = in.currentCounts - rounded(*nb * uf, "####.######");
    }
  }
  // The last check on every branch: an infinite or undefined result is not passed on as a target.
  if (target && !std::isfinite(*target)) return std::nullopt;
  return target;
}

}  // namespace

std::optional<double> EntryTarget(const std::string& s, const MoveInputs& in) {
  // A number too large for any drive value (hundreds of digits typed) is refused like any
  // malformed entry.
  try {
    return entryTarget(s, in);
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

Step IncrementalStep(const StepInputs& in) {
  // Increment and kerf are scaled separately, since the increment is in display units and the kerf
  // in inches. With an increment of 2 at a factor of 100 and a kerf of 0.125 at 100 drive units
  // per inch, the step is 212.5 counts.
  const double step = rounded(in.increment * in.unitsFactor + in.sawKerfInches * in.driveUnitsPerInch,
                              "####.####");
  Step out;
  // The step runs toward smaller positions: from 1000 counts, a step of 212.5 gives 787.5. The
  // target is filled in even when it is not allowed, so callers must look at allowed before they
  // move.
  out.target = in.currentCounts - step;
  out.allowed = AboveLowLimit(out.target, in.lowLimitInches, in.driveUnitsPerInch);
  return out;
}

std::vector<std::string> ScreenButtonCaptions(const std::string& options, bool demoMode) {
  // Demo mode offers the six screens whatever the options string says.
  if (demoMode)
    return {"AUTO CALC SCREEN", "AUTO PUSHER SCREEN", "WORK ORDER SCREEN",
            "PRESETS SCREEN",   "CUTQUEUE SCREEN",    "BATCH SCREEN"};
  struct Choice {
    size_t character;  // 1-based place in the string
    const char* caption;
  };
  // The order of this table is the order of the buttons, not that of the characters. "0101001" has
  // places 2, 4 and 7 set and gives AUTO CALC, AUTO PUSHER and PRESETS. A string too short for a
  // place counts as off there, and the size test also keeps the index in range.
  static constexpr Choice kOrder[] = {{2, "AUTO CALC SCREEN"}, {4, "AUTO PUSHER SCREEN"},
                                      {3, "WORK ORDER SCREEN"}, {7, "PRESETS SCREEN"},
                                      {6, "CUTQUEUE SCREEN"},   {5, "BATCH SCREEN"}};
  std::vector<std::string> out;
  for (const Choice& c : kOrder)
    if (options.size() >= c.character && options[c.character - 1] == '1') out.push_back(c.caption);
  return out;
}

std::vector<LabelText> PositionLabelTexts(const PositionInputs& in) {
  // In the Spanish column an empty string and nullptr differ: the first is a real choice of no
  // prefix, the second falls back to the English prefix. The kerf flag is looked at before offset,
  // so a kerf row ignores the latter.
  struct Row {
    const char* screen;
    const char* control;
    bool kerf;
    const char* english;  // prefix
    const char* spanish;  // nullptr: the screen has no Spanish text, the English one serves
    bool offset;
  };
  static constexpr Row kRows[] = {
      {screen::frmMain, "Label5", true, "", "", false},
      {screen::frmMainCQ, "lblPos", false, "Current Pos: ", nullptr, false},
      {screen::frmPusherBoardRun, "lblPos", false, "Current Pos: ", nullptr, false},
      {screen::frmOptimize, "lblPos", false, "Current Pos: ", nullptr, false},
      {screen::frmWorkOrder, "lblKerf", true, "", nullptr, false},
      {screen::frmImages, "lblPos", false, "Current Pos: ", "", false},
      {screen::frmJog, "lblPos", false, "Current Pos: ", "", false},
      {screen::frmBatchScreen, "lblPos", false, "", nullptr, true},
      {screen::frmWorkOrder, "lblPosition", false, "", "", true},
      {screen::frmMain, "lblPosition", false, "", "", true},
      {screen::frmScale, "lblPos", false, "Current Pos: ", "Possition Actual: ", true},
      {screen::frmPresets1, "lblPos", false, "Current Pos: ", "Possition Actual: ", true},
      {screen::frmPresets2, "lblPos", false, "Current Pos: ", "Possition Actual: ", true},
      {screen::frmPresets3, "lblPos", false, "Current Pos: ", "Possition Actual: ", true},
      {screen::frmPresets4, "lblPos", false, "Current Pos: ", "Possition Actual: ", true},
      {screen::frmSetup, "lblKerf", true, "Saw Kerf: ", "Descarga: ", false},
  };
  // Precondition: unitsFactor is not zero, because position and kerf are both divided by it.
  const double uf = in.unitsFactor;
  const double position = in.currentCounts / uf;
  // The kerf goes from inches to drive units and then to display units: 0.125 inches at 2540 units
  // per inch and a factor of 100 shows as 3.175.
  const std::string kerf = vb::Format(in.sawKerfInches / uf * in.driveUnitsPerInch, "###0.000");
  const std::string plain = vb::Format(position, "###0.000");
  // Takes the offset back out, so the label shows the length that was asked for: a position of
  // 12.5 with an offset of 0.5 reads 12.000. In incremental mode the offset plays no part and the
  // label reads 12.500.
  const std::string less =
      in.incremental ? plain : vb::Format(position - in.activeOffset, "###0.000");
  std::vector<LabelText> out;
  for (const Row& r : kRows) {
    // Every label follows the stop in both languages: a label left unwritten would show a
    // position the stop has long left.
    const char* prefix = in.english || !r.spanish ? r.english : r.spanish;
    const std::string& n = r.kerf ? kerf : (r.offset ? less : plain);
    out.push_back({r.screen, r.control, prefix + n});
  }
  return out;
}

const std::vector<Caption>& LanguageCaptions() {
  // Built at the first call and kept for the rest of the run, so the returned reference stays
  // valid and later calls cost nothing.
  static const std::vector<Caption> kCaptions = [] {
    std::vector<Caption> c = {
        {screen::frmMain, "Label3", "Main Screen", "Pantalla Principal"},
        {screen::frmMain, "Frame1", "Current Position:", "Possition Actual:"},
        {screen::frmMain, "Frame2", "Target Position:", "Possition al Blanco:"},
        {screen::frmMain, "cmdAbsoluteMode", "Absolute Mode", "Modo Absoluto"},
        {screen::frmMain, "cmdIncrementalMode", "Incremental Mode", "Modo Incremental"},
        {screen::frmMain, "cmdBackSpace", "BackSpace", "Tecla de Retroceso"},
        {screen::frmMain, "cmdEnter", "ENTER", "ENTRE"},
        {screen::frmMain, "Label1", "Increment:", "Incremento:"},
        {screen::frmMain, "Label4", "+ Saw Kerf:", "+ Corte de la Sierra:"},
        {screen::frmMain, "cmdLoad", "LOAD", "Carga"},
        {screen::frmMain, "cmdUnload", "UNLOAD", "Descarge"},
        {screen::frmMain, "cmdGo", "GO", "Comienzo"},
        {screen::frmMain, "cmdFraction_31", "CLEAR ALL", "despeje todos"},
    };
    // The four preset pages share control names and texts, so their three rows are generated per
    // page; a caption changed here changes on all four.
    for (const char* page : {screen::frmPresets1, screen::frmPresets2, screen::frmPresets3, screen::frmPresets4}) {
      c.push_back({page, "Command2", "MAIN SCREEN", "Pagin Principal"});
      c.push_back({page, "Command7", "SET A PRESET", "Conjunto A Pre Escojido"});
      c.push_back({page, "cmdUnload", "UNLOAD", "Descargue"});
    }
    const std::vector<Caption> rest = {
        {screen::frmSetup, "Frame3", "System Parameters", "Parametros de Sistemas:"},
        {screen::frmSetup, "chkMetric", "Metric", "Metrico"},
        {screen::frmSetup, "Frame4", "User Parameters", "Parametros de Usuario:"},
        {screen::frmSetup, "cmdBackSpace", "BackSpace", "tecla de Retroceso"},
        {screen::frmSetup, "cmdMain", "Return To Main", "Vuelva a principal"},
        {screen::frmSetup, "cmdHelp", "Help", "Ayuda"},
        {screen::frmSetup, "Command1", "PC Software Manual", "Manual del Software de la P.C."},
        {screen::frmSetup, "cmdEnter", "ENTER", "Entre"},
        {screen::frmSetup, "Option1", "Left", "izquierdo"},
        {screen::frmSetup, "Option2", "Right", "dercha"},
        {screen::frmSetup, "cmdBreakIn", "Break-In", "de Adaptacion"},
        {screen::frmSetup, "cmdHome", "Home", "cacero"},
        {screen::frmSetup, "Frame2", "Password", "Clave:"},
        {screen::frmSetup, "cmdSaveChanges", "Save Changes", "Reservar Los Combios"},
        {screen::frmWorkOrder, "Label3", "TalaStop WorkOrder Screen", "Pantalla de la Order de trabajo"},
        {screen::frmWorkOrder, "Frame1", "Current Position:", "Posicion Actual:"},
        {screen::frmWorkOrder, "cmdMainScreen", "MAIN SCREEN", "Pantalla Principal"},
        {screen::frmWorkOrder, "cmdNextLine", "NEXT LINE", "Linea Siguiente"},
        {screen::frmWorkOrder, "cmdPreviousLine", "PREVIOUS LINE", "Linea Anterior"},
        {screen::frmWorkOrder, "cmdMoveToPosition", "MOVE TO POSITION", "Muerase a la Posicion"},
        {screen::frmWorkOrder, "cmdOpenWorkOrder", "OPEN WORKORDER", "Abra la Orden de Trabajo"},
        {screen::frmWorkOrder, "cmdLoad", "LOAD", "Carga"},
        {screen::frmWorkOrder, "cmdGo", "GO", "Vaya"},
        {screen::frmWorkOrder, "cmdUnload", "UNLOAD", "Descarge"},
        {screen::frmWorkOrder, "Label4", "File Name:", "File Name:"},
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
  }();
  return kCaptions;
}

// The number of milliseconds is written without padding: timer 2 at 500 gives "Timer 2: 500ms".
std::string TimerCaption(int n, double ms, bool english) {
  return std::string(english ? "Timer " : "Contador de Tiempo ") + std::to_string(n) + ": " +
         vb::CStr(ms) + "ms";
}

}  // namespace tsst::mainscreen

/*
 * Checks one part line by running a table of steps chosen by the entry panel. Numbers come first,
 * then the required names, the two position lists and last the ticks; the first message ends the
 * run. Typed text becomes a number in the values struct, and whole numbers are also written back
 * into the entry. Length has to be stored before the lists are checked, because they are measured
 * against it. The tables are constant, so state changes only in the caller's entries and values.
 */
#include "parts_processor/editing/entry_check.h"

#include <functional>
#include <vector>

#include "parts_processor/core/position_lists.h"
#include "parts_processor/core/processor_tools.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

using Entries = PartLineEntries;
using Labels = PartLineLabels;

// When a number step runs.
enum class When {
  Always,
  OnlyWhenThicknessShown,  // else the entry becomes "0" untested (dialog)
  EmptyBecomesZero,        // an empty entry becomes "0" first, then it is tested (manual)
};

// Member pointers let one function serve all the number fields. A row sets wholeValue when whole
// is true and numberValue otherwise; the other stays null and is never followed. A row without a
// fixedName needs a label, and one that depends on the Thickness setting must be a decimal step,
// because the skip writes through numberValue.
struct NumberStep {
  std::string Entries::*text;
  const char* fixedName;  // the dialog's fixed word; nullptr: the label's caption
  std::string Labels::*label;
  bool whole;
  bool orEqual;  // 0 or more; else greater than 0
  When when;
  long PartLineValues::*wholeValue;
  double PartLineValues::*numberValue;
};

// The label may be null only where fixedMessage is set, since the message is otherwise built from
// it.
struct NameStep {
  std::string Entries::*text;
  bool Entries::*shown;  // nullptr: always tested
  const char* fixedMessage;  // nullptr: "Please select or enter a " & the label's caption
  std::string Labels::*label;
};

struct Table {
  std::vector<NumberStep> numbers;
  std::vector<NameStep> names;
};

const Table& tableOf(EntryVariant v) {
  using PV = PartLineValues;
  // Row order decides which message appears when several entries are wrong. The name rows have no
  // shown flag, so the dialog demands part and material even if their boxes are marked hidden.
  static const Table dialog{
      {
          {&Entries::seqNum, nullptr, &Labels::seqNum, true, false, When::Always, &PV::seqNum, nullptr},
          {&Entries::quantity, "QUANTITY", nullptr, true, false, When::Always, &PV::quantity, nullptr},
          {&Entries::thickness, "THICKNESS", nullptr, false, true, When::OnlyWhenThicknessShown, nullptr, &PV::thickness},
          {&Entries::width, "WIDTH", nullptr, false, false, When::Always, nullptr, &PV::width},
          {&Entries::length, "LENGTH", nullptr, false, false, When::Always, nullptr, &PV::length},
      },
      {
          {&Entries::part, nullptr, "Please select or enter a part.", nullptr},
          {&Entries::material, nullptr, "Please select or enter a Material.", nullptr},
      }};
  static const Table manual{
      {
          {&Entries::seqNum, nullptr, &Labels::seqNum, true, false, When::Always, &PV::seqNum, nullptr},
          {&Entries::quantity, nullptr, &Labels::quantity, true, false, When::Always, &PV::quantity, nullptr},
          {&Entries::thickness, nullptr, &Labels::thickness, false, true, When::EmptyBecomesZero, nullptr, &PV::thickness},
          {&Entries::width, nullptr, &Labels::width, false, false, When::Always, nullptr, &PV::width},
          {&Entries::length, nullptr, &Labels::length, false, false, When::Always, nullptr, &PV::length},
      },
      {
          {&Entries::part, &Entries::partShown, nullptr, &Labels::part},
          {&Entries::material, &Entries::materialShown, nullptr, &Labels::material},
      }};
  return v == EntryVariant::AddPartsDialog ? dialog : manual;
}

std::optional<std::string> numberStep(const NumberStep& s, Entries& e, const Labels& labels,
                                      const PartLineRules& rules, PartLineValues& values) {
  std::string& text = e.*s.text;
  // Returns before any test, so an entry "x" turns into "0" and passes while Thickness is not
  // offered.
  if (s.when == When::OnlyWhenThicknessShown && !rules.thicknessShown) {
    text = "0";
    values.*s.numberValue = 0;
    return std::nullopt;
  }
  if (s.when == When::EmptyBecomesZero && vb::Trim(text).empty()) text = "0";
  // The fixed name is tried first because the label pointer is null in those rows.
  const std::string name = s.fixedName ? std::string(s.fixedName) : labels.*s.label;
  const std::string trimmed = vb::Trim(text);
  std::string message;
  if (s.whole) {
    long value = 0;
    // The lower bound is 0 and orEqual decides whether 0 itself passes: Thickness 0 does, Quantity
    // 0 gives "must be > 0".
    if (!ValidateLongEntry(name, trimmed, value, 0, s.orEqual, message)) return message;
    // The entry is rewritten from the accepted number, so "2.5" becomes "2" and matches the stored
    // 2. Decimal entries keep their typed text, surrounding blanks included.
    text = std::to_string(value);
    values.*s.wholeValue = value;
  } else {
    double value = 0;
    if (!ValidateDoubleEntry(name, trimmed, value, 0, s.orEqual, message)) return message;
    values.*s.numberValue = value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PartLineCheck::Check(PartLineEntries& e, const PartLineLabels& labels,
                                                const PartLineRules& rules,
                                                PartLineValues& values) const {
  try {
    const Table& table = tableOf(variant_);
    for (const auto& step : table.numbers) {
      if (auto m = numberStep(step, e, labels, rules, values)) return m;
    }
    for (const auto& step : table.names) {
      if (step.shown && !(e.*step.shown)) continue;
      if (vb::Trim(e.*step.text).empty())
        return step.fixedMessage ? std::string(step.fixedMessage)
                                 : "Please select or enter a " + labels.*step.label;
    }
    struct ListStep {
      bool enabled;
      std::string Entries::*text;
      void (*check)(const std::string&, bool&, std::string&, double);
    };
    const ListStep lists[] = {{rules.scribesEnabled, &Entries::scribes, &CheckScribeList},
                              {rules.spaceBallsEnabled, &Entries::spaceBalls, &CheckSpaceBallList}};
    for (const auto& l : lists) {
      if (!l.enabled) {
        (e.*l.text).clear();
        continue;
      }
      // Starts as true, so a list counts as faulty unless its check clears the flag.
      bool isError = true;
      std::string message;
      // values.length was filled by the last number step. Scribes "3|4" add up to 7 and fail for
      // length 6.9, while "10|20" passes for length 30.
      l.check(vb::Trim(e.*l.text), isError, message, values.length);
      if (isError) return message;
    }
    // Reached only after all the checks have passed, so a refused line keeps its ticks.
    if (!rules.pocketHolesEnabled) e.pocketHoles = false;
    if (!rules.panelsAllowed) e.panel = false;
    if (!rules.bGradeAllowed) e.bGrade = false;
    return std::nullopt;
  } catch (const vb::Error& err) {
    return err.report("Error: ");
  } catch (const std::exception& err) {
    // Wrapped as error 5 so that both kinds of exception are returned in the same form and count
    // as a failed line.
    return vb::Error(5, err.what()).report("Error: ");
  }
}

}  // namespace tsst::parts_processor

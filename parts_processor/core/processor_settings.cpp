/*
 * Moves the processor's settings between member variables and the key/value rows of a database
 * table. The loads and saves of that table share one wrapper, which opens the connection, runs the
 * given body and shows any error. Inside it small helpers find a key's row, turn its text into a
 * number or flag and apply the fallback. The delimiter comes from a table of its own, and the test
 * for an older database leaves its errors to the caller. The machine flags are not refreshed by a
 * load, so they have to be derived after the machine type is set.
 */
#include "parts_processor/core/processor_settings.h"

#include <cmath>
#include <optional>

#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

constexpr const char* kSettings = "tblSettings";
constexpr const char* kName = "SettingName";
constexpr const char* kValue = "SettingValue";

// One load or save: a connection of its own over "SELECT * from tblSettings", released at the
// end, an error shown. Answers whether the table was opened.
bool withSettings(OperatorNotices& notices, const std::string& path,
                  const std::function<void(db::Recordset&)>& body) {
  bool opened = false;
  try {
    auto conn = db::Connection::open(path, db::Origin::Outside);
    auto rs = db::Recordset::openTable(conn, kSettings);
    // Set before the body runs: an error while reading a key is shown, but the answer stays true
    // because the table itself was opened.
    opened = true;
    body(rs);
  } catch (const std::exception& e) {
    ShowErrorBox(notices, e, 5);
  }
  return opened;
}

// The trimmed text of the key's first row; nullopt when no row holds the key.
std::optional<std::string> storedText(db::Recordset& rs, const std::string& key) {
  // Setting the filter places the recordset on the first matching row, so of several rows for one
  // key the first is read. The match ignores letter case.
  rs.setFilter({{kName, db::Op::Eq, key}});
  if (rs.eof()) return std::nullopt;
  return vb::Trim(rs.value(kValue).toText());
}

// A whole number as the settings read it: the one number test, then halves to even, with the
// overflow of a whole number beyond its range.
std::optional<long> wholeNumber(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto n = EntryNumber(*text);
  if (!n) return std::nullopt;
  // CLng rounds 2.5 to 2 and 0.6 to 1. A number beyond its range throws, which ends the whole load
  // or save in the wrapper's catch.
  return static_cast<long>(vb::CLng(*n));
}

// The fallback is assigned before the row is read, so it stays in force when the row is missing,
// the text is no number, the value is refused or the conversion throws. For example, "3" for
// MachineType is refused and leaves 2.
void loadWhole(db::Recordset& rs, const char* key, long& var, long fallback,
               const std::function<bool(long)>& accept) {
  var = fallback;
  if (const auto v = wholeNumber(storedText(rs, key)); v && accept(*v)) var = *v;
}

// A flag goes through the same rounding: "0.4" becomes 0 and is false, "0.6" becomes 1 and is
// true, "-1" is true, and text such as "yes" is false.
void loadFlag(db::Recordset& rs, const char* key, bool& var) {
  var = false;
  if (const auto v = wholeNumber(storedText(rs, key))) var = *v != 0;
}

// Writes the key's value into its first row, or adds the row when asked to.
void saveKey(db::Recordset& rs, const char* key, const std::string& value, bool addWhenMissing) {
  rs.setFilter({{kName, db::Op::Eq, std::string(key)}});
  if (!rs.eof()) {
    rs.setValue(kValue, value);
    rs.update();
  } else if (addWhenMissing) {
    // The filter still stands on the missing key here; the new row gets both its name and its
    // value before update writes it.
    rs.addNew();
    rs.setValue(kName, std::string(key));
    rs.setValue(kValue, value);
    rs.update();
  }
}

// The stored form of a flag, which loadFlag reads back to the same value.
std::string flagText(bool v) { return v ? "1" : "0"; }

}  // namespace

// Keeps the function and not its result, so a changed path takes effect at the next opening. The
// notices are held by reference and must outlive this object.
ProcessorSettings::ProcessorSettings(std::function<std::string()> plpDefPath,
                                     OperatorNotices& notices)
    : path_(std::move(plpDefPath)), notices_(notices) {}

// The keys are read in this order, and an overflow stops the rest. If Scribes overflows,
// MachineType is already loaded, Scribes is false and the later settings keep their former values.
bool ProcessorSettings::LoadProcessorSettings() {
  return withSettings(notices_, path_(), [this](db::Recordset& rs) {
    loadWhole(rs, "MachineType", machineType_, 2, [](long v) { return v >= 0 && v <= 2; });
    loadFlag(rs, "Scribes", scribes_);
    loadFlag(rs, "SpaceBalls", spaceBalls_);
    loadFlag(rs, "PocketHoles", pocketHoles_);
    loadWhole(rs, "AskIfValid", askIfValid_, 1, [](long) { return true; });
    rs.clearFilter();
  });
}

void ProcessorSettings::SaveProcessorSettings() {
  withSettings(notices_, path_(), [this](db::Recordset& rs) {
    saveKey(rs, "MachineType", std::to_string(machineType_), false);
    saveKey(rs, "AskIfValid", std::to_string(askIfValid_), true);
    saveKey(rs, "Scribes", flagText(scribes_), false);
    saveKey(rs, "SpaceBalls", flagText(spaceBalls_), false);
    saveKey(rs, "PocketHoles", flagText(pocketHoles_), false);
    rs.clearFilter();
  });
}

// Type 0 allows neither, type 1 allows both and type 2 allows panels only. Nothing in this class
// calls it, so the flags keep their old state until the caller does.
void ProcessorSettings::DeriveMachineFlags() {
  bGradeAllowed_ = machineType_ == 1;
  panelsAllowed_ = machineType_ != 0;
}

bool ProcessorSettings::LoadFileExtension() {
  return withSettings(notices_, path_(), [this](db::Recordset& rs) {
    // Cleared inside the body, so a missing row gives an empty extension while a database that
    // can't be opened leaves the former one.
    fileExtension_.clear();
    if (const auto text = storedText(rs, "FileExtension")) fileExtension_ = *text;
    rs.clearFilter();
  });
}

void ProcessorSettings::SaveFileExtension() {
  withSettings(notices_, path_(), [this](db::Recordset& rs) {
    // Trims only what is written; the member keeps its blanks until the next load.
    saveKey(rs, "FileExtension", vb::Trim(fileExtension_), false);
    rs.clearFilter();
  });
}

bool ProcessorSettings::LoadProcessingSettings() {
  return withSettings(notices_, path_(), [this](db::Recordset& rs) {
    const auto notNegative = [](long v) { return v >= 0; };
    loadWhole(rs, "MappingSkipFirstXLines", mappingSkip_, 0, notNegative);
    rs.clearFilter();
    loadWhole(rs, "ProcessingSkipFirstXLines", processingSkip_, 0, notNegative);
    rs.clearFilter();
    loadFlag(rs, "NoQuantityField", noQuantityField_);
    rs.clearFilter();
    loadWhole(rs, "ConvertLengthType", convertLength_, 0, [](long) { return true; });
    // Each whole number is accepted above and the range applied here, so 7 or -2 ends as 0, no
    // conversion.
    if (convertLength_ < 0 || convertLength_ > 2) convertLength_ = 0;
    rs.clearFilter();
  });
}

// Writes the values without a range check: a skip count of -4 is stored as "-4", and the next load
// turns it into 0.
void ProcessorSettings::SaveProcessingSettings() {
  withSettings(notices_, path_(), [this](db::Recordset& rs) {
    saveKey(rs, "MappingSkipFirstXLines", std::to_string(mappingSkip_), true);
    rs.clearFilter();
    saveKey(rs, "ProcessingSkipFirstXLines", std::to_string(processingSkip_), true);
    rs.clearFilter();
    saveKey(rs, "NoQuantityField", flagText(noQuantityField_), true);
    rs.clearFilter();
    saveKey(rs, "ConvertLengthType", std::to_string(convertLength_), true);
    rs.clearFilter();
  });
}

void ProcessorSettings::LoadDelimiter() {
  // Assigned before the database is opened, so the comma also replaces an earlier delimiter when
  // the opening fails, unlike the other loads, which then keep their values.
  delimiter_ = ",";
  try {
    auto conn = db::Connection::open(path_(), db::Origin::Outside);
    auto rs = db::Recordset::openTable(conn, "tblDelimiters", {}, {{"ID", db::Direction::Asc}});
    for (; !rs.eof(); rs.moveNext()) {
      const db::Value& selected = rs.value("Selected");
      // A Null in Selected counts as not selected and is tested before the conversion to a flag.
      if (selected.isNull() || !selected.toBool()) continue;
      const db::Value& d = rs.value("Delimiter");
      if (d.isNull()) throw vb::Error(94, "Invalid use of Null", db::kErrSource);
      // Taken untrimmed, because a tab or a blank is a valid separator.
      delimiter_ = d.toText();
      break;
    }
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, 5);
  }
}

bool ProcessorSettings::IsOldPLPDef() {
  auto conn = db::Connection::open(path_(), db::Origin::Outside);
  bool switchDims = false, reverseScribes = false;
  for (const auto& c : conn->columns("tblPartsCriteria")) {
    // Both sides are compared in capitals, so a column spelt SWITCH_dims still counts.
    const std::string name = vb::UCase(c.name);
    if (name == "SWITCH_DIMS") switchDims = true;
    if (name == "REVERSE_SCRIBES") reverseScribes = true;
  }
  return !(switchDims && reverseScribes);
}

// Builds pairs of label and pattern joined by bars. " CSV " is trimmed and gives "Parts Files
// (*.CSV)|*.CSV" ahead of the pair for all files; a blank extension leaves only the latter.
std::string PartsFileDialogFilter(const std::string& extension) {
  const std::string t = vb::Trim(extension);
  if (t.empty()) return "All Files (*.*)|*.*";
  return "Parts Files (*." + t + ")|*." + t + "|All Files (*.*)|*.*";
}

}  // namespace tsst::parts_processor

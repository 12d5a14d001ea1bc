/*
 * Edits a parts database in place and works out how its columns are shown. MakeConnection opens
 * the file, and GetRS then decides whether it is accepted and holds its rows; between the two the
 * object is connected but not open. Deleting goes by SQL past the recordset, so the rows are read
 * again afterwards, while adding goes through the recordset itself. LayOutPartsColumns touches
 * none of that state: it takes field names, mapping rows and settings and returns the layout.
 */
#include "parts_processor/editing/open_parts_file.h"

#include <algorithm>
#include <cctype>

#include "config/screen_names.h"
#include "parts_processor/core/processor_settings.h"
#include "parts_processor/editing/plp_part.h"
#include "platform/db/prepared_statement.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {
constexpr const char* kSource = screen::frmPLPViewEditTOPartsFile;

// Only blanks are trimmed, not tabs, and a text of blanks alone gives "". For "  Length " the
// first letter is at 2 and the last at 7, so 7 - 2 + 1 = 6 characters are kept and "LENGTH"
// returned.
std::string upperTrimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::string out = s.substr(b, s.find_last_not_of(' ') - b + 1);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}
}  // namespace

void OpenPartsFile::requireConnection() const {
  if (!conn_)
    throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
}

void OpenPartsFile::MakeConnection(const std::string& path) {
  // The old file is let go before the new one is tried, so a failed open leaves nothing connected.
  Release();
  conn_ = db::Connection::open(path, db::Origin::Outside);
}

void OpenPartsFile::GetRS() {
  // The rows are dropped before any check, so each refusal below leaves isOpen() false while the
  // connection stays.
  parts_ = {};
  requireConnection();
  const auto table = conn_->findTable("tblParts");
  if (!table)
    throw vb::Error(kErrNoPartsTable,
                    "The database engine cannot find the input table or query 'tblParts'. Make "
                    "sure it exists and that its name is spelled correctly.",
                    kSource);
  if (!conn_->hasColumn(*table, "AutoIDNum"))
    throw vb::Error(db::kErrItemNotFound,
                    "Item cannot be found in the collection corresponding to the requested name "
                    "or ordinal.",
                    kSource);
  // The file is taken: from now on it is written, and whatever reads it next (the run screen,
  // another program) finds every change in the file itself.
  conn_->keepRollbackJournal();
  parts_ = db::Recordset::openTable(conn_, *table);
}

void OpenPartsFile::Release() {
  parts_ = {};
  if (conn_) conn_->close();
  conn_.reset();
}

void OpenPartsFile::DeleteParts(const std::vector<int64_t>& keys) {
  requireConnection();
  try {
    // The table's name as this file spells it is looked up first and then used to find the key
    // column.
    const std::string table = conn_->table("tblParts");
    const std::string sql = "DELETE FROM " + db::quoteIdentifier(table) + " WHERE " +
                            db::quoteIdentifier(conn_->column(table, "AutoIDNum")) + " = ?";
    db::Transaction t(*conn_);
    {
      // Prepared once for every key: a selection may hold every row of a long list.
      db::PreparedStatement remove(conn_, sql);
      // A key whose row is already gone matches nothing and does not stop the others.
      for (int64_t key : keys) {
        remove.bindValue(1, db::Value(static_cast<long long>(key)));
        remove.step();
      }
    }
    // The prepared statement ended with the inner block, so it is finished before the commit.
    t.commit();
  } catch (...) {
    GetRS();
    throw;
  }
  GetRS();
}

int64_t OpenPartsFile::AddParts(const cPLPPart& part, const std::string& fileName) {
  if (!parts_.isConnected()) GetRS();
  return AddPartRow(parts_, part, fileName);
}

PartsColumnLayout LayOutPartsColumns(const std::vector<std::string>& fieldNames,
                                     db::Recordset& mapping, const ProcessorSettings& s) {
  PartsColumnLayout layout;
  // Slot 0 exists even for an empty field list, since grid column 0 is the fixed one.
  layout.columns.resize(std::max<size_t>(fieldNames.size(), 1));
  // The mapping row of a field, found as a value (a name can hold any character).
  auto row = [&](const std::string& name) -> bool {
    if (!mapping.isConnected() && mapping.fields().empty()) return false;
    mapping.setFilter({{"MainName", db::Op::Eq, name}});
    return !mapping.eof();
  };
  for (size_t i = 1; i < fieldNames.size(); ++i) {
    // Fields start at column 1, which leaves 0 free to mean that the file has no such field.
    const int c = static_cast<int>(i);
    PartsColumn& col = layout.columns[i];
    col.caption = fieldNames[i];
    const std::string f = upperTrimmed(fieldNames[i]);
    // This test stands outside the chain below, so LENGTH still goes on to take its caption and
    // visibility from its mapping row.
    if (f == "LENGTH") layout.lengthColumn = c;
    if (f == "AUTOIDNUM") {
      col.hidden = true;
    } else if (f == "SPACEBALLS") {
      layout.spaceBallsColumn = c;
      col.hidden = !s.SpaceBallsEnabled();
    } else if (f == "SCRIBES") {
      layout.scribesColumn = c;
      // row() moves the mapping to the field's row, and value() reads from there, so the call must
      // come first. Without a row the field name stays as the caption.
      if (row(f)) col.caption = mapping.value("UserLabel").toText();
      col.hidden = !s.ScribesEnabled();
    } else if (f == "POCKETHOLES") {
      col.hidden = !s.PocketHolesEnabled();
    } else if (f == "B_GRADE") {
      col.hidden = !s.BGradeAllowed();
    } else if (f == "PANEL") {
      col.hidden = !s.PanelsAllowed();
    } else if (row(f)) {
      col.caption = mapping.value("UserLabel").toText();
      const db::Value& manual = mapping.value("ManualField");
      // A Null flag makes the first half false, so the column shows; a flag of 0 makes both halves
      // true and hides it; any true flag shows it.
      col.hidden = !manual.isNull() && !manual.toBool();
    }
  }
  // The last lookup left its filter on the caller's recordset; the condition passes over a mapping
  // that was never opened, as row() does.
  if (mapping.isConnected() || !mapping.fields().empty()) mapping.clearFilter();
  return layout;
}

}  // namespace tsst::parts_processor

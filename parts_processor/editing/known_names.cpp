#include "parts_processor/editing/known_names.h"

#include <algorithm>

#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

// Runs one step under its own trap: an error is shown and ends the step.
template <typename F>
void trapped(OperatorNotices& notices, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    ShowErrorBox(notices, e, 5, db::kErrSource);
  }
}

// The order of the sorted lists: letter case ignored as the database's ORDER BY ... COLLATE
// NOCASE ignores it (ASCII letters folded to lower case), so a name inserted into a list read in
// that order takes the place a new reading would give it ("A_" before "AB").
int compareFolded(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto lower = [](char c) {
      return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    const unsigned char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

KnownNames::KnownNames(std::function<std::string()> plpDefPath, OperatorNotices& notices)
    : path_(std::move(plpDefPath)), notices_(notices) {}

KnownNames::~KnownNames() = default;

bool KnownNames::isConnected() const { return conn_ && conn_->isOpen(); }

void KnownNames::Release() {
  parts_.reset();
  materials_.reset();
  if (conn_) conn_->close();
  conn_.reset();
}

void KnownNames::Connect() {
  trapped(notices_, [&] {
    Release();
    conn_ = db::Connection::open(path_(), db::Origin::Own);
  });
}

std::shared_ptr<db::Connection> KnownNames::requireConnection() const {
  if (!isConnected())
    throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.",
                    db::kErrSource);
  return conn_;
}

void KnownNames::openList(const char* table, const char* column,
                          std::optional<std::vector<std::string>>& list) {
  trapped(notices_, [&] {
    list.reset();
    auto conn = requireConnection();
    // Column and table are checked against the file and quoted; the order ignores letter
    // case, as the combos sort.
    const std::string t = conn->table(table);
    const std::string c = conn->column(t, column);
    auto rs = db::Recordset::query(conn, "SELECT " + db::quoteIdentifier(c) + " FROM " +
                                             db::quoteIdentifier(t) + " ORDER BY " +
                                             db::quoteIdentifier(c) + " COLLATE NOCASE");
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      const db::Value& v = rs.value(0);
      // A row without a name is no known name: it is passed over, not the end of the list.
      if (!v.isNull()) names.push_back(v.toText());
    }
    list = std::move(names);
  });
}

void KnownNames::OpenPartsCriteria() { openList("tblPartsCriteria", "Part", parts_); }
void KnownNames::OpenMaterials() { openList("tblMaterials", "Material", materials_); }

void KnownNames::registerName(const char* table, const char* column, const std::string& name) {
  // The program ended while an error of the registration before stood: nothing more is written.
  if (programEnding()) return;
  trapped(notices_, [&] {
    auto conn = requireConnection();
    // Found as a value in any letter case, through the column's index.
    auto rs = db::Recordset::openTable(conn, table, {{column, db::Op::Eq, name}});
    if (rs.recordCount() > 0) return;
    rs.addNew();
    rs.setValue(column, name);
    rs.update();
  });
}

void KnownNames::CheckForNewPart(const std::string& name) {
  registerName("tblPartsCriteria", "Part", name);
}

void KnownNames::CheckForNewMaterial(const std::string& name) {
  registerName("tblMaterials", "Material", name);
}

int MatchingEntry(const std::vector<std::string>& entries, std::string_view text) {
  const std::string_view wanted = trimmed(text);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (db::equalsNoCase(trimmed(entries[i]), wanted))
      return static_cast<int>(i);
  }
  return -1;
}

size_t SortedPlace(const std::vector<std::string>& entries, std::string_view name) {
  const auto it = std::upper_bound(entries.begin(), entries.end(), name,
                                   [](std::string_view a, const std::string& b) {
                                     return compareFolded(a, b) < 0;
                                   });
  return static_cast<size_t>(it - entries.begin());
}

}  // namespace tsst::parts_processor

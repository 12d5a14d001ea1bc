/*
 * Reads the layout's grid rows into memory, offers their names as list choices, and writes edited
 * rows and choices back. Open fills the connection and the row copy that the list, choice and
 * write methods share. An edited grid goes through RenumberColumns and CheckGrid, which work on
 * the caller's data alone, before Write compares it with that copy. List choices travel as
 * indexes: CurrentChoice turns stored names into positions, and StoreListSettings turns positions
 * back into names, so both must see the same rows.
 */
#include "cutlist/parts_display_settings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "config/settings.h"

namespace tsst::cutlist {

namespace {

// Only spaces are trimmed; tabs stay. Text made of spaces alone gives an empty string, which
// CheckGrid relies on to find a missing label.
std::string trimBlanks(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

int indexNoCase(const std::vector<std::string>& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (db::equalsNoCase(list[i], text)) return static_cast<int>(i);
  // Zero is also returned for an empty list, where it is no valid position; entry() then yields
  // nothing and the setting stays.
  return 0;
}

// The entry at index, or nothing when the index is outside the list.
std::optional<std::string> entry(const std::vector<std::string>& list, int index) {
  // The sign is tested first, since a negative index cast to size_t would become a huge number.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
  return list[static_cast<size_t>(index)];
}

}  // namespace

std::string NormaliseLabel(const std::string& label) { return upper(trimBlanks(label)); }

bool MustBeShown(const std::string& dbName) {
  const std::string n = upper(trimBlanks(dbName));
  return n == "QUANTITY" || n == "LENGTH";
}

void RenumberColumns(std::vector<int>& numbers, int oldNumber, int newNumber) {
  const int n = static_cast<int>(numbers.size());
  if (oldNumber == newNumber || oldNumber < 1 || oldNumber > n || newNumber < 1 || newNumber > n)
    return;
  // The loops use column numbers as positions, so numbers must come in as 1 to n in order. With
  // five rows, 4 to 2 gives 1, 3, 4, 2, 5, and 2 to 4 gives 1, 4, 2, 3, 5.
  if (newNumber < oldNumber)
    for (int p = newNumber; p <= oldNumber - 1; ++p) numbers[static_cast<size_t>(p - 1)] += 1;
  else
    for (int p = oldNumber + 1; p <= newNumber; ++p) numbers[static_cast<size_t>(p - 1)] -= 1;
  numbers[static_cast<size_t>(oldNumber - 1)] = newNumber;
}

GridCheck CheckGrid(std::vector<DisplayRow>& rows) {
  // Labels are changed in the caller's rows even when the check fails; rows after the first
  // missing label are not yet normalised.
  for (DisplayRow& r : rows) {
    r.label = NormaliseLabel(r.label);
    if (r.label.empty()) return GridCheck::MissingLabel;
  }
  std::set<std::string> seen;
  for (const DisplayRow& r : rows)
    if (!seen.insert(r.label).second) return GridCheck::DuplicateLabel;
  return GridCheck::Ok;
}

const char* GridCheckMessage(GridCheck c) {
  switch (c) {
    case GridCheck::MissingLabel:
      return kNeedsLabel;
    case GridCheck::DuplicateLabel:
      return kLabelsUnique;
    case GridCheck::Ok:
      break;
  }
  return "";
}

void PartsDisplaySettings::Open(const std::string& layoutDbPath) {
  Close();
  auto conn = db::Connection::open(layoutDbPath, db::Origin::Own);
  db::Recordset rs = db::Recordset::query(
      conn,
      "SELECT IDNum, DBName, GridCol, ShowInGrid, GridLabel FROM tblLayout WHERE GridCol > 1"
      " ORDER BY GridCol, IDNum");
  // Rows are gathered locally and the members set last, so an error while reading leaves the
  // object closed and empty.
  std::vector<DisplayRow> rows;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    rows.push_back({static_cast<long>(rs.value("IDNum").toLong()), rs.text("DBName"),
                    static_cast<int>(rs.value("GridCol").toLong() - 1),
                    rs.value("ShowInGrid").toBool(), rs.text("GridLabel")});
  conn_ = std::move(conn);
  rows_ = std::move(rows);
}

void PartsDisplaySettings::Close() {
  if (conn_) conn_->close();
  conn_.reset();
  rows_.clear();
}

std::vector<std::string> PartsDisplaySettings::names(bool withNone) const {
  std::vector<std::string> out;
  // With "NONE" in front, row k sits at index k; without it, at k - 1.
  if (withNone) out.push_back("NONE");
  for (const DisplayRow& r : rows_) out.push_back(trimBlanks(r.dbName));
  return out;
}

std::vector<std::string> PartsDisplaySettings::ExtensionChoices(const Settings& settings) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < settings.ProfileDiagramExtensionCount(); ++i)
    out.push_back(settings.ProfileDiagramExtension(i));
  return out;
}

ListChoice PartsDisplaySettings::CurrentChoice(const Settings& s) const {
  ListChoice c;
  c.barLength = indexNoCase(BarLengthChoices(), s.BarLengthDBName());
  c.profile = indexNoCase(ProfileChoices(), s.ProfileDiagramDBName());
  c.extension = indexNoCase(ExtensionChoices(s), s.ProfileDiagramExtensionSelected());
  c.orderBy = indexNoCase(OrderByChoices(), s.CQOrderBy());
  c.orderBy2 = indexNoCase(OrderBy2Choices(), s.CQOrderBy2());
  // Anything other than exactly "asc", including an empty or capitalised value, counts as
  // descending.
  c.orderDesc = s.CQOrderType() != "asc";
  c.order2Desc = s.CQOrderType2() != "asc";
  return c;
}

void PartsDisplaySettings::StoreListSettings(Settings& s, const ListChoice& c) const {
  if (const auto v = entry(BarLengthChoices(), c.barLength)) s.setBarLengthDBName(*v);
  if (const auto v = entry(ProfileChoices(), c.profile)) s.setProfileDiagramDBName(*v);
  if (const auto v = entry(ExtensionChoices(s), c.extension))
    s.setProfileDiagramExtensionSelected(*v);
  if (const auto v = entry(OrderByChoices(), c.orderBy)) s.setCQOrderBy(*v);
  s.setCQOrderType(c.orderDesc ? "desc" : "asc");
  // This must follow the storing of the first order, as it compares against the value just set, or
  // the one kept.
  if (const auto v = entry(OrderBy2Choices(), c.orderBy2))
    s.setCQOrderBy2(*v == s.CQOrderBy() ? std::string("NONE") : *v);
  s.setCQOrderType2(c.order2Desc ? "desc" : "asc");
}

int PartsDisplaySettings::Write(const std::vector<DisplayRow>& rows) {
  if (!conn_) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.",
                              db::kErrSource);
  // Changes go to a copy, so rows_ still matches the database if a statement or the commit throws.
  std::vector<DisplayRow> stored = rows_;
  int written = 0;
  // Every row's new column, visibility and label reach the file together or not at all: a
  // layout saved half-way would give two fields the same grid column.
  db::Transaction t(*conn_);
  for (const DisplayRow& r : rows) {
    auto it = std::find_if(stored.begin(), stored.end(),
                           [&](const DisplayRow& s) { return s.idNum == r.idNum; });
    if (it == stored.end()) continue;
    DisplayRow want = *it;
    want.column = r.column;
    // The name comes from the stored row, so the caller's dbName cannot lift the rule.
    want.show = r.show || MustBeShown(it->dbName);
    want.label = r.label;
    if (want == *it) continue;
    conn_->execute(
        "UPDATE tblLayout SET GridCol = ?, ShowInGrid = ?, GridLabel = ? WHERE IDNum = ?",
        {db::Value(static_cast<long>(want.column + 1)), db::Value(want.show),
         db::Value(want.label), db::Value(want.idNum)});
    *it = want;
    ++written;
  }
  t.commit();
  // Replaced only after the commit, so the next Write compares against what was really saved.
  rows_ = std::move(stored);
  return written;
}

}  // namespace tsst::cutlist

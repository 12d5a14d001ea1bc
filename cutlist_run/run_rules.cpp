/*
 * Answers the run's questions about paths, sort order and part groupings from the arguments alone,
 * keeping no state between calls. The path functions work on the text of a path, except
 * InsideCutlistsFolder, which resolves both paths through the file system before comparing them.
 * PartsSort turns the sort settings into checked keys, and OrderByText writes such keys out as
 * SQL. The grouping functions count groupings from 1, which leaves 0 free to mean that there is
 * none.
 */
#include "cutlist_run/run_rules.h"

#include <algorithm>
#include <cctype>

#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char beyond ASCII can have.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The file a path names, resolved as far as it exists ("..", links, letter case).
std::optional<fs::stdfs::path> resolved(const std::string& path) {
  auto mapped = fs::mapPath(path);
  if (!mapped) return std::nullopt;
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist yet. With ec given, a failure
  // comes back as no path instead of an exception.
  auto canonical = fs::stdfs::weakly_canonical(fs::resolveNoCase(*mapped), ec);
  if (ec) return std::nullopt;
  return canonical;
}

}  // namespace

std::string StartingFolder(const std::string& lastPath, bool forceCutlistsFolder) {
  // 12 is the length of "C:\Cutlists\", its last backslash included. A shorter stored path is
  // compared whole and so does not match.
  if (forceCutlistsFolder && lastPath.substr(0, 12) != kCutlistsFolder) return kCutlistsFolder;
  return lastPath;
}

bool InsideCutlistsFolder(const std::string& path) {
  const auto file = resolved(trim(path));
  const auto folder = resolved("C:\\Cutlists");
  if (!file || !folder) return false;
  const std::string f = lower(file->generic_string());
  // The added "/" keeps a neighbour such as C:\Cutlists2 from matching. The folder itself does not
  // count as inside, since a path must be longer than root.
  const std::string root = lower(folder->generic_string()) + "/";
  return f.size() > root.size() && f.compare(0, root.size(), root) == 0;
}

std::string OpenFileFilter(bool plpAvailable, const std::string& extension) {
  // The extension comes without its dot: "abc" gives the pattern "*.tdb;*.abc".
  if (plpAvailable && !extension.empty())
    return "TalaStop Parts List (*.tdb,." + extension + ")|*.tdb;*." + extension;
  return "TalaStop Parts List (*.tdb)|*.tdb";
}

std::string FolderOfChoice(const std::string& path) { return fs::folderText(path); }

std::string FileNameOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string StripExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsPartsListDatabase(const std::string& path) {
  // The length is tested first because size() - 4 would wrap round for a shorter path.
  return path.size() >= 4 && upper(path.substr(path.size() - 4)) == ".TDB";
}

std::string ConversionTarget(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto sep = path.find_last_of("\\/");
  // A dot counts only after the last separator: "C:\Jobs.old\list" has no extension and becomes
  // "C:\Jobs.old\list.tdb", while "C:\Jobs\list.csv" becomes "C:\Jobs\list.tdb".
  const bool hasExtension = dot != std::string::npos && (sep == std::string::npos || dot > sep);
  return (hasExtension ? path.substr(0, dot) : path) + ".tdb";
}

db::Sort PartsSort(db::Connection& list, const std::string& orderBy, const std::string& orderType,
                   const std::string& orderBy2, const std::string& orderType2) {
  auto key = [&](const std::string& name, const std::string& type) {
    const std::string column = list.column("tblParts", trim(name));  // 3265 for another name
    const auto direction = db::parseDirection(type);
    if (!direction)
      throw vb::Error(3075, "Syntax error in ORDER BY clause (" + type + ").", "Microsoft JET Database Engine");
    return db::SortKey{column, *direction};
  };
  db::Sort sort{key(orderBy, orderType)};
  if (orderBy2 != "NONE") sort.push_back(key(orderBy2, orderType2));
  const std::string id = list.column("tblParts", "AutoIDNum");
  // The tie-breaker is added only when AutoIDNum is not already a key, so a descending sort on it
  // stays a single key.
  if (std::none_of(sort.begin(), sort.end(),
                   [&](const db::SortKey& k) { return db::equalsNoCase(k.column, id); }))
    sort.push_back({id, db::Direction::Asc});
  return sort;
}

std::string OrderByText(const db::Sort& sort) {
  std::string text;
  for (const db::SortKey& k : sort) {
    if (!text.empty()) text += ", ";
    text += db::quoteIdentifier(k.column) + (k.direction == db::Direction::Asc ? " ASC" : " DESC");
  }
  return text;
}

long FindGroupingByFilter(const cutlist::PartGroupings& groupings, const std::string& filter) {
  // The key must match exactly, and the first grouping wins when several share it.
  for (long i = 1; i <= groupings.PartGroupingCount(); ++i)
    if (groupings.GetPartGrouping(i)->FilterSQL() == filter) return i;
  return 0;
}

long OutOfPartsState(const RunState& state, const cutlist::PartGroupings& groupings) {
  if (state.PartCount == 0 || !state.ListIsOpen)
    return 0;
  const long n = state.CurrentGroupingNum;
  // The range is tested before the lookup; a current number outside it, such as 0, is answered as
  // no parts left.
  if (n < 1 || n > groupings.PartGroupingCount()) return 1;
  return groupings.GetPartGrouping(n)->TotalQuantity() >= 1 ? 2 : 1;
}

std::string GroupingCaption(long n, long count) {
  return "Part Grouping " + std::to_string(n) + " of " + std::to_string(count);
}

}  // namespace tsst::cutlist_run

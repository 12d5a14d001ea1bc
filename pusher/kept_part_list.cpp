#include "pusher/kept_part_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// Rows this connection changed, and the versions of the data (another connection's commit) and
// of the schema, in one statement.
constexpr const char* kVersions =
    "SELECT total_changes(), data_version, schema_version "
    "FROM pragma_data_version, pragma_schema_version";

}  // namespace

// ---- The layout ----

bool KeptLayout::watch(const std::string& path) {
  watch_.reset();
  const auto real = fs::mapPath(path);
  if (!real) return false;
  file_ = *real;
  try {
    // The file's identity is taken before the watch opens it: a file put in its place meanwhile
    // shows as another one at the next board.
    FileStamp at;
    if (!identify(at)) return false;
    watch_ = db::Connection::openReadOnly(path, db::Origin::Own);
    stamp_ = at;
    stamp_.dataVersion = watch_->scalar("PRAGMA data_version").toLong();
    return true;
  } catch (const vb::Error&) {
    watch_.reset();
    return false;
  }
}

bool KeptLayout::identify(FileStamp& out) const {
  struct stat st {};
  if (::stat(file_.c_str(), &st) != 0) return false;
  out.device = static_cast<uint64_t>(st.st_dev);
  out.inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool KeptLayout::unchanged() const {
  FileStamp now;
  if (!watch_ || !identify(now)) return false;
  try {
    now.dataVersion = watch_->scalar("PRAGMA data_version").toLong();
  } catch (const vb::Error&) {
    return false;
  }
  return now == stamp_;
}

std::shared_ptr<const cutlist::Layout> KeptLayout::Read(
    const std::string& layoutDbPath, const std::string& secondaryOperationDBName) {
  if (layout_ && layoutDbPath == path_ && secondaryOperationDBName == secondaryOperation_ &&
      unchanged()) {
    return layout_;
  }
  layout_.reset();
  // Watched before the read: a change while it reads is seen at the next board.
  const bool watched = watch(layoutDbPath);
  auto layout = std::make_shared<cutlist::Layout>();
  ++reads_;
  layout->LoadLayoutTable(layoutDbPath);
  layout->ReadLayoutColumns(secondaryOperationDBName);
  if (watched) {
    layout_ = layout;
    path_ = layoutDbPath;
    secondaryOperation_ = secondaryOperationDBName;
  }
  return layout;
}

// ---- The grouping's rows ----

KeptPartList::ListStamp KeptPartList::stamp(db::Connection& list) {
  db::Recordset rs = db::Recordset::query(list.shared_from_this(), kVersions);
  return {rs.stored(0).toLong(), rs.stored(1).toLong(), rs.stored(2).toLong()};
}

bool KeptPartList::keptFor(const db::Connection& list) const {
  return kept_ && list_.lock().get() == &list;
}

void KeptPartList::Forget() {
  kept_ = false;
  list_.reset();
  rows_.reset();
}

// The quantity and length columns checked against tblParts and quoted, every value bound.
std::string KeptPartList::sql(db::Connection& list, bool onePart) const {
  const std::string q = db::quoteIdentifier(list.column("tblParts", query_.quantityColumn));
  const std::string len = db::quoteIdentifier(list.column("tblParts", query_.lengthColumn));
  const std::string select = "SELECT AutoIDNum, " + q + ", " + len + " FROM tblParts WHERE ";
  const std::string where = q + " > ? AND " + query_.selection;
  if (onePart) return select + "AutoIDNum = ? AND (" + where + ")";
  const std::string order =
      query_.bySeqNum ? db::quoteIdentifier(list.column("tblParts", "SEQ_NUM")) : len;
  return select + where + " ORDER BY " + order + " ASC";
}

std::vector<db::Value> KeptPartList::values(const std::optional<long>& onePart) const {
  std::vector<db::Value> all;
  if (onePart) all.emplace_back(*onePart);
  all.emplace_back(long{query_.stack > 1 ? query_.stack - 1 : 0});
  all.insert(all.end(), query_.params.begin(), query_.params.end());
  return all;
}

std::shared_ptr<const WantedParts> KeptPartList::Rows(
    const std::shared_ptr<db::Connection>& list, const Query& query) {
  if (keptFor(*list) && query == query_ && stamp(*list) == stamp_) return rows_;
  Forget();
  query_ = query;
  // Stamped before the read: a change by another program while it reads is seen next time.
  const ListStamp before = stamp(*list);
  ++reads_;
  db::Recordset rs = db::Recordset::query(list, sql(*list, false), values(std::nullopt));
  auto rows = std::make_shared<WantedParts>();
  rows->reserve(static_cast<std::size_t>(rs.recordCount()));
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    WantedPart& part = rows->emplace_back();
    part.id = static_cast<long>(rs.stored(0).toDouble());
    setQuantity(part, rs.stored(1));
    part.length = rs.stored(2).toDouble();
  }
  rows_ = std::move(rows);
  stamp_ = before;
  list_ = list;
  kept_ = true;
  return rows_;
}

void KeptPartList::setQuantity(WantedPart& part, const db::Value& stored) const {
  part.quantity = static_cast<long>(stored.toDouble());
  const long stack = query_.stack;
  part.pieces = stack > 1 ? (part.quantity >= stack ? part.quantity / stack : 0) : part.quantity;
}

void KeptPartList::WriteQuantity(db::Connection& list, long autoIdNum,
                                 const std::function<void()>& write) {
  // Only a list that nothing else changed since the read may follow this one write.
  const bool follows = keptFor(list) && stamp(list) == stamp_;
  try {
    write();
  } catch (...) {
    Forget();
    throw;
  }
  // A count that moves its row (the list ordered by the quantity itself) is read afresh.
  const std::string& order = query_.bySeqNum ? std::string("SEQ_NUM") : query_.lengthColumn;
  if (!follows || db::equalsNoCase(query_.quantityColumn, order)) {
    Forget();
    return;
  }
  try {
    // The write is this connection's own: the data and schema of the file are as they were
    // unless another program changed them meanwhile.
    const ListStamp after = stamp(list);
    if (after.dataVersion != stamp_.dataVersion || after.schemaVersion != stamp_.schemaVersion) {
      Forget();
      return;
    }
    if (!rereadRow(list, autoIdNum)) {
      Forget();
      return;
    }
    stamp_ = after;
  } catch (const vb::Error&) {
    // The next board reads the list afresh and shows what fails then.
    Forget();
  }
}

// The part's row as the query finds it now: its new quantity in the same place, or gone when
// fewer than a stack is left. The order is by length or SEQ_NUM, which a count does not change.
// False for a part found that the rows did not hold: it has no known place among them.
bool KeptPartList::rereadRow(db::Connection& list, long autoIdNum) {
  db::Recordset rs =
      db::Recordset::query(list.shared_from_this(), sql(list, true), values(autoIdNum));
  // Rows handed out to a board being built stay as they were.
  if (rows_.use_count() > 1) rows_ = std::make_shared<WantedParts>(*rows_);
  const auto at = std::find_if(rows_->begin(), rows_->end(),
                               [&](const WantedPart& p) { return p.id == autoIdNum; });
  if (at == rows_->end()) return rs.eof();
  if (rs.eof()) {
    rows_->erase(at);
  } else {
    setQuantity(*at, rs.stored(1));
  }
  return true;
}

}  // namespace tsst

#include "cutlist/parts_list.h"

#include <cmath>
#include <optional>

#include "platform/host/off_loop.h"

namespace tsst::cutlist {

namespace {

constexpr size_t kMaxLabelBytes = 255;  // a text column's width in the station's tables

// A label from an outside file is display text: no control characters, a bounded length.
std::string cleanLabel(const std::string& label) {
  std::string out;
  for (char c : label) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out += c;
  }
  if (out.size() > kMaxLabelBytes) {
    size_t n = kMaxLabelBytes;
    while (n > 0 && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80) --n;  // whole characters
    out.resize(n);
  }
  return vb::Trim(out);
}

// True when the number is the double nearest to a whole number of thousandths (below 10^11):
// rounded to thousandths it reads back as itself, so most lengths of a list are passed by
// without writing and reading their digits.
bool HasThousandthsAtMost(double value) {
  const double thousandths = value * 1000;
  return std::fabs(thousandths) < 1e14 && thousandths == std::nearbyint(thousandths) &&
         thousandths / 1000 == value;
}

}  // namespace

std::shared_ptr<db::Connection> MakeConnection(const std::string& path) {
  return db::Connection::open(path, db::Origin::Outside);
}

bool HasUserLabelsTable(const std::shared_ptr<db::Connection>& list) {
  try {
    db::Recordset::openTable(list, "tblUserLabels", {}, {{"IDNum", db::Direction::Asc}});
    return true;
  } catch (const vb::Error&) {
    return false;
  }
}

bool UpdateUserLabelsDone(const std::shared_ptr<db::Connection>& list,
                          const std::string& layoutDbPath) {
  db::Recordset labels =
      db::Recordset::openTable(list, "tblUserLabels", {}, {{"IDNum", db::Direction::Asc}});
  auto layoutConn = db::Connection::open(layoutDbPath, db::Origin::Own);
  db::Recordset layout = db::Recordset::openTable(
      layoutConn, "tblLayout", {{"GridCol", db::Op::Gt, 1}}, {{"GridCol", db::Direction::Asc}});
  bool changed = false;
  db::Transaction tx(*layoutConn);
  for (labels.moveFirst(); !labels.eof(); labels.moveNext()) {
    std::string label = cleanLabel(labels.text("UserLabel"));
    if (label.empty() || labels.text("DBName").empty()) continue;
    layout.moveFirst();
    if (!layout.find({"DBName", db::Op::Eq, labels.value("DBName")})) continue;
    if (vb::Trim(layout.text("GridLabel")) == label) continue;
    layout.setValue("GridLabel", label);
    layout.update();
    changed = true;
  }
  tx.commit();
  return changed;
}

bool IsMissingSeq_Num(db::Connection& list) {
  try {
    for (const auto& c : list.columns("tblParts")) {
      if (vb::UCase(c.name) == "SEQ_NUM") return false;
    }
  } catch (const vb::Error&) {
  }
  return true;
}

void CreateOrigQtyField(db::Connection& list) {
  for (const auto& c : list.columns("tblParts")) {
    if (vb::UCase(c.name) == "ORIG_QTY") return;
  }
  // Added and filled together: a column added but never filled would never be filled later.
  const std::string qty = list.column("tblParts", "QUANTITY");
  db::Transaction tx(list);
  list.execute("ALTER TABLE tblParts ADD COLUMN ORIG_QTY Long");
  list.execute("UPDATE tblParts SET ORIG_QTY = " + db::quoteIdentifier(qty));
  tx.commit();
}

void TrimLengthsInDatabase(db::Connection& list) {
  db::Transaction tx(list);
  // The number as stored: the column's declared type (BOOLEAN, none) says nothing of it. A
  // part without a length has nothing to round; the open goes on.
  list.updateColumn("tblParts", "Length", [](const db::Value& v) -> std::optional<db::Value> {
    if (v.isNumber() && HasThousandthsAtMost(v.toDouble())) return std::nullopt;
    const double rounded = vb::CDbl(vb::Format(v.toDouble(), "####0.000"));
    if (v.isNumber() && v.toDouble() == rounded) return std::nullopt;
    // A number held as text stays a text, the number's own.
    if (v.kind() == db::Value::Kind::Text) return db::Value(vb::CStr(rounded));
    return db::Value(rounded);
  });
  tx.commit();
}

CleanupResult DatabaseCleanup(db::Connection& list, int cleanup) {
  CleanupResult result;
  const std::string qty = list.column("tblParts", "Quantity");
  const std::string q = db::quoteIdentifier(qty);
  const long rows = static_cast<long>(list.scalar("SELECT count(*) FROM tblParts").toLong());
  const long withQty =
      static_cast<long>(list.scalar("SELECT count(*) FROM tblParts WHERE " + q + " > ?", {0}).toLong());
  const long aboveOne =
      static_cast<long>(list.scalar("SELECT count(*) FROM tblParts WHERE " + q + " > ?", {1}).toLong());
  if (aboveOne > 0) {
    result.notices.push_back(
        {"There are parts in the list that have quantities greater than 1.  This is not allowed.",
         "ERROR"});
  }
  if (rows < cleanup) return result;
  if (withQty > cleanup) {
    result.notices.push_back(
        {"The number of parts that have a quanitity greater than zero exceeds the 'Cleanup' "
         "parameter.\r\nPlease go to SETTINGS > SINGLE CUTLIST MODE, and increase the parameter.",
         "Invalid Parameter."});
    return result;
  }
  db::Transaction tx(list);
  result.deleted = db::Recordset::removeFirst(list.shared_from_this(), "tblParts",
                                              {{qty, db::Op::Eq, 0}},
                                              {{"AutoIDNum", db::Direction::Asc}}, rows - cleanup);
  tx.commit();
  return result;
}

void SetAllRemQty(db::Connection& list, int multiplier) {
  const std::string qty = db::quoteIdentifier(list.column("tblParts", "QUANTITY"));
  const std::string orig = db::quoteIdentifier(list.column("tblParts", "ORIG_QTY"));
  // A part added after the first open has no starting quantity: its quantity now is taken as
  // one, so that a restore does not wipe it out.
  db::Transaction t(list);
  list.execute("UPDATE tblParts SET " + orig + " = " + qty + " WHERE " + orig + " IS NULL");
  list.execute("UPDATE tblParts SET " + qty + " = (" + orig + " * ?)", {multiplier});
  t.commit();
}

void WriteRemainingQuantity(db::Connection& list, const Layout& layout, long autoIdNum,
                            long quantity) {
  const std::string qty = list.column("tblParts", layout.GetQuantityDBName());
  db::Recordset rs = db::Recordset::openTable(list.shared_from_this(), "tblParts",
                                              {{"AutoIDNum", db::Op::Eq, autoIdNum}});
  if (rs.eof()) {
    throw vb::Error(db::kErrRowNotFound,
                    "The part " + std::to_string(autoIdNum) + " is no longer in the list.",
                    db::kErrSource);
  }
  // The number itself, whatever the column is declared as (BOOLEAN would make it -1).
  rs.setStored(qty, static_cast<long long>(quantity));
  rs.update();
}

namespace {

// The open's checks and changes after the labels step, on the connection given. False: refused
// as a list of an older version (the connection is then closed).
bool TakeList(db::Connection& conn, Layout& layout, const CutListSettings& settings,
              OpenedList& opened) {
  if (IsMissingSeq_Num(conn)) {
    conn.close();
    opened.refusal = kOlderVersionMessage;
    return false;
  }
  // Quantities are read and written through the layout's roles: both must be columns of
  // this list before anything is changed in it.
  if (layout.GetQuantityDBName().empty() || layout.GetLengthDBName().empty()) {
    throw vb::Error(db::kErrItemNotFound,
                    "The layout table has no QUANTITY or no LENGTH column.", db::kErrSource);
  }
  conn.column("tblParts", layout.GetQuantityDBName());
  conn.column("tblParts", layout.GetLengthDBName());
  // The open's changes to the list reach the file together or not at all: a list refused by
  // a later step keeps no ORIG_QTY and no rounded lengths.
  db::Transaction changes(conn);
  CreateOrigQtyField(conn);
  if (settings.trimLengthsInCutlist) TrimLengthsInDatabase(conn);
  opened.cleanup = settings.singleCutlistMode ? DatabaseCleanup(conn, settings.cleanup)
                                              : CleanupResult{};
  changes.commit();
  return true;
}

// The list's labels into the layout (the layout reloaded when any changed).
void TakeUserLabels(const std::shared_ptr<db::Connection>& conn, Layout& layout,
                    const CutListSettings& settings, OpenedList& opened) {
  if (HasUserLabelsTable(conn) && UpdateUserLabelsDone(conn, settings.layoutDbPath)) {
    layout.LoadLayoutTable(settings.layoutDbPath);
    layout.ReadLayoutColumns(settings.secondaryOperationDBName);
    opened.layoutReloaded = true;
  }
}

}  // namespace

OpenedList OpenPartsListFile(const std::string& path, Layout& layout,
                             const CutListSettings& settings) {
  OpenedList opened;
  std::shared_ptr<db::Connection> conn;
  // A list in write-ahead-log mode is judged on a copy in memory first: reading the file itself
  // rebuilds its -shm, and the last connection to close folds the -wal into the database, so a
  // list refused there would not be left as it was. The file is opened only to be taken.
  bool labelsTaken = false;
  if (db::Connection::isWriteAheadLog(path)) {
    try {
      conn = db::Connection::openCopy(path, db::Origin::Outside);
    } catch (const vb::Error& e) {
      opened.connectionError = e.report();
      opened.refusal = kOlderVersionMessage;
      return opened;
    }
    TakeUserLabels(conn, layout, settings, opened);
    labelsTaken = true;
    if (!TakeList(*conn, layout, settings, opened)) return opened;
    conn->close();
  }
  try {
    conn = MakeConnection(path);
  } catch (const vb::Error& e) {
    // No connection: the labels step finds no table and the SEQ_NUM check fails.
    opened.connectionError = e.report();
    opened.refusal = kOlderVersionMessage;
    return opened;
  }
  try {
    if (!labelsTaken) TakeUserLabels(conn, layout, settings, opened);
    if (!TakeList(*conn, layout, settings, opened)) return opened;
  } catch (...) {
    conn->close();
    throw;
  }
  // Kept: from now on the closed file is complete on its own.
  conn->keepRollbackJournal();
  opened.connection = conn;
  return opened;
}

std::optional<OpenedList> OpenPartsListFileOffLoop(const std::string& path, Layout& layout,
                                                   const CutListSettings& settings) {
  struct Opened {
    OpenedList list;
    Layout layout;
  };
  std::optional<Opened> done = runOffLoop<Opened>([path, layout, settings] {
    Opened o{{}, layout};
    o.list = OpenPartsListFile(path, o.layout, settings);
    return o;
  });
  if (!done) return std::nullopt;
  if (done->list.layoutReloaded) layout = std::move(done->layout);
  return std::move(done->list);
}

}  // namespace tsst::cutlist

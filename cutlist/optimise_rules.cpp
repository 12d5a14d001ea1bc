#include "cutlist/optimise_rules.h"

#include <algorithm>
#include <unordered_map>

#include "config/settings.h"
#include "config/units.h"

namespace tsst::cutlist {

OptimiseSettings OptimiseSettings::From(const Settings& settings, const Units& units) {
  OptimiseSettings s;
  s.stackedFeature = settings.StackedExtrusionsFeature();
  s.secondaryEnable = settings.SecondaryOperationEnable();
  s.secondaryDBName = settings.SecondaryOperationDBName();
  s.secondaryIncremental = settings.SecondaryOperationPosIncremental();
  s.secondaryOffset = units.UnitsFactor() != 0 ? settings.SecondaryOperationOffsetIn() : 0;
  // The kerf is kept in inches; the list's lengths are in display units.
  const double perInch = units.DriveUnitsPerInch();
  s.kerf = units.UnitsFactor() != 0 ? settings.SawKerf(0) * perInch / units.UnitsFactor()
                                   : settings.SawKerf(0);
  s.optimiser.UnitsPerInch = units.UnitsFactor() != 0 ? settings.UnitsPerInch() : 1.0;
  s.optimiser.FirstFit = settings.FirstFit();
  s.optimiser.MaxIter = settings.MaxIter();
  return s;
}

long StackedCount(bool stackedFeature, long runCount) {
  if (!stackedFeature || runCount <= 0) return 1;
  return runCount;
}

PartsForBar GetParts(const std::shared_ptr<db::Connection>& list, const Layout& layout,
                     const cTypeMaterial& grouping, long n, double kerf) {
  if (!list || !list->isOpen())
    throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.",
                    db::kErrSource);
  if (n < 1) n = 1;
  const std::string table = list->table("tblParts");
  const std::string q = list->column(table, layout.GetQuantityDBName());
  const std::string l = list->column(table, layout.GetLengthDBName());
  const std::string key = list->column(table, "AutoIDNum");
  // Only parts with at least one piece (one stack) left, shortest first; equal lengths in the
  // list's own order.
  const std::string sql = "SELECT * FROM " + db::quoteIdentifier(table) + " WHERE " +
                          db::quoteIdentifier(q) + " > ? AND (" + grouping.SelectionSQL() +
                          ") ORDER BY " + db::quoteIdentifier(l) + " ASC, " +
                          db::quoteIdentifier(key) + " ASC";
  std::vector<db::Value> params{db::Value(static_cast<long long>(n - 1))};
  for (const db::Value& v : grouping.SelectionParams()) params.push_back(v);

  PartsForBar out;
  out.rows = db::Recordset::query(list, sql, params);
  try {
    for (out.rows.moveFirst(); !out.rows.eof(); out.rows.moveNext()) {
      PartLine p;
      // The numbers as stored: a list may declare its QUANTITY or LENGTH BOOLEAN.
      p.key = out.rows.stored(key);
      p.autoId = p.key.toLong();
      p.quantity = out.rows.stored(q).toLong();
      p.length = out.rows.stored(l).toDouble();
      const double cut = p.length + kerf;
      // Units offered: pieces, or whole stacks of n pieces (the pieces left over are not
      // offered). Counted, not looped, so a large quantity costs nothing and cannot wrap.
      const int64_t units = n == 1 ? p.quantity : p.quantity / n;
      if (units > 0) {
        out.subParts.AddLength(units, p.length, cut);
        out.pieces.push_back({p.autoId, p.length, units});
      }
      out.parts.push_back(p);
    }
  } catch (const vb::Error& e) {
    out.readError = e.report("GetParts Error #: ");
  }
  out.rows.moveFirst();
  return out;
}

std::vector<double> SecondaryOperationPositions(const std::string& positions, double partLength,
                                                bool incremental) {
  std::vector<double> out;
  double pos = partLength;
  size_t start = 0;
  while (start <= positions.size()) {
    size_t bar = positions.find('|', start);
    if (bar == std::string::npos) bar = positions.size();
    const std::string element = positions.substr(start, bar - start);
    if (vb::IsNumeric(element)) {
      const double v = vb::CDbl(element);
      pos = incremental ? pos - v : partLength - v;
      out.push_back(pos);
    }
    start = bar + 1;
  }
  return out;
}

int64_t ListRow::autoId() const {
  return cells.empty() ? 0 : static_cast<int64_t>(vb::Val(cells[0]));
}

namespace {

ListRow blankRow(const Layout& layout) {
  ListRow r;
  r.cells.assign(static_cast<size_t>(layout.GetNumGridCols() + 2), std::string());
  return r;
}

void setCell(ListRow& r, long col, const std::string& text) {
  if (col >= 0 && static_cast<size_t>(col) < r.cells.size()) r.cells[static_cast<size_t>(col)] = text;
}

std::string withoutQuotes(std::string s) {
  std::erase(s, '"');
  return s;
}

}  // namespace

ListRow SecondaryRow(const Layout& layout, double position) {
  ListRow r = blankRow(layout);
  r.secondary = true;
  setCell(r, 0, "-1");
  setCell(r, 1, "1");
  setCell(r, layout.GetLengthGridCol(), vb::CStr(position));
  setCell(r, layout.GetQuantityGridCol(), "1");
  if (layout.GetSecondaryOpGridCol() > 1) setCell(r, layout.GetSecondaryOpGridCol(), kSecondaryOpText);
  return r;
}

std::vector<ListRow> BuildOptimisedRows(PartsForBar& parts, const cAllOpt& opt,
                                        const Layout& layout, const OptimiseSettings& settings) {
  db::Recordset& rs = parts.rows;
  const long cols = layout.GetNumGridCols() + 2;
  // Every column the rows need is checked before any row is made: a list that lacks one gives
  // no rows at all.
  const bool secondary = settings.secondaryOperations();
  std::string lengthField, secondaryField;
  if (secondary) {
    lengthField = rs.fieldName("Length");
    secondaryField = rs.fieldName(settings.secondaryDBName);
  }
  const std::string key = rs.fieldName("AutoIDNum");

  // Each part's piece row and secondary-operation rows, made once.
  struct PartRows {
    ListRow piece;
    std::vector<ListRow> operations;
  };
  std::unordered_map<int64_t, PartRows> byId;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const int64_t id = rs.stored(key).toLong();
    if (byId.contains(id)) continue;
    PartRows pr;
    pr.piece = blankRow(layout);
    setCell(pr.piece, 0, vb::CStr(id));
    setCell(pr.piece, 1, "1");
    for (long c = 2; c < cols; ++c) {
      const std::string name = layout.GetDBNameByGridCol(c);
      if (!name.empty() && rs.hasField(name)) setCell(pr.piece, c, rs.text(name));
    }
    setCell(pr.piece, layout.GetQuantityGridCol(), "1");
    // The length the move is made from, as stored (a BOOLEAN column would show True).
    if (rs.hasField(layout.GetLengthDBName()))
      setCell(pr.piece, layout.GetLengthGridCol(), rs.stored(layout.GetLengthDBName()).toText());
    if (secondary) {
      const double partLength = vb::Val(rs.stored(lengthField).toText());
      const std::string positions = withoutQuotes(vb::Trim(rs.text(secondaryField)));
      if (!positions.empty())
        for (double pos : SecondaryOperationPositions(positions, partLength,
                                                      settings.secondaryIncremental))
          pr.operations.push_back(SecondaryRow(layout, pos + settings.secondaryOffset));
    }
    byId.emplace(id, std::move(pr));
  }
  rs.moveFirst();

  std::vector<ListRow> rows;
  for (int64_t i = 1; i <= opt.NumSizes(); ++i) {
    const double length = opt.PartLength(i);
    for (int64_t k = 0; k < opt.OptQuantity(i); ++k) {
      Piece* found = nullptr;
      for (Piece& p : parts.pieces)
        if (p.length == length && p.qtyLeft > 0) {
          found = &p;
          break;
        }
      auto it = found ? byId.find(found->autoId) : byId.end();
      if (it == byId.end())
        throw vb::Error(db::kErrNoCurrentRecord,
                        "No piece of length " + vb::CStr(length) + " is left to place.",
                        db::kErrSource);
      --found->qtyLeft;
      rows.push_back(it->second.piece);
      for (const ListRow& op : it->second.operations) rows.push_back(op);
    }
  }
  return rows;
}

std::string MoveText(double activeOffset, double length) {
  return "REG1=" + vb::Format(activeOffset + length, "0.000");
}

PartCutBook::PartCutBook(std::shared_ptr<db::Connection> list, const Layout& layout,
                         const std::vector<PartLine>& parts)
    : list_(std::move(list)), parts_(parts) {
  const std::string table = list_->table("tblParts");
  quantityColumn_ = list_->column(table, layout.GetQuantityDBName());
  keyColumn_ = list_->column(table, "AutoIDNum");
}

void PartCutBook::Cut(int64_t autoId, long n) {
  auto named = [&](const PartLine& p) { return p.autoId == autoId; };
  auto it = std::find_if(parts_.begin(), parts_.end(), named);
  if (it == parts_.end() || !list_) return;
  // The screen knows a part by its whole number; a key such as 1.4 shows as 1 too, and then
  // which row was cut cannot be told.
  if (std::count_if(parts_.begin(), parts_.end(), named) > 1)
    throw vb::Error(db::kErrNotUpdatable,
                    "More than one part of the list has the number " + std::to_string(autoId) +
                        "; the cut is not written.",
                    db::kErrSource);
  const int64_t quantity = it->quantity - n;
  db::Transaction t(*list_);
  const int changed = list_->execute(
      "UPDATE " + db::quoteIdentifier(list_->table("tblParts")) + " SET " +
          db::quoteIdentifier(quantityColumn_) + " = ? WHERE " +
          db::quoteIdentifier(keyColumn_) + " = ?",
      {db::Value(static_cast<long long>(quantity)), it->key});
  if (changed != 1)
    throw vb::Error(db::kErrRowNotFound, "The part to write is no longer in the list.",
                    db::kErrSource);
  t.commit();
  it->quantity = quantity;
}

int64_t PartCutBook::Quantity(int64_t autoId) const {
  for (const PartLine& p : parts_)
    if (p.autoId == autoId) return p.quantity;
  return 0;
}

bool PartCutBook::PartsLeft() const {
  for (const PartLine& p : parts_)
    if (p.quantity > 0) return true;
  return false;
}

void PartCutBook::Release() {
  parts_.clear();
  list_.reset();
}

}  // namespace tsst::cutlist

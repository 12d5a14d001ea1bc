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
  const std::string sql = "SELECT " + db::quoteIdentifier(key) + ", " + db::quoteIdentifier(q) +
                          ", " + db::quoteIdentifier(l) + " FROM " + db::quoteIdentifier(table) +
                          " WHERE " +
                          db::quoteIdentifier(q) + " > ? AND (" + grouping.SelectionSQL() +
                          ") ORDER BY " + db::quoteIdentifier(l) + " ASC, " +
                          db::quoteIdentifier(key) + " ASC";
  std::vector<db::Value> params{db::Value(static_cast<long long>(n - 1))};
  for (const db::Value& v : grouping.SelectionParams()) params.push_back(v);

  PartsForBar out;
  db::Recordset rows = db::Recordset::query(list, sql, params);
  out.rowCount = static_cast<size_t>(rows.recordCount());
  try {
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
      PartLine p;
      // The numbers as stored: a list may declare its QUANTITY or LENGTH BOOLEAN.
      p.key = rows.stored(0);
      p.autoId = p.key.toLong();
      p.quantity = rows.stored(1).toLong();
      p.length = rows.stored(2).toDouble();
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

namespace {

// Which piece of the parts each chosen piece is: for each size, the first parts of exactly that
// length with pieces left, in query order. Null where none is left.
std::vector<const Piece*> choosePieces(PartsForBar& parts, const cAllOpt& opt) {
  std::vector<const Piece*> chosen;
  for (int64_t i = 1; i <= opt.NumSizes(); ++i) {
    const double length = opt.PartLength(i);
    for (int64_t k = 0; k < opt.OptQuantity(i); ++k) {
      Piece* found = nullptr;
      for (Piece& p : parts.pieces)
        if (p.length == length && p.qtyLeft > 0) {
          found = &p;
          break;
        }
      if (found) --found->qtyLeft;
      chosen.push_back(found);
      if (!found) return chosen;
    }
  }
  return chosen;
}

// The whole rows of the parts with those numbers, read by their keys, in the order GetParts
// read them.
db::Recordset chosenRows(const std::shared_ptr<db::Connection>& list, const Layout& layout,
                         const PartsForBar& parts, const std::vector<const Piece*>& chosen) {
  std::vector<int64_t> ids;
  for (const Piece* p : chosen)
    if (p) ids.push_back(p->autoId);
  std::sort(ids.begin(), ids.end());
  std::vector<db::Value> keys;
  for (const PartLine& p : parts.parts)
    if (std::binary_search(ids.begin(), ids.end(), p.autoId)) keys.push_back(p.key);
  const std::string table = list->table("tblParts");
  const std::string key = db::quoteIdentifier(list->column(table, "AutoIDNum"));
  const std::string length = db::quoteIdentifier(list->column(table, layout.GetLengthDBName()));
  std::string marks;
  for (size_t i = 0; i < keys.size(); ++i) marks += i == 0 ? "?" : ", ?";
  // "IN ()" is no statement: with no key, no row is read but the fields still come.
  return db::Recordset::query(list,
                              "SELECT * FROM " + db::quoteIdentifier(table) + " WHERE " +
                                  (keys.empty() ? std::string("0") : key + " IN (" + marks + ")") +
                                  " ORDER BY " + length + " ASC, " + key + " ASC",
                              keys);
}

}  // namespace

std::vector<ListRow> BuildOptimisedRows(const std::shared_ptr<db::Connection>& list,
                                        PartsForBar& parts, const cAllOpt& opt,
                                        const Layout& layout, const OptimiseSettings& settings) {
  const std::vector<const Piece*> chosen = choosePieces(parts, opt);
  db::Recordset rs = chosenRows(list, layout, parts, chosen);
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

  // Each part's piece row and secondary-operation rows, made once, from its first row in the
  // query's order (two keys such as 1 and 1.4 both show as part 1).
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

  std::vector<ListRow> rows;
  size_t c = 0;
  for (int64_t i = 1; i <= opt.NumSizes(); ++i) {
    for (int64_t k = 0; k < opt.OptQuantity(i); ++k, ++c) {
      const Piece* found = c < chosen.size() ? chosen[c] : nullptr;
      auto it = found ? byId.find(found->autoId) : byId.end();
      if (it == byId.end())
        throw vb::Error(db::kErrNoCurrentRecord,
                        "No piece of length " + vb::CStr(opt.PartLength(i)) + " is left to place.",
                        db::kErrSource);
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

BarOptimisation OptimiseBar(const std::shared_ptr<db::Connection>& list, const Layout& layout,
                            const cTypeMaterial& grouping, long stacked,
                            const OptimiseSettings& settings, double clearSpan) {
  BarOptimisation out;
  try {
    out.parts = GetParts(list, layout, grouping, stacked, settings.kerf);
    out.book = PartCutBook(list, layout, out.parts->parts);
  } catch (const vb::Error& e) {
    // The query itself failed: nothing was read and nothing is listed.
    out.queryError = e.report("GetParts Error #: ");
    out.parts.reset();
    return out;
  }
  PartsForBar& parts = *out.parts;
  if (parts.rowCount == 0) return out;
  cAllOpt opt(settings.optimiser);
  opt.Reset();
  opt.setClearSpan(clearSpan);
  for (int64_t i = 1; i <= parts.subParts.NumLengths(); ++i)
    opt.AddASize(parts.subParts.Quantity(i), parts.subParts.CutLength(i),
                 parts.subParts.PartLength(i), i);
  opt.FindOptimalSolution();
  if (!opt.IsSolution()) return out;
  // The whole list is made before the screen shows anything of it.
  try {
    out.rows = BuildOptimisedRows(list, parts, opt, layout, settings);
  } catch (const vb::Error& e) {
    out.listError = e.report("StartOptimizer Error #: ");
    out.rows.clear();
    return out;
  }
  out.solution = true;
  out.iterations = opt.NumberOfIterations();
  out.residual = opt.OptResidual();
  return out;
}

}  // namespace tsst::cutlist

#include "cutlist/part_groupings.h"

#include <optional>

#include "platform/host/off_loop.h"

#include <charconv>

#include "config/text_helpers.h"
#include "cutlist/counts.h"
#include "cutlist/profile_picture.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist {

namespace {

constexpr const char* kSource = "TSST part groupings";

// Quotes doubled, so a value such as D'ARCY stays one value in the key text.
std::string quotedText(const std::string& value) {
  std::string out = "'";
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// The text of a number in a key: the station's usual form (15 significant digits) when it reads
// back as the same number, else the shortest form that does, so that two different values never
// share a key.
std::string numberText(double d) {
  std::string s = vb::CStr(d);
  try {
    if (vb::CDbl(s) == d) return s;
  } catch (const vb::Error&) {
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

std::string numberKey(const db::Value& v) {
  switch (v.kind()) {
    case db::Value::Kind::Long: return std::to_string(v.longValue());
    case db::Value::Kind::Bool: return v.boolValue() ? "-1" : "0";
    case db::Value::Kind::Double: return numberText(v.doubleValue());
    default: return numberText(vb::CDbl(v.textValue()));  // not a number: error 13
  }
}

bool isNumberType(const std::string& type) { return type == "Long" || type == "Double"; }

}  // namespace

// cTypeMaterial

void cTypeMaterial::SetNumSortItems(long n) {
  if (n < 0) throw vb::Error(9, "Subscript out of range", kSource);
  values_.assign(static_cast<size_t>(n), std::string());
}

void cTypeMaterial::SetSortItemValue(long i, const std::string& value) {
  if (i < 1 || i > NumSortItems()) throw vb::Error(9, "Subscript out of range", kSource);
  values_[static_cast<size_t>(i - 1)] = value;
}

const std::string& cTypeMaterial::SortItemValue(long i) const {
  if (i < 1 || i > NumSortItems()) throw vb::Error(9, "Subscript out of range", kSource);
  return values_[static_cast<size_t>(i - 1)];
}

// PartGroupings

void PartGroupings::ResetPartGroupings() { groupings_ = {}; }

std::shared_ptr<cTypeMaterial> PartGroupings::GetPartGrouping(long i) const {
  if (i < 1 || i > PartGroupingCount()) throw vb::invalidArgumentError(kSource);
  return groupings_[static_cast<size_t>(i - 1)];
}

void PartGroupings::BuildPartGroupings(const std::shared_ptr<db::Connection>& list,
                                       const Layout& layout,
                                       const ProfileDiagramSettings& profile) {
  ResetPartGroupings();

  const std::vector<SortItem>& items = layout.SortItems();
  if (items.empty()) {
    throw vb::Error(db::kErrArguments, "The stock definition has no items.", kSource);
  }
  const bool withProfile = profile.DBName != "NONE";
  // Every name is checked against the list's real columns (error 3265 when missing) and quoted.
  const std::string table = list->table("tblParts");
  auto column = [&](const std::string& name) {
    return db::quoteIdentifier(list->column(table, name));
  };

  // One pass over the list: SQLite numbers the distinct combinations in the order of the stock
  // fields (the rank), the lines come in the table's order, so each grouping's totals add up
  // its lines in the order its own selection returns them.
  struct Key {
    std::string column;  // quoted
    bool number = false;
    std::string expr;  // the value compared: Text Null and '' are one; a number's '' is Null
  };
  std::vector<Key> keys;
  std::string rankOrder;
  std::string keyColumns;
  for (const SortItem& item : items) {
    Key k;
    k.column = column(item.DBName);
    k.number = isNumberType(item.Type);
    k.expr = k.number ? "NULLIF(" + k.column + ", '')" : "COALESCE(" + k.column + ", '')";
    rankOrder += (rankOrder.empty() ? "" : ", ") + k.expr + (k.number ? "" : " COLLATE NOCASE");
    keyColumns += ", " + k.expr;
    keys.push_back(std::move(k));
  }
  const std::string lengthName = layout.GetLengthDBName();
  const std::string quantityName = layout.GetQuantityDBName();
  std::string sql = "SELECT DENSE_RANK() OVER (ORDER BY " + rankOrder + ")" + keyColumns + ", " +
                    column(lengthName) + ", " + column(quantityName) + ", " + column("Seq_Num");
  if (withProfile) sql += ", " + column(profile.DBName);
  sql += " FROM " + db::quoteIdentifier(table) + " ORDER BY rowid";

  std::string head = "Select " + lengthName + ", " + quantityName + ", Seq_Num";
  head += withProfile ? "," + profile.DBName + " from tblParts " : " from tblParts ";

  db::Recordset rs = db::Recordset::query(list, sql);
  const int nKeys = static_cast<int>(keys.size());
  const int lengthAt = 1 + nKeys;
  const int quantityAt = lengthAt + 1;
  const int profileAt = quantityAt + 2;

  std::vector<std::shared_ptr<cTypeMaterial>> found;  // by rank; reaches the collection last
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const size_t rank = static_cast<size_t>(rs.value(0).toLong());
    if (rank < 1) throw vb::Error(db::kErrEngine, "The grouping query failed.", kSource);
    if (found.size() < rank) found.resize(rank);
    std::shared_ptr<cTypeMaterial>& g = found[rank - 1];
    if (!g) {
      // The grouping's first line: its values, texts and picture.
      g = std::make_shared<cTypeMaterial>();
      g->SetNumSortItems(nKeys);
      std::string condition;
      std::string selection;
      for (int i = 0; i < nKeys; ++i) {
        const Key& k = keys[static_cast<size_t>(i)];
        const SortItem& item = items[static_cast<size_t>(i)];
        const db::Value& v = rs.value(1 + i);
        g->SetSortItemValue(i + 1, v.toText());
        if (!k.number) {
          condition += item.DBName + " = " + quotedText(v.toText()) + " AND ";
          selection += k.expr + " = ? COLLATE NOCASE AND ";
          g->selectionParams_.push_back(v);
        } else if (v.isNull()) {
          condition += item.DBName + " IS NULL AND ";
          selection += k.expr + " IS NULL AND ";
        } else {
          condition += item.DBName + " = " + numberKey(v) + " AND ";
          selection += k.expr + " = ? AND ";
          g->selectionParams_.push_back(v);
        }
      }
      condition.resize(condition.size() - 4);  // ends in one blank
      selection.resize(selection.size() - 5);
      g->filterSQL_ = condition;
      g->typeSQL_ = head + "WHERE " + condition;
      g->selectionSQL_ = selection;

      g->profileStatus_ = kProfileNotConfigured;
      if (withProfile) {
        std::string name = vb::Trim(rs.value(profileAt).toText());
        name = CleanFileName(name);
        if (name.empty()) {
          g->profileStatus_ = kProfileNoName;
          g->profileFileName_ = kNoFileName;
        } else {
          g->profileFileName_ = name;
          g->profileFilePath_ = profile.Folder + name + "." + profile.Extension;
          g->profileStatus_ = ProfilePictureFile(profile.Folder, g->profileFilePath_)
                                  ? kProfileFileFound
                                  : kProfileFileMissing;
        }
      }
    }
    // The numbers as stored: a list may declare its QUANTITY or LENGTH BOOLEAN.
    const db::Value& length = rs.stored(lengthAt);
    const db::Value& quantity = rs.stored(quantityAt);
    g->totalLength_ = g->totalLength_ + length.toDouble() * quantity.toDouble();
    // Held at the largest count rather than wrapped: a grouping with more parts than can be
    // counted still has parts left, and one absurd line does not refuse the whole list.
    g->totalQuantity_ = SaturatedSum(g->totalQuantity_, quantity.toLong());
  }

  std::vector<std::shared_ptr<cTypeMaterial>> kept;
  kept.reserve(found.size());
  for (auto& g : found) {
    if (g) kept.push_back(std::move(g));
  }
  groupings_ = std::move(kept);
}

bool PartGroupings::BuildPartGroupingsOffLoop(const std::shared_ptr<db::Connection>& list,
                                              const Layout& layout,
                                              const ProfileDiagramSettings& profile) {
  std::optional<PartGroupings> built;
  try {
    built = runOffLoop<PartGroupings>([list, layout, profile] {
      PartGroupings g;
      g.BuildPartGroupings(list, layout, profile);
      return g;
    });
  } catch (...) {
    ResetPartGroupings();
    throw;
  }
  if (!built) return false;
  *this = std::move(*built);
  return true;
}

}  // namespace tsst::cutlist

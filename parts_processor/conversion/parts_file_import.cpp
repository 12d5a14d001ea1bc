#include "parts_processor/conversion/parts_file_import.h"

#include <optional>

#include "config/api/operator_notices.h"
#include "parts_processor/conversion/parts_file_lines.h"
#include "parts_processor/conversion/scribe_lists.h"
#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

constexpr const char* kTemplate = "tblPartsFileProcessTemplate";

std::string quotedName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::vector<std::string> splitAt(const std::string& line, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (delimiter.empty()) return {line};
  size_t start = 0;
  while (true) {
    const size_t at = line.find(delimiter, start);
    if (at == std::string::npos) {
      pieces.push_back(line.substr(start));
      return pieces;
    }
    pieces.push_back(line.substr(start, at - start));
    start = at + delimiter.size();
  }
}

std::string withoutQuotes(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

// True when a number read from text cannot change by rounding to six places: at most 15
// digits, at most 6 of them after the point. Such a decimal comes back unchanged from the
// double nearest to it, so the rounding through decimal digits can be spared.
bool roundsToItself(const std::string& text) {
  int digits = 0, after = 0;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
      if (point) ++after;
    } else if (c == '.') {
      point = true;
    } else if (c != ' ' && c != '+' && c != '-') {
      return false;
    }
  }
  return digits <= 15 && after <= 6;
}

bool isWholeNumber(db::FieldType column) {
  return column == db::FieldType::Long || column == db::FieldType::Integer;
}

// The whole number a value stands for in a whole-number column: the number rounded to the
// nearest whole number, an exact half to the even one. nullopt when the value is no number;
// Error 6 when the whole number does not fit the column (32 bits, a 16-bit column 16).
std::optional<int64_t> wholeNumberFor(db::FieldType column, const std::string& value) {
  const auto v = EntryNumber(value);
  if (!v) return std::nullopt;
  if (column == db::FieldType::Integer) return vb::CInt(*v);
  return vb::CLng(*v);
}

}  // namespace

PartsFileImport::PartsFileImport(std::shared_ptr<db::Connection> plpDef, ImportLog log,
                                 OperatorNotices& notices)
    : db_(std::move(plpDef)), log_(std::move(log)), notices_(notices) {}

void PartsFileImport::LoadMapping() {
  mapping_.clear();
  auto rs = db::Recordset::query(
      db_, "SELECT PF_Col, MainName, DataType, UserLabel FROM tblPartsFileMapping ORDER BY IDNum");
  generateLineNumbers_ = true;
  quantityNotMapped_ = true;
  for (; !rs.eof(); rs.moveNext()) {
    MappedField f{rs.value("PF_Col").toLong(), rs.value("MainName").toText(),
                  rs.value("DataType").toText(), rs.value("UserLabel").toText()};
    const std::string name = vb::UCase(f.mainName);
    if (f.pfCol > 0 && name == "SEQ_NUM") generateLineNumbers_ = false;
    if (f.pfCol > 0 && name == "QUANTITY") quantityNotMapped_ = false;
    mapping_.push_back(std::move(f));
  }
}

void PartsFileImport::DeleteAllPartsFromTemplateFile() {
  db_->execute("DELETE FROM tblPartsFileProcessTemplate");
}

void PartsFileImport::UpdateLastFileOpenedName(const std::string& fileTitle) {
  const size_t dot = fileTitle.rfind('.');
  lastFileOpenedName_ = dot == std::string::npos ? fileTitle : fileTitle.substr(0, dot);
}

void PartsFileImport::loadKnownNames() {
  parts_.clear();
  materials_.clear();
  for (auto rs = db::Recordset::query(db_, "SELECT Part FROM tblPartsCriteria"); !rs.eof();
       rs.moveNext())
    parts_.insert(vb::UCase(rs.value(0).toText()));
  for (auto rs = db::Recordset::query(db_, "SELECT Material FROM tblMaterials"); !rs.eof();
       rs.moveNext())
    materials_.insert(vb::UCase(rs.value(0).toText()));
}

void PartsFileImport::CheckForNewPart(const std::string& partName, long askIfValid) {
  if (parts_.count(vb::UCase(partName))) return;
  bool valid = true;
  if (askIfValid == 1) {
    // The rows stored so far stay stored while the operator answers.
    const bool open = db_->inTransaction();
    if (open) db_->commit();
    valid = notices_.AskYesNo(
        "The Part name: '" + partName +
            "' is a new Part Name. Would you like this Part output to the Tala Stop?",
        "New Part Name");
    if (open) db_->beginTransaction();
  }
  db_->execute("INSERT INTO tblPartsCriteria (Part, Valid_Part) VALUES (?, ?)",
               {partName, db::Value(valid)});
  parts_.insert(vb::UCase(partName));
}

void PartsFileImport::CheckForNewMaterial(const std::string& material) {
  if (materials_.count(vb::UCase(material))) return;
  db_->execute("INSERT INTO tblMaterials (Material) VALUES (?)", {material});
  materials_.insert(vb::UCase(material));
}

bool PartsFileImport::OpenCommaDelimitedPartsFile(const std::string& path,
                                                  const std::string& fileTitle,
                                                  const std::string& delimiter, long skip,
                                                  int lengthOption, long askIfValid) {
  bool result = false;
  try {
    const auto text = ReadPartsFileText(path);
    const std::vector<std::string> lines =
        text ? RetainedPartsLines(*text) : std::vector<std::string>{};
    if (static_cast<long>(lines.size()) <= skip) {
      notices_.Tell("NO DATA FOUND IN THE FILE:\r\n" + fs::stationPath(path));
      return false;
    }
    const std::string fileName = PartsFileName(fileTitle);
    const LengthConversion conversion = LengthConversionFor(lengthOption);
    if (log_.clearLog) log_.clearLog();
    loadKnownNames();

    // The insert's columns: the file name, each mapped field (a mapped FILENAME replaces the
    // title's name), then the line number and quantity when the file has none. Column names
    // come from the table's own schema and are quoted.
    std::vector<const MappedField*> mapped;
    std::vector<std::string> upperNames;  // each mapped field's name, upper-cased once
    for (const auto& f : mapping_)
      if (f.pfCol > 0) {
        mapped.push_back(&f);
        upperNames.push_back(vb::UCase(f.mainName));
      }
    std::vector<std::string> columns{db_->column(kTemplate, "FileName")};
    std::vector<size_t> slotOf;
    std::vector<db::FieldType> typeOf;  // each mapped field's column type
    const std::vector<db::ColumnInfo> schema = db_->columns(kTemplate);
    for (const auto* f : mapped) {
      const std::string c = db_->column(kTemplate, f->mainName);
      typeOf.push_back(db::FieldType::Text);
      for (const auto& info : schema)
        if (info.name == c) typeOf.back() = info.type;
      size_t slot = columns.size();
      for (size_t i = 0; i < columns.size(); ++i)
        if (vb::UCase(columns[i]) == vb::UCase(c)) slot = i;
      if (slot == columns.size()) columns.push_back(c);
      slotOf.push_back(slot);
    }
    size_t seqSlot = 0, quantitySlot = 0;
    if (generateLineNumbers_) {
      seqSlot = columns.size();
      columns.push_back(db_->column(kTemplate, "SEQ_NUM"));
    }
    if (quantityNotMapped_) {
      quantitySlot = columns.size();
      columns.push_back(db_->column(kTemplate, "Quantity"));
    }
    std::string sql = "INSERT INTO " + quotedName(kTemplate) + " (";
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
      sql += (i ? ", " : "") + quotedName(columns[i]);
      marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";

    bool someRejected = false;
    long lineCounter = 0;
    db::PreparedStatement insert(db_, sql);
    db_->beginTransaction();
    try {
      for (size_t n = static_cast<size_t>(skip); n < lines.size(); ++n) {
        std::vector<std::string> pieces = splitAt(lines[n], delimiter);
        const long count = static_cast<long>(pieces.size());
        bool valid = true;
        for (size_t i = 0; i < mapped.size(); ++i) {
          const MappedField* f = mapped[i];
          std::string value;
          if (f->pfCol <= count) {
            std::string& piece = pieces[static_cast<size_t>(f->pfCol - 1)];
            value = vb::Trim(withoutQuotes(piece));
            if (upperNames[i] == "MATERIAL" && value.empty()) value = "NONE";
            piece = value;
          }
          std::string message;
          bool ok = false;
          try {
            ok = CheckForValidData(f->pfCol, count, f->mainName, value, f->dataType, message,
                                   f->userLabel);
            if (ok && isWholeNumber(typeOf[i])) (void)wholeNumberFor(typeOf[i], value);
          } catch (const std::exception& e) {
            // The one failure a check can meet: a whole number beyond the range of a LONG or
            // of its column. Shown, and the value counts as invalid.
            ShowErrorBox(notices_, e, 5);
            ok = false;
            message = "The data in column  " + std::to_string(f->pfCol) + " for " +
                      f->userLabel + " is too large for a whole number. ";
          }
          if (!ok) {
            if (valid && log_.addInfo) {
              log_.addInfo("\r\n\r\nThe following errors were found in row " +
                           std::to_string(n + 1) +
                           " of the parts file, the data in this row was ignored.\r\n\r\n");
              log_.addInfo("The row contains: " + lines[n] + "\r\n\r\n");
            }
            valid = false;
            if (log_.addInfo) log_.addInfo(message);
          }
        }
        if (!valid) {
          someRejected = true;
          continue;
        }
        std::vector<db::Value> values(columns.size());
        values[0] = fileName;
        for (size_t i = 0; i < mapped.size(); ++i) {
          const MappedField& f = *mapped[i];
          const std::string& value = pieces[static_cast<size_t>(f.pfCol - 1)];
          const std::string& name = upperNames[i];
          if (name == "WIDTH" || name == "LENGTH" || name == "THICKNESS") {
            // A DataType other than DOUBLE lets a text through: the import cannot go on.
            const auto number = EntryNumber(value);
            if (!number) throw vb::typeMismatchError();
            const double v = *number;
            values[slotOf[i]] = conversion.factor != 1
                                    ? vb::Round(v * conversion.factor, conversion.decimals)
                                    : roundsToItself(value) ? v : vb::Round(v, 6);
          } else if (isWholeNumber(typeOf[i])) {
            // As the column holds it: 2.5 is 2, 1e1 is 10. A text that is no number (its
            // DataType is not LONG) cannot be stored: the import cannot go on.
            const auto whole = wholeNumberFor(typeOf[i], value);
            if (!whole) throw vb::typeMismatchError();
            values[slotOf[i]] = static_cast<long long>(*whole);
          } else if (name == "SCRIBES") {
            values[slotOf[i]] = conversion.factor != 1
                                    ? ConvertScribeUnits(value, conversion.factor,
                                                         conversion.decimals)
                                    : value;
          } else {
            values[slotOf[i]] = vb::Trim(value);
          }
          if (name == "PART") CheckForNewPart(value, askIfValid);
          if (name == "MATERIAL") CheckForNewMaterial(value);
        }
        if (generateLineNumbers_) values[seqSlot] = ++lineCounter;
        if (quantityNotMapped_) values[quantitySlot] = 1L;
        insert.run(values);
      }
    } catch (...) {
      // What was stored before the failure stays stored.
      db_->commit();
      throw;
    }
    db_->commit();
    if (someRejected) {
      if (log_.display) log_.display();
    } else {
      result = true;
    }
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, 5);
  }
  return result;
}

}  // namespace tsst::parts_processor

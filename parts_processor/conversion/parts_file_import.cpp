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

// The line's cells between the delimiters (the whole line when there is none).
void splitInto(std::string_view line, const std::string& delimiter,
               std::vector<std::string_view>& pieces) {
  pieces.clear();
  if (delimiter.empty()) {
    pieces.push_back(line);
    return;
  }
  size_t start = 0;
  while (true) {
    const size_t at = line.find(delimiter, start);
    if (at == std::string_view::npos) {
      pieces.push_back(line.substr(start));
      return;
    }
    pieces.push_back(line.substr(start, at - start));
    start = at + delimiter.size();
  }
}

// A cell as its value is read: its double quotes deleted, then blanks trimmed. Written into
// out (its room kept from line to line); in must not be out's own text.
void cleanInto(std::string_view in, std::string& out) {
  size_t b = 0, e = in.size();
  auto blankOrQuote = [](char c) { return c == ' ' || c == '"'; };
  while (b < e && blankOrQuote(in[b])) ++b;
  while (e > b && blankOrQuote(in[e - 1])) --e;
  out.clear();
  for (size_t i = b; i < e; ++i)
    if (in[i] != '"') out += in[i];
  // Both ends are neither blank nor quote, so what is kept needs no trimming again, and a
  // second cleaning would keep it as it is.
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

std::string_view trimmedBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool isWholeNumber(db::FieldType column) {
  return column == db::FieldType::Long || column == db::FieldType::Integer;
}

// The whole number a value stands for in a whole-number column: the number rounded to the
// nearest whole number, an exact half to the even one. nullopt when the value is no number;
// Error 6 when the whole number does not fit the column (32 bits, a 16-bit column 16).
std::optional<int64_t> wholeNumberFor(db::FieldType column, const std::optional<double>& v) {
  if (!v) return std::nullopt;
  if (column == db::FieldType::Integer) return vb::CInt(*v);
  return vb::CLng(*v);
}

// What a mapped field's value becomes in the insert, told once from its name and column.
enum class Stored { Length, WholeNumber, Scribes, Text };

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

void PartsFileImport::addPart(const std::string& partName, bool valid) {
  db_->execute("INSERT INTO tblPartsCriteria (Part, Valid_Part) VALUES (?, ?)",
               {partName, db::Value(valid)});
  parts_.insert(vb::UCase(partName));
}

bool PartsFileImport::AskNewPart(const std::string& partName) {
  return notices_.AskYesNo(
      "The Part name: '" + partName +
          "' is a new Part Name. Would you like this Part output to the Tala Stop?",
      "New Part Name");
}

void PartsFileImport::CheckForNewPart(const std::string& partName, long askIfValid) {
  if (parts_.count(vb::UCase(partName))) return;
  bool valid = true;
  if (askIfValid == 1) {
    // The rows stored so far stay stored while the operator answers.
    const bool open = db_->inTransaction();
    if (open) db_->commit();
    valid = AskNewPart(partName);
    if (open) db_->beginTransaction();
  }
  addPart(partName, valid);
}

void PartsFileImport::CheckForNewMaterial(const std::string& material) {
  if (materials_.count(vb::UCase(material))) return;
  db_->execute("INSERT INTO tblMaterials (Material) VALUES (?)", {material});
  materials_.insert(vb::UCase(material));
}

// One import under way: what it was asked to import, the list's lines, the prepared insert and
// where the lines stand between stretches.
struct PartsFileImport::Run {
  std::string path, fileTitle, delimiter;
  long skip = 0;
  int lengthOption = 0;
  long askIfValid = 0;

  bool started = false, finished = false, result = false;
  // The lines kept, one after another in one text: a long list needs no string per line.
  std::string kept;
  std::vector<std::pair<size_t, size_t>> lines;  // each line's start in kept and its length
  std::string fileName;
  LengthConversion conversion{1, 6};
  std::vector<const MappedField*> mapped;
  std::vector<std::string> upperNames;  // each mapped field's name, upper-cased once
  std::vector<MappedValueCheck> checks;  // each mapped field's check, prepared once
  std::vector<Stored> storedAs;          // what each mapped field's value becomes
  std::vector<char> isPart, isMaterial;  // the fields whose names are checked as they are met
  std::vector<db::FieldType> typeOf;     // each mapped field's column type
  std::vector<int> paramOf;              // each mapped field's insert parameter (from 1)
  int seqParam = 0, quantityParam = 0;   // 0: the file gives them
  bool fileNameMapped = false;           // a mapped field fills the file name's column
  std::unique_ptr<db::PreparedStatement> insert;
  bool someRejected = false;
  long lineCounter = 0;

  // Where the lines stand: the next line, and within a line paused on a question, the field
  // whose value was bound last.
  size_t line = 0;
  std::optional<size_t> pausedAt;
  std::string pausedPart;
  // The line's cells as split, and each one cleaned once a mapped field read it.
  std::vector<std::string_view> pieces;
  std::vector<std::string> cells;
  std::vector<char> cleaned;
  // Each mapped field's value of the line as its check read it: a number, and in a
  // whole-number column the whole number it stands for, so that neither is read twice.
  std::vector<std::optional<double>> numbers;
  std::vector<std::optional<int64_t>> wholes;
  std::vector<char> wholeRead;
};

void PartsFileImport::BeginImport(const std::string& path, const std::string& fileTitle,
                                  const std::string& delimiter, long skip, int lengthOption,
                                  long askIfValid) {
  run_ = std::make_shared<Run>();
  run_->path = path;
  run_->fileTitle = fileTitle;
  run_->delimiter = delimiter;
  run_->skip = skip;
  run_->lengthOption = lengthOption;
  run_->askIfValid = askIfValid;
}

bool PartsFileImport::ImportResult() const { return run_ && run_->finished && run_->result; }

bool PartsFileImport::OpenCommaDelimitedPartsFile(const std::string& path,
                                                  const std::string& fileTitle,
                                                  const std::string& delimiter, long skip,
                                                  int lengthOption, long askIfValid) {
  BeginImport(path, fileTitle, delimiter, skip, lengthOption, askIfValid);
  std::optional<bool> answer;
  while (const auto name = ContinueImport(notices_, log_, answer)) answer = AskNewPart(*name);
  return ImportResult();
}

std::optional<std::string> PartsFileImport::ContinueImport(OperatorNotices& told,
                                                           const ImportLog& log,
                                                           std::optional<bool> answer) {
  if (!run_ || run_->finished) return std::nullopt;
  Run& r = *run_;
  try {
    if (!r.started) {
      r.started = true;
      if (!startRun(told, log)) {
        r.finished = true;
        return std::nullopt;
      }
    }
    if (auto question = importLines(told, log, answer)) return question;
  } catch (const std::exception& e) {
    ShowErrorBox(told, e, 5);
    r.result = false;
  }
  r.finished = true;
  r.insert.reset();
  return std::nullopt;
}

bool PartsFileImport::startRun(OperatorNotices& told, const ImportLog& log) {
  Run& r = *run_;
  {
    const auto text = ReadPartsFileText(r.path);
    if (text) {
      r.kept.reserve(text->size());
      ForEachRetainedPartsLine(*text, [&](std::string_view line) {
        r.lines.emplace_back(r.kept.size(), line.size());
        r.kept += line;
      });
    }
  }
  if (static_cast<long>(r.lines.size()) <= r.skip) {
    told.Tell("NO DATA FOUND IN THE FILE:\r\n" + fs::stationPath(r.path));
    return false;
  }
  r.fileName = PartsFileName(r.fileTitle);
  r.conversion = LengthConversionFor(r.lengthOption);
  if (log.clearLog) log.clearLog();
  loadKnownNames();

  // The insert's columns: the file name, each mapped field (a mapped FILENAME replaces the
  // title's name), then the line number and quantity when the file has none. Column names
  // come from the table's own schema and are quoted.
  for (const auto& f : mapping_)
    if (f.pfCol > 0) {
      r.mapped.push_back(&f);
      r.upperNames.push_back(vb::UCase(f.mainName));
      r.checks.push_back({f.pfCol, r.upperNames.back(), vb::UCase(f.dataType), f.userLabel});
      r.isPart.push_back(r.upperNames.back() == "PART");
      r.isMaterial.push_back(r.upperNames.back() == "MATERIAL");
    }
  std::vector<std::string> columns{db_->column(kTemplate, "FileName")};
  const std::vector<db::ColumnInfo> schema = db_->columns(kTemplate);
  for (const auto* f : r.mapped) {
    const std::string c = db_->column(kTemplate, f->mainName);
    r.typeOf.push_back(db::FieldType::Text);
    for (const auto& info : schema)
      if (info.name == c) r.typeOf.back() = info.type;
    size_t slot = columns.size();
    for (size_t i = 0; i < columns.size(); ++i)
      if (vb::UCase(columns[i]) == vb::UCase(c)) slot = i;
    if (slot == columns.size()) columns.push_back(c);
    r.paramOf.push_back(static_cast<int>(slot) + 1);
    if (slot == 0) r.fileNameMapped = true;
    const std::string& name = r.upperNames[r.paramOf.size() - 1];
    r.storedAs.push_back(name == "WIDTH" || name == "LENGTH" || name == "THICKNESS"
                             ? Stored::Length
                         : isWholeNumber(r.typeOf.back()) ? Stored::WholeNumber
                         : name == "SCRIBES"              ? Stored::Scribes
                                                          : Stored::Text);
  }
  if (generateLineNumbers_) {
    columns.push_back(db_->column(kTemplate, "SEQ_NUM"));
    r.seqParam = static_cast<int>(columns.size());
  }
  if (quantityNotMapped_) {
    columns.push_back(db_->column(kTemplate, "Quantity"));
    r.quantityParam = static_cast<int>(columns.size());
  }
  std::string sql = "INSERT INTO " + quotedName(kTemplate) + " (";
  std::string marks;
  for (size_t i = 0; i < columns.size(); ++i) {
    sql += (i ? ", " : "") + quotedName(columns[i]);
    marks += i ? ", ?" : "?";
  }
  sql += ") VALUES (" + marks + ")";
  r.insert = std::make_unique<db::PreparedStatement>(db_, sql);
  // The file name is the same for every line; bound once unless a mapped field fills it.
  if (!r.fileNameMapped) r.insert->bindText(1, r.fileName);
  r.numbers.resize(r.mapped.size());
  r.wholes.resize(r.mapped.size());
  r.wholeRead.resize(r.mapped.size());
  r.line = static_cast<size_t>(r.skip);
  return true;
}

std::optional<std::string> PartsFileImport::importLines(OperatorNotices& told, const ImportLog& log,
                                                        std::optional<bool> answer) {
  Run& r = *run_;
  db::PreparedStatement& insert = *r.insert;
  db_->beginTransaction();
  try {
    for (; r.line < r.lines.size(); ++r.line) {
      const std::string_view line(r.kept.data() + r.lines[r.line].first, r.lines[r.line].second);
      size_t from = 0;
      if (r.pausedAt) {
        // The line paused on its new part name: the operator's answer stored, the line goes on
        // after that field.
        addPart(r.pausedPart, answer.value_or(true));
        from = *r.pausedAt + 1;
        r.pausedAt.reset();
      } else {
        splitInto(line, r.delimiter, r.pieces);
        const long count = static_cast<long>(r.pieces.size());
        r.cells.resize(r.pieces.size());
        r.cleaned.assign(r.pieces.size(), 0);
        bool valid = true;
        std::string message;
        for (size_t i = 0; i < r.mapped.size(); ++i) {
          const MappedField* f = r.mapped[i];
          std::string empty;
          std::string* value = &empty;
          if (f->pfCol <= count) {
            const size_t k = static_cast<size_t>(f->pfCol - 1);
            std::string& cell = r.cells[k];
            if (!r.cleaned[k]) cleanInto(r.pieces[k], cell);
            r.cleaned[k] = 1;
            if (r.isMaterial[i] && cell.empty()) cell = "NONE";
            value = &cell;
          }
          message.clear();
          bool ok = false;
          r.wholeRead[i] = 0;
          try {
            ok = CheckMappedValue(r.checks[i], count, *value, message, r.numbers[i]);
            if (ok && isWholeNumber(r.typeOf[i])) {
              if (!r.numbers[i]) r.numbers[i] = EntryNumber(*value);
              r.wholes[i] = wholeNumberFor(r.typeOf[i], r.numbers[i]);
              r.wholeRead[i] = 1;
            }
          } catch (const std::exception& e) {
            // The one failure a check can meet: a whole number beyond the range of a LONG or
            // of its column. Shown, and the value counts as invalid.
            ShowErrorBox(told, e, 5);
            ok = false;
            message = "The data in column  " + std::to_string(f->pfCol) + " for " +
                      f->userLabel + " is too large for a whole number. ";
          }
          if (!ok) {
            if (valid && log.addInfo) {
              log.addInfo("\r\n\r\nThe following errors were found in row " +
                          std::to_string(r.line + 1) +
                          " of the parts file, the data in this row was ignored.\r\n\r\n");
              log.addInfo("The row contains: " + std::string(line) + "\r\n\r\n");
            }
            valid = false;
            if (log.addInfo) log.addInfo(message);
          }
        }
        if (!valid) {
          r.someRejected = true;
          continue;
        }
        if (r.fileNameMapped) insert.bindText(1, r.fileName);
      }
      for (size_t i = from; i < r.mapped.size(); ++i) {
        const MappedField& f = *r.mapped[i];
        const std::string& value = r.cells[static_cast<size_t>(f.pfCol - 1)];
        const int param = r.paramOf[i];
        switch (r.storedAs[i]) {
          case Stored::Length: {
            // A DataType other than DOUBLE lets a text through: the import cannot go on.
            const auto number = r.numbers[i] ? r.numbers[i] : EntryNumber(value);
            if (!number) throw vb::typeMismatchError();
            const double v = *number;
            const LengthConversion& c = r.conversion;
            insert.bindValue(param, db::Value(c.factor != 1 ? vb::Round(v * c.factor, c.decimals)
                                              : roundsToItself(value) ? v
                                                                      : vb::Round(v, 6)));
            break;
          }
          case Stored::WholeNumber: {
            // As the column holds it: 2.5 is 2, 1e1 is 10. A text that is no number (its
            // DataType is not LONG) cannot be stored: the import cannot go on.
            const auto whole =
                r.wholeRead[i] ? r.wholes[i] : wholeNumberFor(r.typeOf[i], EntryNumber(value));
            if (!whole) throw vb::typeMismatchError();
            insert.bindValue(param, db::Value(static_cast<long long>(*whole)));
            break;
          }
          case Stored::Scribes:
            if (r.conversion.factor != 1)
              insert.bindText(param, ConvertScribeUnits(value, r.conversion.factor,
                                                        r.conversion.decimals));
            else
              insert.bindText(param, value);
            break;
          case Stored::Text:
            insert.bindText(param, trimmedBlanks(value));
            break;
        }
        if (r.isPart[i] && !parts_.count(vb::UCase(value))) {
          if (r.askIfValid == 1) {
            // The rows stored so far stay stored while the operator answers.
            r.pausedAt = i;
            r.pausedPart = value;
            db_->commit();
            return value;
          }
          addPart(value, true);
        }
        if (r.isMaterial[i]) CheckForNewMaterial(value);
      }
      if (r.seqParam) insert.bindValue(r.seqParam, db::Value(static_cast<long long>(++r.lineCounter)));
      if (r.quantityParam) insert.bindValue(r.quantityParam, db::Value(1L));
      insert.step();
    }
  } catch (...) {
    // What was stored before the failure stays stored.
    db_->commit();
    throw;
  }
  db_->commit();
  if (r.someRejected) {
    if (log.display) log.display();
    r.result = false;
  } else {
    r.result = true;
  }
  return std::nullopt;
}

}  // namespace tsst::parts_processor

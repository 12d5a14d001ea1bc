#include "parts_processor/conversion/to_parts_file_writer.h"

#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/parts_processor.h"
#include "platform/db/prepared_statement.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

constexpr const char* kSource = screen::frmPLPProcessPartsFile;
constexpr const char* kWorkingTable = "tblPartsFileProcessTemplate";

vb::Error closedError() {
  return vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", kSource);
}

}  // namespace

TOPartsFileWriter::TOPartsFileWriter(std::shared_ptr<db::Connection> plpDef, std::string dataFolder,
                                     RunScreenFile run)
    : plpDef_(std::move(plpDef)), dataFolder_(std::move(dataFolder)), run_(std::move(run)) {}

std::string TOPartsFileWriter::TemplatePath() const {
  std::string folder = TrimBlanks(dataFolder_);
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  return folder + kConversionTemplate;
}

template <class F>
bool TOPartsFileWriter::trap(F&& body) {
  error_.clear();
  try {
    body();
    return true;
  } catch (const vb::Error& e) {
    error_ = e.report("Error: ");
  } catch (const std::exception& e) {
    error_ = vb::Error(5, e.what(), kSource).report("Error: ");
  }
  return false;
}

bool TOPartsFileWriter::ConnectToToPfDB() {
  ReleaseTemplate();
  return trap([&] { template_ = db::Connection::open(TemplatePath(), db::Origin::Own); });
}

bool TOPartsFileWriter::DeleteAllPartsFromToPfTemplateFile() {
  return trap([&] {
    if (!template_) throw closedError();
    template_->execute("DELETE FROM tblParts");
  });
}

bool TOPartsFileWriter::GetToPfRS() {
  return trap([&] {
    if (!template_) throw closedError();
    parts_ = db::Recordset::openTable(template_, "tblParts");
  });
}

bool TOPartsFileWriter::GetToPfUserLabelRS() {
  return trap([&] {
    if (!template_) throw closedError();
    labels_ = db::Recordset::openTable(template_, "tblUserLabels");
  });
}

void TOPartsFileWriter::readMapping() {
  if (!plpDef_) throw closedError();
  mapping_ = db::Recordset::openTable(plpDef_, "tblPartsFileMapping", {}, {{"IDNum", db::Direction::Asc}})
                 .disconnected();
  mappingRead_ = true;
}

bool TOPartsFileWriter::GetMappingRS() {
  return trap([&] { readMapping(); });
}

void TOPartsFileWriter::SaveTheUserDefinedColumnNames() {
  if (!labels_.isConnected()) throw closedError();
  mapping_.clearFilter();
  if (mapping_.recordCount() == 0) return;
  for (mapping_.moveFirst(); !mapping_.eof(); mapping_.moveNext()) {
    labels_.setFilter({{"DBName", db::Op::Eq, mapping_.text("MainName")}});
    if (!labels_.eof()) {
      labels_.setValue("UserLabel", TrimBlanks(mapping_.text("UserLabel")));
      labels_.update();
    }
  }
  labels_.clearFilter();
  mapping_.clearFilter();
}

void TOPartsFileWriter::ReleaseTemplate() {
  labels_ = {};
  parts_ = {};
  if (template_) template_->close();
  template_.reset();
}

void TOPartsFileWriter::fill(const std::vector<TemplateRowSource>& sources) {
  if (!mappingRead_) readMapping();
  ReleaseTemplate();
  template_ = db::Connection::open(TemplatePath(), db::Origin::Own);
  // A long list fills many pages in one transaction: a cache that holds them spares spilling
  // them (and syncing the journal) halfway through.
  template_->execute("PRAGMA cache_size = -65536");
  db::Transaction t(*template_);
  template_->execute("DELETE FROM tblParts");

  // The template's columns once: AutoIDNum is numbered by the template itself.
  struct Target {
    std::string name;
    bool text;
  };
  std::vector<Target> targets;
  std::string names, marks;
  for (const auto& c : template_->columns("tblParts")) {
    if (c.name == "AutoIDNum") continue;
    targets.push_back({c.name, c.type == db::FieldType::Text});
    names += (names.empty() ? "" : ", ") + db::quoteIdentifier(c.name);
    marks += marks.empty() ? "?" : ", ?";
  }
  std::vector<std::string> attached;
  if (!targets.empty()) {
    db::PreparedStatement insert(template_,
                                 "INSERT INTO tblParts (" + names + ") VALUES (" + marks + ")");
    for (const auto& source : sources) {
      const std::string schema = "src" + std::to_string(attached.size() + 1);
      if (!source.wholeTable.empty() && appendByEngine(source, schema)) {
        attached.push_back(schema);
        continue;
      }
      db::PreparedStatement reader(source.conn, source.sql);
      reader.bind(source.params);
      std::vector<int> from;  // the source column of each template column, resolved once
      while (reader.next()) {
        if (from.empty()) {
          for (const auto& target : targets) {
            int found = -1;
            for (int i = 0; i < reader.columnCount() && found < 0; ++i)
              if (db::equalsNoCase(reader.columnName(i), target.name)) found = i;
            if (found < 0)
              throw vb::Error(db::kErrItemNotFound,
                              "Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal. (" + target.name + ")",
                              kSource);
            from.push_back(found);
          }
        }
        for (size_t i = 0; i < targets.size(); ++i) {
          const int param = static_cast<int>(i) + 1;
          const db::Value::Kind kind = reader.columnKind(from[i]);
          if (!targets[i].text || kind == db::Value::Kind::Text) {
            // Passed on as the source stores it, without a copy of ours.
            insert.bindColumnOf(param, reader, from[i]);
          } else if (kind == db::Value::Kind::Null) {
            insert.bindValue(param, db::Value(std::string()));  // a missing text is ""
          } else {
            insert.bindValue(param, db::Value(reader.column(from[i]).toText()));
          }
        }
        insert.step();
      }
    }
  }

  labels_ = db::Recordset::openTable(template_, "tblUserLabels");
  SaveTheUserDefinedColumnNames();
  labels_ = {};
  t.commit();
  for (const auto& schema : attached) template_->detach(schema);
}

std::string TOPartsFileWriter::engineCopy(const std::vector<db::ColumnInfo>& from,
                                          const std::string& table) {
  std::string names, values;
  for (const auto& c : template_->columns("tblParts")) {
    if (c.name == "AutoIDNum") continue;
    const db::ColumnInfo* found = nullptr;
    for (const auto& f : from)
      if (!found && db::equalsNoCase(f.name, c.name)) found = &f;
    if (!found) return {};
    // A text column takes a text (or bytes) as stored, a missing one as "" and a number as the
    // station writes it; any other column the value as stored. Numbers alone sort before '':
    // the one comparison (the column's affinity and collation set aside) finds them without a
    // function call on every text cell.
    const std::string col = "w." + db::quoteIdentifier(found->name);
    names += (names.empty() ? "" : ", ") + db::quoteIdentifier(c.name);
    values += (values.empty() ? "" : ", ") +
              (c.type != db::FieldType::Text
                   ? col
                   : "CASE WHEN +" + col + " < '' COLLATE BINARY THEN CASE typeof(" + col +
                         ") WHEN 'integer' THEN CAST(" + col + " AS TEXT) ELSE tsst_text(" + col +
                         ") END ELSE ifnull(" + col + ", '') END");
  }
  if (names.empty()) return {};
  return "INSERT INTO tblParts (" + names + ") SELECT " + values + " FROM " + table + " AS w";
}

void TOPartsFileWriter::runEngineCopy(const std::string& sql) {
  template_->executeCalling(sql, "tsst_text",
                            [](const db::Value& v) { return db::Value(v.toText()); });
}

bool TOPartsFileWriter::appendByEngine(const TemplateRowSource& source,
                                       const std::string& schema) {
  // Only a table is copied so (a view from elsewhere is never followed), and only when it has
  // every template column; anything else takes the row-by-row copy and its messages. The file
  // is the one the source connection opened, attached read-only.
  const auto table = source.conn->findTable(source.wholeTable);
  if (!table) return false;
  const std::string sql =
      engineCopy(source.conn->columns(*table), db::quoteIdentifier(schema) + "." +
                                                    db::quoteIdentifier(*table));
  if (sql.empty() || !template_->attachReadOnly(source.conn->path(), schema)) return false;
  runEngineCopy(sql);
  return true;
}

bool TOPartsFileWriter::FillTemplate(const std::vector<TemplateRowSource>& sources) {
  const bool ok = trap([&] { fill(sources); });
  // The template file is closed whatever happened, so it can be copied or used again.
  const std::string error = error_;
  ReleaseTemplate();
  error_ = error;
  return ok;
}

bool TOPartsFileWriter::fillFromWorkingTable() {
  // The engine copies the rows itself when every template column has its source column;
  // anything else takes the row-by-row fill.
  // Rows the working connection has not committed yet are seen by that connection alone.
  if (plpDef_->inTransaction()) return false;
  const std::string file = plpDef_->diskFile();
  if (file.empty()) return false;
  const auto table = plpDef_->findTable(kWorkingTable);
  if (!table) return false;
  const std::string source = *table;
  const std::vector<db::ColumnInfo> from = plpDef_->columns(source);
  if (!mappingRead_) readMapping();
  ReleaseTemplate();
  template_ = db::Connection::open(TemplatePath(), db::Origin::Own);
  const std::string sql = engineCopy(from, "work." + db::quoteIdentifier(source));
  if (sql.empty()) return false;

  // The working database is read through this connection; its path is bound, never spliced.
  template_->execute("ATTACH DATABASE ? AS work", {db::Value(file)});
  // A cache that holds the whole new list spares spilling pages (and syncing the journal)
  // halfway through the transaction.
  template_->execute("PRAGMA main.cache_size = -65536");
  {
    db::Transaction t(*template_);
    template_->execute("DELETE FROM tblParts");
    runEngineCopy(sql + " WHERE w.ValidPart IS NOT NULL AND w.ValidPart <> 0");
    labels_ = db::Recordset::openTable(template_, "tblUserLabels");
    SaveTheUserDefinedColumnNames();
    labels_ = {};
    t.commit();
  }
  template_->execute("DETACH DATABASE work");
  return true;
}

bool TOPartsFileWriter::CreateTOPartsFile() {
  if (!plpDef_) {
    error_ = closedError().report("Error: ");
    return false;
  }
  const std::vector<TemplateRowSource> rows{{plpDef_,
                                             "SELECT * FROM tblPartsFileProcessTemplate "
                                             "WHERE ValidPart IS NOT NULL AND ValidPart <> 0",
                                             {},
                                             {}}};
  const bool ok = trap([&] {
    if (!fillFromWorkingTable()) fill(rows);
  });
  // The template file is closed whatever happened, so it can be copied or used again.
  const std::string error = error_;
  ReleaseTemplate();
  error_ = error;
  return ok;
}

bool TOPartsFileWriter::CopyTOPartsFileTemplateToUserName(const std::string& targetPath) {
  return LetRunScreenGoOf(targetPath) && CopyTemplateTo(targetPath);
}

bool TOPartsFileWriter::LetRunScreenGoOf(const std::string& targetPath) {
  return trap([&] {
    // A file the run screen holds open would be replaced under its feet: let it go first.
    if (run_.openFile && run_.closeFile) {
      const std::string open = run_.openFile();
      if (!open.empty() && SameFileOnDisk(open, targetPath)) run_.closeFile();
    }
  });
}

bool TOPartsFileWriter::CopyTemplateTo(const std::string& targetPath) {
  return trap([&] {
    ReleaseTemplate();
    if (!fs::fileExists(TemplatePath()))
      throw vb::Error(53, "File not found: " + fs::stationPath(TemplatePath()), kSource);
    if (!fs::copyFile(TemplatePath(), targetPath))
      throw vb::Error(75, "Path/File access error: " + fs::stationPath(targetPath), kSource);
  });
}

}  // namespace tsst::parts_processor

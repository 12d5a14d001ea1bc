/*
 * Keeps the rows of a hand-typed parts list in a template database and turns them into a saved
 * file. ConnectToDB comes first, since the steps that use the connection raise the closed-object
 * error without it. Adding a row and writing labels open their recordset on demand. A save runs
 * StampRows, then SaveTheUserDefinedColumnNames, then DisConnectFromDB and last CopyTemplateTo,
 * which copies the file by its path and so needs the earlier writes finished and the file
 * released.
 */
#include "parts_processor/editing/manual_parts_list.h"

#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/editing/plp_part.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

std::string StampedFileName(const std::string& fileTitle) {
  static const std::string ext = ".tdb";
  // The length test comes first because the subtraction is unsigned and would wrap for a title
  // shorter than four characters. "a.tdb.tdb" loses only its last ending, and ".tdb" gives "".
  if (fileTitle.size() >= ext.size() &&
      fileTitle.compare(fileTitle.size() - ext.size(), ext.size(), ext) == 0)
    return fileTitle.substr(0, fileTitle.size() - ext.size());
  return fileTitle;
}

ManualPartsList::ManualPartsList(std::function<std::string()> templatePath)
    : path_(std::move(templatePath)) {}

void ManualPartsList::ConnectToDB() {
  DisConnectFromDB();
  conn_ = db::Connection::open(path_(), db::Origin::Own);
}

void ManualPartsList::DisConnectFromDB() {
  // The recordsets go before the connection they were opened on. The null test lets this run
  // before the first connect or twice in a row.
  labels_ = {};
  parts_ = {};
  if (conn_) conn_->close();
  conn_.reset();
}

void ManualPartsList::DeleteAllParts() {
  if (!conn_) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
  conn_->execute("DELETE FROM tblParts");
}

void ManualPartsList::GetPartsRS() {
  if (!conn_) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
  parts_ = db::Recordset::openTable(conn_, "tblParts");
}

void ManualPartsList::GetUserLabelRS() {
  if (!conn_) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
  labels_ = db::Recordset::openTable(conn_, "tblUserLabels");
}

int64_t ManualPartsList::AddTheParts(const cPLPPart& part) {
  if (!parts_.isConnected()) GetPartsRS();
  return AddPartRow(parts_, part, "");
}

void ManualPartsList::DeleteParts(const std::vector<int64_t>& keys) {
  if (!conn_) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
  try {
    // Identifiers cannot be bound as parameters, so the names found in the database are quoted
    // into the text; only the key is bound.
    const std::string sql = "DELETE FROM " + db::quoteIdentifier(conn_->table("tblParts")) +
                            " WHERE " +
                            db::quoteIdentifier(conn_->column("tblParts", "AutoIDNum")) + " = ?";
    db::Transaction t(*conn_);
    for (int64_t key : keys) conn_->execute(sql, {static_cast<long long>(key)});
    t.commit();
  } catch (...) {
    // The transaction object has left its scope by now, so the rows read here are those that stand
    // after the failed deletion.
    GetPartsRS();
    throw;
  }
  GetPartsRS();
}

void ManualPartsList::StampRows(const std::string& fileTitle, bool numberRows) {
  // A filter left on the recordset would keep its hidden rows from being stamped and numbered.
  parts_.clearFilter();
  if (parts_.recordCount() == 0) return;
  const std::string name = StampedFileName(fileTitle);
  long counter = 0;
  db::Transaction t(*conn_);
  for (parts_.moveFirst(); !parts_.eof(); parts_.moveNext()) {
    parts_.setValue("FileName", name);
    if (numberRows) parts_.setValue("Seq_Num", ++counter);
    parts_.update();
  }
  t.commit();
}

void ManualPartsList::SaveTheUserDefinedColumnNames(db::Recordset& mapping) {
  if (!labels_.isConnected()) GetUserLabelRS();
  mapping.clearFilter();
  // The labels are gathered before any label row is written. If a field name occurs twice in the
  // mapping, its later label wins.
  std::vector<std::pair<std::string, std::string>> wanted;
  for (mapping.moveFirst(); !mapping.eof(); mapping.moveNext())
    wanted.emplace_back(mapping.text("MainName"), TrimBlanks(mapping.text("UserLabel")));
  mapping.clearFilter();
  for (const auto& [name, label] : wanted) {
    // The filter stands on the matching label row; at eof there is none, and the field is passed
    // over.
    labels_.setFilter({{"DBName", db::Op::Eq, name}});
    if (!labels_.eof()) {
      labels_.setValue("UserLabel", label);
      labels_.update();
    }
  }
  labels_.clearFilter();
}

void ManualPartsList::CopyTemplateTo(const std::string& target) {
  if (!fs::copyFile(path_(), target))
    throw vb::Error(75, "Path/File access error", screen::frmPLPManualPartsEntry);
}

}  // namespace tsst::parts_processor

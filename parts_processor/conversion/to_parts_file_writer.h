#pragma once
// Writing a parts-list database: the processor's template TOPartsFileTemplate.mdb in the data
// folder is emptied, filled with part lines (the valid rows of the working table, the rows of
// other parts-list databases, or one process's rows), labelled from the column mapping and then
// copied to the chosen path.
//
// Every operation returns whether it worked and leaves the processor's message for the operator
// ("Error: " number ", " description ", " source) in LastError(); none shows anything itself.
// A fill runs in one transaction on the template: when it fails the template keeps what it held,
// and callers make no copy. A copy replaces its target atomically (a temporary file beside it,
// then a rename) and first has the run screen let go of the target when it holds that file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"

namespace tsst::parts_processor {

// Where the rows of a fill come from: one query on one database, rows in the order it returns.
struct TemplateRowSource {
  std::shared_ptr<db::Connection> conn;
  std::string sql;  // a fixed query of ours; values bound
  std::vector<db::Value> params;
  // When the query reads every row of one table ("SELECT * FROM" it): that table's name, so
  // that the engine may copy the rows itself.
  std::string wholeTable;
};

// The run screen's open file, as the one who builds the writer wires it.
struct RunScreenFile {
  std::function<std::string()> openFile;  // the path of the file the run screen holds ("" none)
  std::function<void()> closeFile;        // the run screen's CLOSE FILE
};

class TOPartsFileWriter {
 public:
  // plpDef: the conversion screen's connection to the processor's database (the working table
  // and the mapping); dataFolder: the data folder as a Windows path text, with or without a
  // closing "\".
  TOPartsFileWriter(std::shared_ptr<db::Connection> plpDef, std::string dataFolder,
                    RunScreenFile run = {});

  void setRunScreenFile(RunScreenFile run) { run_ = std::move(run); }
  void setPLPDef(std::shared_ptr<db::Connection> plpDef) { plpDef_ = std::move(plpDef); }
  void setDataFolder(std::string dataFolder) { dataFolder_ = std::move(dataFolder); }

  // The template's path: the data folder trimmed, a "\" unless it ends in one, the file name.
  std::string TemplatePath() const;

  // ---- The whole write ----
  // The template's tblParts emptied, every working-table row whose ValidPart is not 0 (and not
  // Null) copied by column name without AutoIDNum (Null text as ""), then the labels. Reads the
  // mapping first when it was not read yet. On failure the template is left as it was.
  bool CreateTOPartsFile();
  // Copies the template to targetPath, replacing a file there; the run screen closes the target
  // first when it holds it. On failure the target is left as it was.
  bool CopyTOPartsFileTemplateToUserName(const std::string& targetPath);
  // The same copy in two parts, for a copy off the loop: the run screen lets go of the target
  // when it holds it (on the loop), then the copy itself, which calls nothing of the run screen.
  bool LetRunScreenGoOf(const std::string& targetPath);
  bool CopyTemplateTo(const std::string& targetPath);

  // The same fill from sources of our own choosing (the combine, the process files): every row
  // of every source, source after source. A source lacking a template column fails the fill.
  bool FillTemplate(const std::vector<TemplateRowSource>& sources);

  // ---- Its steps ----
  // A fresh connection to the template (an earlier one and its recordsets released).
  bool ConnectToToPfDB();
  bool DeleteAllPartsFromToPfTemplateFile();
  bool GetToPfRS();
  bool GetToPfUserLabelRS();
  // The mapping rows in IDNum order, read from the processor's database and kept in memory.
  bool GetMappingRS();
  // Writes the mapping's labels (trimmed, Null as "") into the template's label rows that exist.
  // Throws: it runs inside a fill.
  void SaveTheUserDefinedColumnNames();
  // Releases the template's recordsets and connection, so that the file is closed.
  void ReleaseTemplate();

  db::Recordset& MappingRS() { return mapping_; }
  db::Recordset& ToPfRS() { return parts_; }
  db::Recordset& ToPfUserLabelRS() { return labels_; }
  const std::shared_ptr<db::Connection>& TemplateConnection() const { return template_; }

  // The message of the last failure ("" after a success).
  const std::string& LastError() const { return error_; }

 private:
  template <class F>
  bool trap(F&& body);
  void fill(const std::vector<TemplateRowSource>& sources);
  // The fill from the working table inside the engine; false (nothing done) when it cannot
  // copy it, and the row-by-row fill then runs instead.
  bool fillFromWorkingTable();
  // One source's whole table appended inside the engine, the file attached as schema; false
  // (nothing done) when the row-by-row copy must run instead.
  bool appendByEngine(const TemplateRowSource& source, const std::string& schema);
  // INSERT ... SELECT of every template column from the same-named column of a source table
  // (alias "w"), values as the row-by-row copy binds them; "" when a column has no source.
  std::string engineCopy(const std::vector<db::ColumnInfo>& from, const std::string& table);
  // Runs an engineCopy statement.
  void runEngineCopy(const std::string& sql);
  void readMapping();

  std::shared_ptr<db::Connection> plpDef_;
  std::string dataFolder_;
  RunScreenFile run_;
  std::shared_ptr<db::Connection> template_;
  db::Recordset parts_;
  db::Recordset labels_;
  db::Recordset mapping_;
  bool mappingRead_ = false;
  std::string error_;
};

}  // namespace tsst::parts_processor

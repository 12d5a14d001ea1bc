#pragma once
// What one conversion of an outside parts list holds between its steps, shared by the
// conversion screen (OPEN, Apply Criteria, CREATE, DONE) and the automatic conversion's steps:
// the connection to the processor's database, the working table's rows, the mapping, the
// criteria, processes and materials, the process drop-down, the name the last opened list
// offers and the two flags of an unmapped line number and quantity. No window: the screen binds
// its grids to these recordsets and calls the steps in its own order; every step raises its
// failure to the caller, which shows it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parts_processor/conversion/parts_criteria.h"
#include "parts_processor/conversion/parts_file_import.h"
#include "parts_processor/core/long_work.h"
#include "platform/db/database.h"

namespace tsst::parts_processor {

class PartsProcessor;
class ProcessorSettings;

// How the parts grid shows the working table: per table column (index 0 is the table's first
// column, the grid's column 1) its heading and whether it is hidden, and the grid columns that
// hold LENGTH, SCRIBES and SPACEBALLS (0 when none).
struct PartsGridLayout {
  struct Column {
    std::string heading;
    bool hidden = false;
  };
  std::vector<Column> columns;
  int lengthCol = 0, scribesCol = 0, spaceBallsCol = 0;
};

// The parts grid's columns for the working table's column names (table order): the first and
// every one from grid column 7 hidden, columns 4 and 5 only when panels and B grade are allowed;
// from column 7 on, a mapped field under its label (shown when it has a file column, or for
// SEQ_NUM when the import numbers the parts), the accessories' columns only while their
// accessory is on. mapping: tblPartsFileMapping's rows (MainName, UserLabel, PF_Col); names
// are compared in any letter case.
PartsGridLayout PlanPartsGrid(const std::vector<std::string>& tableColumns, db::Recordset& mapping,
                              const ProcessorSettings& settings, bool generateLineNumbers);

// The criteria grid's hidden columns by name (the key, and the accessories' and machine kinds'
// columns while they are off).
bool CriteriaColumnHidden(const std::string& column, int index, const ProcessorSettings& settings);

class ConversionSession {
 public:
  // notices: what the import and the criteria tell and ask.
  ConversionSession(PartsProcessor& processor, ImportLog log, OperatorNotices& notices);
  ~ConversionSession();

  // Drops every recordset and the connection.
  void Release();
  // A new connection to the processor's database (the working table's rows dropped first).
  void ConnectToDB();
  bool isConnected() const { return con_ != nullptr; }
  // The working table's rows, read anew: they are read when first asked for, so that a
  // conversion nobody watches never holds a long list in memory.
  void GetRS();
  // The mapping by IDNum, read once and kept without a connection.
  void GetMappingRS();
  void DeleteAllPartsFromTemplateFile();
  // GenerateLineNumbers and QuantityNotMapped from the mapping.
  void DetermineMappingFlags();
  void GetPartsCriteriaRS();
  // The processes by Description, their folders trimmed first.
  void GetProcessRS();
  void SetProcessDropDown();
  void GetMaterialsRS();

  void UpdateLastFileOpenedName(const std::string& fileTitle);
  void ClearLastFileOpenedName() { lastFileOpenedName_.clear(); }
  const std::string& LastFileOpenedName() const { return lastFileOpenedName_; }

  // Imports the list into the working table (see PartsFileImport); true when every line was
  // accepted.
  bool OpenCommaDelimitedPartsFile(const std::string& path, const std::string& fileTitle, long skip,
                                   int lengthOption, long askIfValid);
  // The same import in stretches, for work off the loop (PartsFileImport::BeginImport): the
  // mapping read as it stands now, then each stretch imports until a new part name is to be
  // asked about (AskNewPart, on the loop) or the list ends. What a stretch tells and reports to
  // the error window is noted in told.
  void BeginImport(const std::string& path, const std::string& fileTitle, long skip,
                   int lengthOption, long askIfValid);
  std::optional<std::string> ContinueImport(DeferredNotices& told, std::optional<bool> answer);
  bool ImportResult();
  bool AskNewPart(const std::string& partName);

  // Applies the standing criteria; thresholdTexts: the two space-ball boxes.
  bool ApplyPartsCriteria(std::array<std::string, 2>& thresholdTexts);
  // The same, what it tells going to told (work off the loop).
  bool ApplyPartsCriteria(std::array<std::string, 2>& thresholdTexts, OperatorNotices& told);
  // The working table's row keys read now, when GetRS opened it (work off the loop, before a grid
  // shows them).
  void ReadWorkingRows();
  CriteriaSwitches Switches() const;

  // The working table holds at least one row.
  bool HasParts();

  const std::shared_ptr<db::Connection>& PLPDefCon() const { return con_; }
  db::Recordset& ProcessTemplateRS();
  // The working table was opened by GetRS (its rows read now or when first asked for).
  bool HasProcessTemplateRS() const { return processTemplateOpen_; }
  db::Recordset& MappingRS() { return mapping_; }
  db::Recordset& PartsCriteriaRS() { return criteria_; }
  db::Recordset& ProcessRS() { return processes_; }
  db::Recordset& MaterialsRS() { return materials_; }
  const std::string& ProcessComboList() const { return processComboList_; }
  const std::string& PartsFileDelimiter() const { return delimiter_; }
  void setPartsFileDelimiter(const std::string& d) { delimiter_ = d; }
  bool GenerateLineNumbers() const { return generateLineNumbers_; }
  bool QuantityNotMapped() const { return quantityNotMapped_; }
  // The working table's column names in table order.
  std::vector<std::string> ProcessTemplateColumns();

  PartsProcessor& processor() { return processor_; }

 private:
  void requireConnection() const;
  PartsFileImport& import();

  PartsProcessor& processor_;
  ImportLog log_;
  OperatorNotices& notices_;
  std::shared_ptr<db::Connection> con_;
  std::unique_ptr<PartsFileImport> import_;
  db::Recordset processTemplate_, mapping_, criteria_, processes_, materials_;
  std::string processComboList_;
  std::string delimiter_ = ",";
  std::string lastFileOpenedName_;
  bool generateLineNumbers_ = false;
  bool quantityNotMapped_ = false;
  bool processTemplateOpen_ = false;  // GetRS ran on this connection
  bool processTemplateRead_ = false;  // and its rows are in processTemplate_
};

}  // namespace tsst::parts_processor

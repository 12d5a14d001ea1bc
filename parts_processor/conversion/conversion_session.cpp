/*
 * Holds what one conversion shares between its steps and plans which columns its two grids show.
 * ConnectToDB comes first, since the working table, the import and the criteria all run on that
 * one connection, and a step that needs it raises an error when it is absent. The import object is
 * built on first use and lives until the next ConnectToDB or Release, so state from BeginImport
 * carries through each ContinueImport to ImportResult. The working table's rows are tracked by two
 * flags, which lets GetRS declare them open while the reading waits until something asks for them.
 */
#include "parts_processor/conversion/conversion_session.h"

#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/processor_settings.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {
constexpr const char* kWorkingTable = "tblPartsFileProcessTemplate";

// The mapping row of a field (any letter case), or -1.
int mappingRow(db::Recordset& mapping, const std::string& upperName) {
  const int name = mapping.fieldIndex("MainName");
  if (name < 0) return -1;
  // Only the stored name is upper-cased, so the caller must pass upperName already in upper case.
  // With duplicate names the first row wins.
  for (int r = 0; r < mapping.recordCount(); ++r)
    if (vb::UCase(mapping.valueAt(r, name).toText()) == upperName) return r;
  return -1;
}
}  // namespace

PartsGridLayout PlanPartsGrid(const std::vector<std::string>& tableColumns, db::Recordset& mapping,
                              const ProcessorSettings& s, bool generateLineNumbers) {
  PartsGridLayout plan;
  for (const std::string& name : tableColumns) plan.columns.push_back({name, false});
  const int cols = static_cast<int>(tableColumns.size());
  // Grid columns count from 1 and the vector from 0, so grid column 7 is columns[6]; gridCol must
  // lie between 1 and cols.
  auto column = [&](int gridCol) -> PartsGridLayout::Column& {
    return plan.columns[static_cast<size_t>(gridCol - 1)];
  };
  if (cols >= 1) column(1).hidden = true;
  for (int c = 7; c <= cols; ++c) column(c).hidden = true;
  if (cols >= 5 && !s.BGradeAllowed()) column(5).hidden = true;
  if (cols >= 4 && !s.PanelsAllowed()) column(4).hidden = true;
  // A filter left on the recordset would narrow the rows counted and searched below.
  mapping.clearFilter();
  // With no mapping rows the plan keeps the table's own names, everything from column 7 on stays
  // hidden, and lengthCol, scribesCol and spaceBallsCol stay 0.
  if (mapping.recordCount() < 1) return plan;
  const int label = mapping.fieldIndex("UserLabel"), pfCol = mapping.fieldIndex("PF_Col");
  for (int c = 7; c <= cols; ++c) {
    PartsGridLayout::Column& col = column(c);
    // Taken before the heading is replaced by the user's label, because the tests below go by the
    // table's own name.
    const std::string h = vb::UCase(col.heading);
    // The position is recorded even when the column ends up hidden.
    if (h == "LENGTH") plan.lengthCol = c;
    if (h == "SCRIBES") plan.scribesCol = c;
    if (h == "SPACEBALLS") plan.spaceBallsCol = c;
    if (h == "SCRIBES") {
      col.hidden = !s.ScribesEnabled();
      const int r = mappingRow(mapping, h);
      if (r >= 0 && label >= 0) col.heading = mapping.valueAt(r, label).toText();
    } else if (h == "POCKETHOLES") {
      col.hidden = !s.PocketHolesEnabled();
    } else if (h == "SPACEBALLS") {
      col.hidden = !s.SpaceBallsEnabled();
    } else {
      const int r = mappingRow(mapping, h);
      if (r < 0) continue;  // no mapping row: its own name, hidden
      if (label >= 0) col.heading = mapping.valueAt(r, label).toText();
      const long mapped = pfCol >= 0 ? mapping.valueAt(r, pfCol).toLong() : 0;
      // PF_Col 3 shows the column and PF_Col 0 hides it, except that SEQ_NUM with PF_Col 0 is
      // still shown when the import generates the numbers.
      col.hidden = !(mapped > 0 || (h == "SEQ_NUM" && generateLineNumbers));
    }
  }
  return plan;
}

bool CriteriaColumnHidden(const std::string& column, int index, const ProcessorSettings& s) {
  // The index counts from 0 here, unlike the grid columns in PlanPartsGrid, and it decides before
  // the name is looked at.
  if (index == 0) return true;  // the key
  const std::string c = vb::UCase(column);
  if (c == "B_GRADE") return !s.BGradeAllowed();
  if (c == "POCKET_HOLES") return !s.PocketHolesEnabled();
  if (c == "SPACE_BALL_LOC") return !s.SpaceBallsEnabled();
  if (c == "PANEL" || c == "MIN_PANEL_WIDTH") return !s.PanelsAllowed();
  if (c == "REVERSE_SCRIBES") return !s.ScribesEnabled();
  return false;
}

ConversionSession::ConversionSession(PartsProcessor& processor, ImportLog log,
                                     OperatorNotices& notices)
    : processor_(processor), log_(std::move(log)), notices_(notices) {}

// Members go in reverse order of declaration: the recordsets, then the import, then the connection
// they work on, as in Release.
ConversionSession::~ConversionSession() = default;

// The connection goes last, after the recordsets and the import that were opened on it. The
// delimiter, the process drop-down list, the last file name and the two mapping flags are kept.
void ConversionSession::Release() {
  processTemplate_ = db::Recordset();
  processTemplateOpen_ = processTemplateRead_ = false;
  mapping_ = db::Recordset();
  criteria_ = db::Recordset();
  processes_ = db::Recordset();
  materials_ = db::Recordset();
  import_.reset();
  con_.reset();
}

void ConversionSession::requireConnection() const {
  if (!con_)
    throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.",
                    db::kErrSource);
}

// One import serves all steps on a connection. It is given con_ when built, so whatever replaces
// con_ must reset import_ too, or later steps would work on the old database.
PartsFileImport& ConversionSession::import() {
  requireConnection();
  if (!import_) import_ = std::make_unique<PartsFileImport>(con_, log_, notices_);
  return *import_;
}

// The old connection is let go before the new one is opened; if opening throws, con_ stays null
// and later steps report a closed object. The negative cache_size counts KiB, so 65536 means 64
// MiB.
void ConversionSession::ConnectToDB() {
  processTemplate_ = db::Recordset();
  processTemplateOpen_ = processTemplateRead_ = false;
  import_.reset();
  con_.reset();
  con_ = db::Connection::open(processor_.PLPDefPath(), db::Origin::Own);
  // A list runs to tens of thousands of lines, read and rewritten a few times per conversion:
  // a page cache that holds the working table spares reading it back from the file each pass.
  con_->execute("PRAGMA cache_size = -65536");
}

void ConversionSession::GetRS() {
  requireConnection();
  processTemplate_ = db::Recordset();
  processTemplateRead_ = false;
  processTemplateOpen_ = true;
}

db::Recordset& ConversionSession::ProcessTemplateRS() {
  if (processTemplateOpen_ && !processTemplateRead_ && con_) {
    // Read as the grid paints it: a list of many thousand lines is never all in memory.
    processTemplate_ = db::Recordset::openTableLazily(con_, kWorkingTable);
    // Set only after the open succeeded, so a failed read is tried again on the next call.
    processTemplateRead_ = true;
  }
  return processTemplate_;
}

bool ConversionSession::HasParts() {
  if (!processTemplateOpen_ || !con_) return false;
  if (processTemplateRead_) return processTemplate_.recordCount() > 0;
  // Asks the database for a single row instead of calling ProcessTemplateRS, which would open the
  // rows just to answer yes or no.
  return con_->scalar(std::string("SELECT EXISTS (SELECT 1 FROM ") + kWorkingTable + ")").toLong() != 0;
}

void ConversionSession::GetMappingRS() {
  requireConnection();
  mapping_ = db::Recordset::openTable(con_, "tblPartsFileMapping", {}, {{"IDNum"}}).disconnected();
}

void ConversionSession::DeleteAllPartsFromTemplateFile() { import().DeleteAllPartsFromTemplateFile(); }

// The flags are copied because import_ is dropped on reconnecting while the screen may still ask
// for them.
void ConversionSession::DetermineMappingFlags() {
  PartsFileImport& imp = import();
  imp.LoadMapping();
  generateLineNumbers_ = imp.GenerateLineNumbers();
  quantityNotMapped_ = imp.QuantityNotMapped();
}

void ConversionSession::GetPartsCriteriaRS() {
  requireConnection();
  criteria_ = db::Recordset::openTable(con_, "tblPartsCriteria", {}, {{"Part"}});
}

void ConversionSession::GetProcessRS() {
  requireConnection();
  TrimProcessFolders(con_);
  processes_ = db::Recordset::openTable(con_, "tblProcesses", {}, {{"Description"}});
}

void ConversionSession::SetProcessDropDown() {
  requireConnection();
  processComboList_ = parts_processor::SetProcessDropDown(con_);
}

void ConversionSession::GetMaterialsRS() {
  requireConnection();
  materials_ = db::Recordset::openTable(con_, "tblMaterials");
}

void ConversionSession::UpdateLastFileOpenedName(const std::string& fileTitle) {
  PartsFileImport& imp = import();
  imp.UpdateLastFileOpenedName(fileTitle);
  lastFileOpenedName_ = imp.LastFileOpenedName();
}

bool ConversionSession::OpenCommaDelimitedPartsFile(const std::string& path,
                                                    const std::string& fileTitle, long skip,
                                                    int lengthOption, long askIfValid) {
  // The reload below refreshes the import's own mapping only; mapping_ and the two copied flags
  // change through GetMappingRS and DetermineMappingFlags.
  PartsFileImport& imp = import();
  // The mapping as it stands now: it may have changed since the screen was prepared.
  imp.LoadMapping();
  return imp.OpenCommaDelimitedPartsFile(path, fileTitle, delimiter_, skip, lengthOption, askIfValid);
}

void ConversionSession::BeginImport(const std::string& path, const std::string& fileTitle,
                                    long skip, int lengthOption, long askIfValid) {
  // The stretches continue on this same import object, so ConnectToDB and Release must not run
  // until ImportResult has been read.
  PartsFileImport& imp = import();
  // The mapping as it stands now: it may have changed since the screen was prepared.
  imp.LoadMapping();
  imp.BeginImport(path, fileTitle, delimiter_, skip, lengthOption, askIfValid);
}

std::optional<std::string> ConversionSession::ContinueImport(DeferredNotices& told,
                                                             std::optional<bool> answer) {
  // The error window is a screen: its lines are written on the loop, in turn with the notices.
  const ImportLog& log = log_;
  // Each note refers to the session's own log_, so the notes must be played back while the session
  // still exists.
  ImportLog noted{[&told, &log] { told.note([&log] { if (log.clearLog) log.clearLog(); }); },
                  [&told, &log](const std::string& text) {
                    // The text is captured by value because the note runs later, when the caller's
                    // string may be gone.
                    told.note([&log, text] { if (log.addInfo) log.addInfo(text); });
                  },
                  [&told, &log] { told.note([&log] { if (log.display) log.display(); }); }};
  return import().ContinueImport(told, noted, answer);
}

bool ConversionSession::ImportResult() { return import().ImportResult(); }

bool ConversionSession::AskNewPart(const std::string& partName) {
  return import().AskNewPart(partName);
}

void ConversionSession::ReadWorkingRows() { (void)ProcessTemplateRS(); }

CriteriaSwitches ConversionSession::Switches() const { return SwitchesOf(processor_.settings()); }

bool ConversionSession::ApplyPartsCriteria(std::array<std::string, 2>& thresholdTexts) {
  return ApplyPartsCriteria(thresholdTexts, notices_);
}

bool ConversionSession::ApplyPartsCriteria(std::array<std::string, 2>& thresholdTexts,
                                           OperatorNotices& told) {
  // The switches are read from the settings at each call, so a changed setting counts from the
  // next application on.
  requireConnection();
  return parts_processor::ApplyPartsCriteria(con_, Switches(), thresholdTexts, told);
}

std::vector<std::string> ConversionSession::ProcessTemplateColumns() {
  std::vector<std::string> names;
  if (processTemplateRead_) {
    for (const db::Field& f : processTemplate_.fields()) names.push_back(f.name);
  } else if (con_) {
    // Before the rows are read, the names come from the table's definition, which leaves the rows
    // untouched. Without a connection the list is empty.
    for (const auto& c : con_->columns(kWorkingTable)) names.push_back(c.name);
  }
  return names;
}

}  // namespace tsst::parts_processor

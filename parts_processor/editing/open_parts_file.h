#pragma once
// One parts-list database (.tdb) opened for viewing and editing in place: its connection, the
// recordset of its tblParts rows the view/edit screen's grid is bound to, the deletion of rows by
// their AutoIDNum and the appending of a typed part line. Every change is stored in the file at
// once; there is no save step. Plain class, no window: every step raises vb::Error and the screen
// reports it.
//
// The file comes from anywhere, so it is opened with the database layer's defensive settings (no
// trigger, view or schema function of the file runs) and is taken only when it holds tblParts as
// a table with its AutoIDNum key; anything else is refused before a row is read or written.
//
// How the grid shows the rows is PartsColumnLayout: each field's caption and whether it is shown,
// from the processor's field mapping and its machine and accessory settings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tsst::parts_processor {

class cPLPPart;
class ProcessorSettings;

// The error the file's refusal is reported with when it holds no table tblParts.
inline constexpr int kErrNoPartsTable = -2147217865;

class OpenPartsFile {
 public:
  // Releases what was open, then connects to path (a Windows or Linux path text). A missing file
  // or one that is not a database is an error; nothing is open afterwards.
  void MakeConnection(const std::string& path);
  // Releases the rows and reads every row of tblParts again, in the table's order. Refuses a file
  // whose tblParts is missing, is not a table, or lacks AutoIDNum; the rows stay released.
  void GetRS();
  // Releases the rows and the connection.
  void Release();

  // A file counts as open while its rows are held.
  bool isOpen() const { return parts_.isConnected(); }
  bool isConnected() const { return conn_ != nullptr; }
  db::Recordset& PartsRecordset() { return parts_; }
  const std::shared_ptr<db::Connection>& PartsConnection() const { return conn_; }

  // Deletes the rows of these keys in one transaction (all or none), then reads the rows again,
  // also when the deletion failed.
  void DeleteParts(const std::vector<int64_t>& keys);
  // Appends the part line as a new row stamped with fileName (the file's title as the open dialog
  // gave it, extension kept); the database numbers AutoIDNum and fills any other field. A value a
  // field refuses, or a field the file lacks, stores nothing. Returns the new row's AutoIDNum.
  int64_t AddParts(const cPLPPart& part, const std::string& fileName);

 private:
  void requireConnection() const;
  std::shared_ptr<db::Connection> conn_;
  db::Recordset parts_;
};

// One grid column of the parts grid: its heading and whether it is hidden.
struct PartsColumn {
  std::string caption;
  bool hidden = false;
};

struct PartsColumnLayout {
  // Index c is grid column c; index 0 (the fixed column) is unused.
  std::vector<PartsColumn> columns;
  // The grid columns of LENGTH, SCRIBES and SPACEBALLS; 0 when the file has no such field.
  int lengthColumn = 0, scribesColumn = 0, spaceBallsColumn = 0;
};

// Lays out the parts grid over the file's field names (fieldNames[c] for grid column c, index 0
// unused) from the field mapping (tblPartsFileMapping rows; its filter is cleared afterwards) and
// the settings: the key AutoIDNum is never shown; SPACEBALLS, POCKETHOLES, B_GRADE and PANEL keep
// their field names and show only while their accessory or machine type allows them; SCRIBES is
// captioned by its mapping label and shows while scribing is on; any other field with a mapping
// row takes its label and shows when it is offered for manual entry (an unset flag shows it); a
// field without one keeps its name and shows. Field names are compared in capitals, blanks
// trimmed; mapping rows are found as values, never through filter text.
PartsColumnLayout LayOutPartsColumns(const std::vector<std::string>& fieldNames,
                                     db::Recordset& mapping, const ProcessorSettings& settings);

}  // namespace tsst::parts_processor

#pragma once
// The list the manual parts screen builds: the rows of tblParts in the scratch database
// ManualPartsTemplate.mdb, held through one connection and one recordset the screen's grid is
// bound to. Opening the screen empties the template; saving stamps the rows, writes the current
// display labels into tblUserLabels, copies the whole file to the chosen path and empties it
// again. Plain class, no window: every step raises vb::Error and the screen reports it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tsst::parts_processor {

class cPLPPart;

// The name every row of a saved list is stamped with: the file's title less a trailing ".tdb"
// (in small letters exactly; a title ending in ".TDB" is kept whole). An inner ".tdb" stays.
std::string StampedFileName(const std::string& fileTitle);

class ManualPartsList {
 public:
  // templatePath gives the template's path (a Windows path text) as it stands at each connect.
  explicit ManualPartsList(std::function<std::string()> templatePath);

  // Releases the recordsets and the connection, then connects to the template.
  void ConnectToDB();
  // Releases both recordsets and the connection, so nothing holds the template open.
  void DisConnectFromDB();
  // Empties tblParts.
  void DeleteAllParts();
  // Opens PartsRecordset (every row of tblParts in the table's order).
  void GetPartsRS();
  void GetUserLabelRS();
  bool isConnected() const { return conn_ != nullptr; }
  bool hasParts() const { return parts_.recordCount() > 0; }
  db::Recordset& PartsRecordset() { return parts_; }

  // Appends the part line as a row (FileName empty, user fields UF_1..UF_20) and returns its
  // AutoIDNum. The recordset takes the row; the table is not read again.
  int64_t AddTheParts(const cPLPPart& part);
  // Deletes the rows of these keys (AutoIDNum) in one transaction: all or none. The recordset
  // is read again afterwards, also when the deletion failed.
  void DeleteParts(const std::vector<int64_t>& keys);
  // Stamps every row with the file's name and, with numberRows, numbers them 1, 2, 3 in the
  // table's order (otherwise the typed numbers stay).
  void StampRows(const std::string& fileTitle, bool numberRows);
  // Writes each mapping row's UserLabel (trimmed; Null gives "") into the tblUserLabels row of
  // the same field name; rows are never added. Opens the label rows itself when not open.
  void SaveTheUserDefinedColumnNames(db::Recordset& mapping);
  // Copies the released template onto target (a temporary file beside it, then a rename);
  // error 75 when the copy fails, the target left as it was.
  void CopyTemplateTo(const std::string& target);

 private:
  std::function<std::string()> path_;
  std::shared_ptr<db::Connection> conn_;
  db::Recordset parts_, labels_;
};

}  // namespace tsst::parts_processor

#pragma once
// A part grouping is the set of part lines of a parts list that hold one combination of values
// in the stock-definition columns (the layout's sort items, in their order). The station works a
// list grouping by grouping: the operator picks one, its parts are optimised against bars and
// cut, and its totals tell how much is left.
//
// PartGroupings is the ordered collection of the open list's groupings, numbered from 1, ordered
// by the stock fields in their sort order. Groupings are shared: a reader that holds one keeps it
// after a rebuild has replaced the collection.
//
// Every part line belongs to exactly one grouping. In a Text stock field an empty value (Null)
// and the empty text are one value, the empty text; text compares without regard to case. In a
// Long or Double field the lines without a value form a grouping of their own.
//
// A grouping's lines are selected with bound values (SelectionSQL and SelectionParams). FilterSQL
// and TypeSQL are texts only: they describe the grouping and serve as its key, by which a reader
// finds a grouping again after a rebuild. Equal values always give equal texts, and different
// values different texts; a text value is quoted with its quotes doubled. They are never to be
// run as SQL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cutlist/layout.h"
#include "platform/db/database.h"

namespace tsst::cutlist {

// What the groupings read of the profile-picture settings, handed in by the caller.
struct ProfileDiagramSettings {
  std::string DBName = "NONE";                    // ProfileDiagramDBName; "NONE": no picture
  std::string Folder = "C:\\ProfileDiagrams\\";   // ProfileDiagramFolder, ends in a backslash
  std::string Extension;                          // ProfileDiagramExtensionSelected, no dot
};

inline constexpr const char* kNoFileName = "No File Name";

// The state of a grouping's profile picture.
enum ProfileDiagramState : long {
  kProfileNotConfigured = 0,  // no profile field is configured
  kProfileNoName = 1,         // the first line names no picture
  kProfileFileMissing = 2,    // a name, but no such picture file
  kProfileFileFound = 3,      // the picture file exists
};

class cTypeMaterial {
 public:
  // The value table: the stock-definition values of this grouping as texts, numbered from 1.
  // Another number is error 9 "Subscript out of range".
  void SetNumSortItems(long n);
  long NumSortItems() const { return static_cast<long>(values_.size()); }
  void SetSortItemValue(long i, const std::string& value);
  const std::string& SortItemValue(long i) const;

  // Sum of LENGTH x QUANTITY and of QUANTITY over the grouping's lines; the cut-list run keeps
  // them current as parts are cut. The quantity's sum stays at the end of the 64-bit range
  // rather than passing it.
  double TotalLength() const { return totalLength_; }
  void setTotalLength(double v) { totalLength_ = v; }
  int64_t TotalQuantity() const { return totalQuantity_; }
  void setTotalQuantity(int64_t v) { totalQuantity_ = v; }

  // The rows of the cut-list run's grid that show this grouping; 0 until the run fills its grid.
  long HeaderRow() const { return headerRow_; }
  void setHeaderRow(long v) { headerRow_ = v; }
  long FirstRow() const { return firstRow_; }
  void setFirstRow(long v) { firstRow_ = v; }
  long LastRow() const { return lastRow_; }
  void setLastRow(long v) { lastRow_ = v; }

  // "MATERIAL = 'OAK' AND THICKNESS = 0.75 " (the key text), and the same condition after the
  // head of the grouping's query ("Select LENGTH, QUANTITY, Seq_Num from tblParts WHERE ...").
  const std::string& FilterSQL() const { return filterSQL_; }
  const std::string& TypeSQL() const { return typeSQL_; }

  // The grouping's lines: "SELECT ... FROM tblParts WHERE " + SelectionSQL(), with
  // SelectionParams() bound to its placeholders. Column names are checked and quoted.
  const std::string& SelectionSQL() const { return selectionSQL_; }
  const std::vector<db::Value>& SelectionParams() const { return selectionParams_; }

  long ProfileDiagramStatus() const { return profileStatus_; }
  void setProfileDiagramStatus(long v) { profileStatus_ = v; }
  const std::string& ProfileDiagramFileName() const { return profileFileName_; }
  void setProfileDiagramFileName(const std::string& v) { profileFileName_ = v; }
  const std::string& ProfileDiagramFilePath() const { return profileFilePath_; }
  void setProfileDiagramFilePath(const std::string& v) { profileFilePath_ = v; }

 private:
  friend class PartGroupings;

  std::vector<std::string> values_;
  double totalLength_ = 0;
  int64_t totalQuantity_ = 0;
  long headerRow_ = 0;
  long firstRow_ = 0;
  long lastRow_ = 0;
  std::string filterSQL_;
  std::string typeSQL_;
  std::string selectionSQL_;
  std::vector<db::Value> selectionParams_;
  long profileStatus_ = kProfileNotConfigured;
  std::string profileFileName_;
  std::string profileFilePath_;
};

class PartGroupings {
 public:
  // Replaces the collection with a new, empty one.
  void ResetPartGroupings();

  // Resets the collection and fills it from the open parts list and the layout's stock
  // definition. Any error of the database or of a value ends the build and goes to the caller;
  // the collection is then empty. Errors: no stock-definition item, a stock field, the length,
  // quantity, SEQ_NUM or profile column missing from tblParts (3265), a Long or Double stock value
  // that is not a number (13), a line without a length or quantity (94).
  void BuildPartGroupings(const std::shared_ptr<db::Connection>& list, const Layout& layout,
                          const ProfileDiagramSettings& profile);

  // The same build run off the loop, which turns meanwhile; the collection is replaced when the
  // build is done (emptied when it failed, the error then going to the caller). False: refused
  // while other long work runs, the collection left as it was.
  bool BuildPartGroupingsOffLoop(const std::shared_ptr<db::Connection>& list, const Layout& layout,
                                 const ProfileDiagramSettings& profile);

  long PartGroupingCount() const { return static_cast<long>(groupings_.size()); }
  // Grouping i, 1 being the first; another number is error 5.
  std::shared_ptr<cTypeMaterial> GetPartGrouping(long i) const;

 private:
  std::vector<std::shared_ptr<cTypeMaterial>> groupings_;
};

}  // namespace tsst::cutlist

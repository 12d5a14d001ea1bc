#pragma once
// A parts list (".tdb"; TSParts.mdb and QuickPartsTemplate.mdb share the format) is the work of
// one automatic cut-list run: tblParts with one row per part line (AutoIDNum key, SEQ_NUM,
// QUANTITY still to cut, ORIG_QTY once a run has opened it, LENGTH and the describing columns)
// and the optional tblUserLabels with the labels its columns were given.
//
// Here: the checks and changes a run makes when it opens a list, the writes it makes while it
// cuts, and the clean-up of the single cut list. Column names are matched without regard to
// case and always checked against the file's real columns; values are always bound.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutlist/cutlist_settings.h"
#include "cutlist/layout.h"
#include "platform/db/database.h"

namespace tsst::cutlist {

inline constexpr const char* kOlderVersionMessage =
    "This Cutlist was created with an older version of the Parts List Processor and can not be "
    "opened.";

// A message box the caller shows: its text and title.
struct Notice {
  std::string text;
  std::string title;
};

// Opens the list at the path (a Windows path text or a Linux path) as a file from outside.
std::shared_ptr<db::Connection> MakeConnection(const std::string& path);

// True when the list has a readable tblUserLabels.
bool HasUserLabelsTable(const std::shared_ptr<db::Connection>& list);

// Copies the list's own column labels into the layout database for good: for each tblUserLabels
// row (IDNum order) with a label, the first layout row with that DBName among those shown in the
// grids (GridCol order) gets the label, trimmed, when its trimmed GridLabel differs (case
// counts). Labels are display text: control characters are dropped and the length is capped.
// True when any label was written (the caller then reloads the layout).
bool UpdateUserLabelsDone(const std::shared_ptr<db::Connection>& list,
                          const std::string& layoutDbPath);

// True unless tblParts has a column named SEQ_NUM (any letter case); True also when tblParts
// cannot be read.
bool IsMissingSeq_Num(db::Connection& list);

// Adds ORIG_QTY as a copy of QUANTITY when the list has none; an existing one is left alone.
// Both steps happen together or not at all.
void CreateOrigQtyField(db::Connection& list);

// Rounds every LENGTH to three decimals (its text in the format "####0.000"), read and written as
// the number stored, whatever the column's declared type: a length held as text stays text.
void TrimLengthsInDatabase(db::Connection& list);

// The single cut-list clean-up: keeps no more rows than `cleanup` by deleting rows with
// quantity 0, lowest AutoIDNum first. Refuses (with the "Invalid Parameter." notice) when more
// rows than that still have a quantity; a quantity above 1 gives the "ERROR" notice.
struct CleanupResult {
  int deleted = 0;
  std::vector<Notice> notices;
};
CleanupResult DatabaseCleanup(db::Connection& list, int cleanup);

// Restore: every QUANTITY := ORIG_QTY times the multiplier; a Null ORIG_QTY is first filled from
// QUANTITY. Both together or not at all.
void SetAllRemQty(db::Connection& list, int multiplier);

// Writes a part's remaining quantity into the layout's quantity column of the row with that
// AutoIDNum. A row that is not there is an error, not a silent no-op.
void WriteRemainingQuantity(db::Connection& list, const Layout& layout, long autoIdNum,
                            long quantity);

// The opening of a list, as far as the file and the layout are concerned, in this order:
// connection; the list's labels into the layout (layout reloaded when any changed); the SEQ_NUM
// check (refused with kOlderVersionMessage); the layout's QUANTITY and LENGTH columns must exist
// in tblParts; ORIG_QTY; lengths rounded when the setting says so; the single cut-list clean-up.
// The last three change the list together or not at all.
// Errors are vb::Error (shown as "Error #: ..."); on any failure or refusal no connection is left
// open. A file that cannot be opened as a database is not thrown: its error text is handed back
// to be shown first, and the list is then refused as one without SEQ_NUM.
struct OpenedList {
  std::shared_ptr<db::Connection> connection;  // null when refused
  std::string connectionError;                 // "Error #: ..." when the file did not open
  std::string refusal;                         // the red message when refused
  bool layoutReloaded = false;
  CleanupResult cleanup;
};
OpenedList OpenPartsListFile(const std::string& path, Layout& layout,
                             const CutListSettings& settings);

// The same open run off the loop, which turns meanwhile (the caller shows the wait screen): the
// layout is worked on as a copy and replaced when the open is done. nullopt: refused while other
// long work runs, nothing opened.
std::optional<OpenedList> OpenPartsListFileOffLoop(const std::string& path, Layout& layout,
                                                   const CutListSettings& settings);

}  // namespace tsst::cutlist

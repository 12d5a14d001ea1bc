#pragma once
// The rules of the cut-list run that need no screen: the run's one copy of its state, the
// OPEN FILE folder rules, the list's sort, the grouping found again by its key, and the
// out-of-parts answer the pusher run asks for.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cutlist/part_groupings.h"
#include "platform/db/database.h"

namespace tsst::cutlist_run {

// The run's state; the screen holds exactly one, and nothing else keeps a copy.
struct RunState {
  std::shared_ptr<db::Connection> CutListConnection;  // null: no list
  long PartCount = 0;                                 // tblParts lines when the list was last read
  db::Sort PartsSort;                                 // the order the list's lines are shown in
  std::string OpenListPath;                           // the list open or being opened
  std::string OpenListBaseName;                       // the last OPEN FILE choice's name
  bool ListIsOpen = false;
  long CurrentGroupingNum = 0;
  std::string LastGroupingFilter;
  long SelectedRow = 0;
  long LastCheckedRow = 0;
  std::string SelectedSecOpText;  // the selected part's valid secondary operation, else ""
  double SelectedPartLength = 0;  // its length, with SelectedSecOpText
  long SavedSelectedRow = 0;      // the row selected when a bar length last started the optimiser
  // The bar length on its way to processing: the scanner's digits gathered so far, or a whole
  // length from the keypad or the reuse (the last length itself is the setting's).
  std::string EnteredLengthText;
  bool ConfigHasChanged = false;
  int ConversionStep = 0;
  std::string ConversionSourcePath, ConversionSourceTitle, ConversionTargetPath;
  bool Initialized = false;       // the first display's set-up has run
  bool AutoRunActive = false;     // the run is in charge of motion errors and lock-outs
  bool OwnsRedButton = false;     // "KE" goes to the run
};

inline constexpr const char* kCutlistsFolder = "C:\\Cutlists\\";

// The folder OPEN FILE starts in: the stored one, unless the Cutlists folder is forced and the
// stored one does not begin exactly (letter case counts) with it.
std::string StartingFolder(const std::string& lastPath, bool forceCutlistsFolder);

// The path lies in C:\Cutlists or below it. Both are compared as the files they name: mapped,
// "..", links and letter case resolved, then without regard to case.
bool InsideCutlistsFolder(const std::string& path);

// The dialog's filter: outside lists of the processor's extension too, when it can convert them.
std::string OpenFileFilter(bool plpAvailable, const std::string& extension);

// The folder of a chosen file with its trailing "\" as the settings store keeps it: a file
// under drive C: as a Windows path text ("C:\Cutlists\Jobs\").
std::string FolderOfChoice(const std::string& path);
// The file name of a path (after the last "\" or "/").
std::string FileNameOf(const std::string& path);
// The text before the last "." (the whole text when there is none).
std::string StripExtension(const std::string& name);
// ".tdb" in any letter case: a parts-list database; anything else an outside list to convert.
bool IsPartsListDatabase(const std::string& path);
// The database an outside list becomes: the same folder and name, extension ".tdb".
std::string ConversionTarget(const std::string& path);

// The order of the list's rows from the sort settings: real tblParts columns only (error 3265
// for another name), "ASC" or "DESC" only (error 3075 otherwise), the second key unless it is
// "NONE", and AutoIDNum last so that equal rows keep one order.
db::Sort PartsSort(db::Connection& list, const std::string& orderBy, const std::string& orderType,
                   const std::string& orderBy2, const std::string& orderType2);
// The same order as SQL text: quoted names and ASC/DESC.
std::string OrderByText(const db::Sort& sort);

// The number of the grouping whose key is the filter; 0 when none has it.
long FindGroupingByFilter(const cutlist::PartGroupings& groupings, const std::string& filter);

// 0: no list open or no rows; otherwise 2 when the grouping has at least one part left, else 1.
long OutOfPartsState(const RunState& state, const cutlist::PartGroupings& groupings);

// "Part Grouping 2 of 5".
std::string GroupingCaption(long n, long count);

}  // namespace tsst::cutlist_run

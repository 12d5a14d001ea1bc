#pragma once
// The data folder and its default databases, the event log and the profile-picture folder.
#include <string>

namespace tsst {

class DataFolders;

// What CheckRunTimeFolders found of the two quick databases.
struct RunTimeFolderResult {
  bool quickLayoutPresent = false;
  bool quickTemplatePresent = false;
};

// Decides the data folder from the program folder's name, creates the fixed folders, copies the
// example lists on the data folder's first creation and every missing default database.
// Never replaces an existing file; a step that fails is skipped. manualPartsFeature is turned
// off when either quick database is missing.
RunTimeFolderResult CheckRunTimeFolders(DataFolders& folders, bool& manualPartsFeature);

// Creates "C:\ProfileDiagrams" when missing.
void EnsureProfileDiagramFolder();

// Appends "<date> <time> - <message>" to TS_Error_Log.txt in the data folder, only while
// the log switch is on.
void WriteLog(const DataFolders& folders, const std::string& message);

}  // namespace tsst

#pragma once
// The rules of the output processes, without a window: the checks of a new process and of the
// changes to a chosen one, each in its fixed order and stopping at the first refusal with its
// message. The typed values are trimmed first; duplicates are found by comparing the values in
// memory without regard to letter case, so no typed text ever becomes part of a query.
#include <optional>
#include <string>
#include <vector>

namespace tsst::parts_processor {

// One process as the processes screen shows it.
struct ProcessValues {
  std::string description;
  std::string fileId;
  std::string saveFileTo;
};

struct ProcessRow {
  long autoId = 0;
  ProcessValues values;
};

// The messages of the two checks.
inline constexpr const char* kNeedDescription = "You need to enter a Description.";
inline constexpr const char* kDescriptionExists =
    "This Description already exists. Descriptions must be unique.";
inline constexpr const char* kNeedFileId = "You need to enter a FileID.";
inline constexpr const char* kFileIdExists = "This FileID already exists. FileIDs must be unique.";
inline constexpr const char* kNeedPath = "You need to enter or select a Path for SaveFileTo.";
inline constexpr const char* kMustHaveDescription = "You must have a Description.";
inline constexpr const char* kDescriptionMatches =
    "The Description matches an existing description. Descriptions must be unique.";
inline constexpr const char* kMustHaveFileId = "You must have a FileID.";
inline constexpr const char* kFileIdMatches =
    "The FileID matches an existing fileid. FileIDs must be unique.";
inline constexpr const char* kNothingChanged =
    "The edited values are the same as the current values. No changes have been made.";
inline constexpr const char* kChangesSaved = "The Changes have been Saved.";
// A FileID becomes part of a file name ("<base>_<FileID>.tdb"), so it may not name a folder.
inline constexpr const char* kFileIdNotAName =
    "A FileID can not hold \"/\", \"\\\" or a NUL character, nor be \".\" or \"..\".";

// Equal texts without regard to letter case (every alphabet, not only A to Z).
bool SameTextNoCase(const std::string& a, const std::string& b);

// The text without the blanks (and other white space) around it.
std::string TrimmedText(const std::string& text);

// True when a FileID cannot stand in a file name: it holds "/", "\" or NUL, or it is "." or "..".
bool FileIdRefused(const std::string& fileId);

// The check of a new process: values trimmed in place; the refusal's message, or nullopt when
// the process may be added.
std::optional<std::string> CheckNewProcess(ProcessValues& typed, const std::vector<ProcessRow>& rows);

// The check of the changes to rows[chosen] (its own row passed over in the duplicate tests):
// values trimmed in place; the refusal's message (kNothingChanged when the values differ from the
// row's only in letter case, or not at all), or nullopt when the changes may be stored.
std::optional<std::string> CheckProcessChanges(ProcessValues& typed, size_t chosen,
                                               const std::vector<ProcessRow>& rows);

}  // namespace tsst::parts_processor

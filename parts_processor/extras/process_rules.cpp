/*
 * Checks the typed values of an output process against the rows held in memory. Both checks trim
 * the caller's values first, so the tests and a later store work with the same texts, and then go
 * through Description, FileID and path in that order. The check of changes also passes over the
 * chosen row and refuses a change that alters nothing.
 */
#include "parts_processor/extras/process_rules.h"

#include <QString>

namespace tsst::parts_processor {

bool SameTextNoCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string TrimmedText(const std::string& text) {
  return QString::fromStdString(text).trimmed().toStdString();
}

bool FileIdRefused(const std::string& fileId) {
  // The length 3 keeps the NUL in the set of refused characters.
  return fileId.find_first_of(std::string("/\\\0", 3)) != std::string::npos || fileId == "." ||
         fileId == "..";
}

namespace {

void trim(ProcessValues& v) {
  v.description = TrimmedText(v.description);
  v.fileId = TrimmedText(v.fileId);
  v.saveFileTo = TrimmedText(v.saveFileTo);
}

// True when a row other than skip holds the value in the field, letter case ignored.
template <class Field>
bool taken(const std::vector<ProcessRow>& rows, std::optional<size_t> skip, const std::string& value,
           Field field) {
  for (size_t i = 0; i < rows.size(); ++i) {
    // Without this, a process that keeps its own Description would count as its own duplicate.
    if (skip && *skip == i) continue;
    if (SameTextNoCase(rows[i].values.*field, value)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> CheckNewProcess(ProcessValues& typed, const std::vector<ProcessRow>& rows) {
  trim(typed);
  if (typed.description.empty()) return kNeedDescription;
  if (taken(rows, std::nullopt, typed.description, &ProcessValues::description))
    return kDescriptionExists;
  if (typed.fileId.empty()) return kNeedFileId;
  // Tested after trimming, so " .. " is refused as "..".
  if (FileIdRefused(typed.fileId)) return kFileIdNotAName;
  if (taken(rows, std::nullopt, typed.fileId, &ProcessValues::fileId)) return kFileIdExists;
  if (typed.saveFileTo.empty()) return kNeedPath;
  return std::nullopt;
}

std::optional<std::string> CheckProcessChanges(ProcessValues& typed, size_t chosen,
                                               const std::vector<ProcessRow>& rows) {
  trim(typed);
  if (typed.description.empty()) return kMustHaveDescription;
  if (taken(rows, chosen, typed.description, &ProcessValues::description)) return kDescriptionMatches;
  if (typed.fileId.empty()) return kMustHaveFileId;
  if (FileIdRefused(typed.fileId)) return kFileIdNotAName;
  if (taken(rows, chosen, typed.fileId, &ProcessValues::fileId)) return kFileIdMatches;
  if (typed.saveFileTo.empty()) return kNeedPath;
  // Guards the index: with chosen past the end there is no row to compare with, and the changes
  // pass.
  if (chosen < rows.size()) {
    const ProcessValues& shown = rows[chosen].values;
    // All three must match: "EB" typed as "eb" alone is no change, but with a new folder it is.
    if (SameTextNoCase(typed.saveFileTo, shown.saveFileTo) &&
        SameTextNoCase(typed.description, shown.description) &&
        SameTextNoCase(typed.fileId, shown.fileId))
      return kNothingChanged;
  }
  return std::nullopt;
}

}  // namespace tsst::parts_processor

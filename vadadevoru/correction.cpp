/*
 * Turns a file of measured stop errors into a table in drive counts and looks up the error to add
 * to a target. Parsing is kept apart from the table, so a file can be checked without touching the
 * one in use. Loading fills the table, ApplyCorrection searches it and leaves the error it added
 * in lastError_, and RemoveCorrection takes that same error off later reports.
 */
#include "vadadevoru/correction.h"

#include <errno.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "config/api/operator_notices.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// Empty fields are kept, so "1,2," gives three fields and an empty line gives one; the caller
// relies on the exact count.
std::vector<std::string> splitAtCommas(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

}  // namespace

std::optional<std::vector<CorrectionRow>> ReadCorrectionFile(const std::string& path, bool* valid,
                                                             std::string* error) {
  const auto file = fs::resolveNoCase(fs::mapPathOrInvalid(path));
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = errno == EACCES ? "Permission denied" : "File not found";
    return std::nullopt;
  }
  std::stringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "Path/File access error";
    return std::nullopt;
  }
  // Lines end in CR LF, CR or LF.
  std::string text = all.str();
  std::vector<CorrectionRow> rows;
  bool ok = true;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (end != std::string::npos && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    const auto fields = splitAtCommas(line);
    if (fields.size() != 2) continue;
    if (!vb::IsNumeric(fields[0]) || !vb::IsNumeric(fields[1])) {
      // Reading stops here, but the rows before this line are still returned; only the valid flag
      // tells the caller not to use them.
      ok = false;
      break;
    }
    rows.push_back({vb::CDbl(fields[0]), vb::CDbl(fields[1])});
  }
  if (valid) *valid = ok && rows.size() >= 2;
  return rows;
}

Correction::Correction(const Services& services, OperatorNotices& notices)
    : services_(services), notices_(notices) {}

std::string Correction::CorrectionFilePath() const {
  return services_.folders.DataFolder() + "\\ErrorCompensation\\InchCorrection.csv";
}

void Correction::LoadCorrectionTable() {
  // Everything is reset before the early returns below, so a missing or invalid file cannot leave
  // the previous table correcting targets.
  lastError_ = 0;
  loaded_ = false;
  table_.clear();
  const std::string path = CorrectionFilePath();
  if (!fs::fileExists(path)) return;
  bool valid = false;
  std::string error;
  auto rows = ReadCorrectionFile(path, &valid, &error);
  if (!rows) {
    notices_.Tell(error);
    return;
  }
  if (!valid) {
    notices_.Tell("Invalid data in InchCorrection.csv");
    return;
  }
  // Equal positions keep their file order, so the later row of a pair wins the search.
  std::stable_sort(rows->begin(), rows->end(),
                   [](const CorrectionRow& a, const CorrectionRow& b) { return a.position < b.position; });
  const double scale = services_.settings.DriveScale(0);
  // With 3468 counts an inch and a home offset of 0.5, the row "10,0.01" becomes position 34680 +
  // 1734 = 36414 and error 34.68. The offset shifts positions only, since an error is a
  // difference.
  const double offsetCounts = services_.settings.HomeOffset(0) * scale;
  for (auto& r : *rows) {
    r.position = r.position * scale + offsetCounts;
    r.error *= scale;
  }
  table_ = std::move(*rows);
  loaded_ = true;
}

double Correction::ApplyCorrection(double target) {
  // Cleared first, so a target below the first row does not leave an earlier target's error for
  // RemoveCorrection.
  lastError_ = 0;
  double result = target;
  if (loaded_) {
    const CorrectionRow* hit = nullptr;
    for (const auto& r : table_) {
      if (r.position <= target) hit = &r;
      else break;
    }
    if (hit) {
      result = target + hit->error;
      lastError_ = hit->error;
    }
  }
  if (result <= 0) result = 1;
  return result;
}

// Removes the file only; the table in memory goes on correcting until LoadCorrectionTable runs
// again.
void Correction::DeleteCorrectionFile() {
  const std::string path = CorrectionFilePath();
  if (fs::fileExists(path)) fs::deleteFile(path);
}

// Invalid content returns false without a notice, so the caller has to tell the operator.
bool ValidateCorrectionFile(const std::string& path, OperatorNotices& notices) {
  bool valid = false;
  std::string error;
  if (!ReadCorrectionFile(path, &valid, &error)) {
    notices.Tell(error);
    return false;
  }
  return valid;
}

}  // namespace tsst

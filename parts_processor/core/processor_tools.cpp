/*
 * Turns operator entries into checked numbers, splits parts-list text into lines, compares paths
 * as files on disk, reports trapped errors and fits a grid to its contents. Both entry checks go
 * through RequiredNumber and EntryNumber before they test the bound, so they agree on what a
 * number is and differ only in rounding, range and how the bound is written. The path checks map a
 * text to the host's file system first and then compare what it resolves to. No state is kept
 * between calls, and results go back through return values, reference parameters, the callback,
 * the notices or the grid.
 */
#include "parts_processor/core/processor_tools.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "config/api/operator_notices.h"
#include "platform/fs/paths.h"
#include "platform/ui/grid.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A bound as the messages show it: its shortest decimal form (0, 0.5, 12).
std::string boundText(double bound) { return vb::CStr(bound); }

// The bound comes twice, as a number to compare and as the text to show, so each caller formats
// its own type. With value 0 and bound 0, orEqual accepts and the strict form answers "must be >
// 0".
bool checkBound(const std::string& fieldName, double value, double bound, const std::string& shown,
                bool orEqual, std::string& message) {
  if (orEqual ? value >= bound : value > bound) return true;
  message = fieldName + (orEqual ? " must be >= " : " must be > ") + shown;
  return false;
}

}  // namespace

vb::Error TrappedError(const std::exception& e, int number, const char* source) {
  // The cast looks at the exception's real type, so a vb::Error caught as std::exception keeps its
  // own number and source, and the ones passed in are ignored.
  if (const auto* v = dynamic_cast<const vb::Error*>(&e)) return *v;
  return source ? vb::Error(number, e.what(), source) : vb::Error(number, e.what());
}

void ShowErrorBox(OperatorNotices& notices, const vb::Error& e) {
  notices.Tell(e.report("Error: "));
}

void ShowErrorBox(OperatorNotices& notices, const std::exception& e, int number,
                  const char* source) {
  ShowErrorBox(notices, TrappedError(e, number, source));
}

std::string TrimBlanks(const std::string& text) {
  // b and e bound a half-open range. For " \t a b\t " they stop at 3 and 6, which gives "a b"; for
  // blanks only they meet and the result is empty.
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// Checks the shape by hand first and converts afterwards, because from_chars alone would also take
// "inf" and "nan" and would refuse a leading "+".
std::optional<double> EntryNumber(const std::string& text) {
  const std::string t = TrimBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // Points behind the sign, which is put back at the end.
  const char* first = t.data() + i;
  size_t digits = 0, points = 0;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      ++digits;
    else if (t[i] == '.')
      ++points;
    else
      return std::nullopt;
  }
  // Refuses "." and "e3" for having no digit before the exponent, and "1.2.3" for its second
  // point.
  if (digits == 0 || points > 1) return std::nullopt;
  if (i < t.size()) {
    // The exponent: a sign of its own and at least one digit.
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size()) return std::nullopt;
    for (; i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
  }
  double v = 0;
  const char* last = t.data() + t.size();
  // from_chars ignores the locale. "1e400" comes back with an error code, and end must reach last
  // so that no text is left unread.
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

namespace {

// The entry as a number, or the message saying why it is none (empty, or not a number).
std::optional<double> RequiredNumber(const std::string& fieldName, const std::string& text,
                                     std::string& message) {
  if (TrimBlanks(text).empty()) {
    message = "Value required for " + fieldName + ".";
    return std::nullopt;
  }
  const auto number = EntryNumber(text);
  if (!number) message = "Value entered for " + fieldName + " can not be evaluated as a number.";
  return number;
}

}  // namespace

bool ValidateDoubleEntry(const std::string& fieldName, const std::string& text, double& value,
                         double bound, bool orEqual, std::string& message) {
  const auto number = RequiredNumber(fieldName, text, message);
  if (!number) return false;
  // Written before the bound is tested, so a refused entry such as 0.25 against a minimum of 0.5
  // still reaches the caller.
  value = *number;
  return checkBound(fieldName, value, bound, boundText(bound), orEqual, message);
}

bool ValidateLongEntry(const std::string& fieldName, const std::string& text, long& value,
                       long bound, bool orEqual, std::string& message) {
  const auto number = RequiredNumber(fieldName, text, message);
  if (!number) return false;
  // Halves go to the even neighbour (the default rounding mode).
  const double rounded = std::nearbyint(*number);
  // Tested before the cast, since converting a double that doesn't fit is undefined, and against
  // fixed 32-bit limits because long is wider on some platforms. The rounded number counts:
  // 2147483647.4 passes and 2147483647.5 doesn't.
  if (rounded < -2147483648.0 || rounded > 2147483647.0) {
    message = "Value entered for " + fieldName + " is too large for a whole number.";
    return false;
  }
  value = static_cast<long>(rounded);
  return checkBound(fieldName, static_cast<double>(value), static_cast<double>(bound),
                    std::to_string(bound), orEqual, message);
}

// "a\r\n\rb" gives "a", "" and "b". A return at the very end adds no empty line after it, and an
// empty text gives no call. The views point into text, so a callback that keeps a line must copy
// it.
void ForEachPartsLine(std::string_view text, const std::function<void(std::string_view)>& each) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
      each(text.substr(start));
      return;
    }
    each(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
}

std::string FolderOfPath(const std::string& path) {
  const auto slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(0, slash);
}

std::string RememberedPath(const std::string& stored) {
  // Only a leading "/" marks a host path; other texts are returned unchecked.
  if (stored.empty() || stored.front() != '/') return stored;
  if (!fs::mapPath(stored)) return "";
  std::string station = fs::stationPath(stored);
  return station.front() == '/' ? "" : station;
}

namespace {

// The file a path text names on disk, resolved as far as it exists; nullopt when the path is
// refused (another drive, a relative path).
std::optional<std::filesystem::path> onDisk(const std::string& path) {
  auto mapped = fs::mapPath(path);
  if (!mapped) return std::nullopt;
  std::error_code ec;
  auto resolved = fs::resolveNoCase(*mapped);
  // Unlike canonical, this accepts a path whose last parts don't exist, so a file not yet created
  // can still be compared.
  auto canonical = std::filesystem::weakly_canonical(resolved, ec);
  return ec ? resolved.lexically_normal() : canonical;
}

// Goes from cheap to thorough: equal texts settle it without the disk, then the files themselves,
// then the resolved paths.
bool sameFile(const std::string& chosen, const std::string& own) {
  if (vb::UCase(vb::Trim(chosen)) == vb::UCase(vb::Trim(own))) return true;
  const auto a = onDisk(vb::Trim(chosen));
  const auto b = onDisk(own);
  if (!a || !b) return false;
  std::error_code ec;
  if (std::filesystem::exists(*a, ec) && std::filesystem::exists(*b, ec)) {
    // Recognises hard links, whose resolved paths stay different. If the check fails, the path
    // comparison below decides.
    const bool same = std::filesystem::equivalent(*a, *b, ec);
    if (!ec) return same;
  }
  return *a == *b;
}

}  // namespace

// Stricter than sameFile: nothing is trimmed, equal texts alone don't match, and a path that can't
// be resolved gives false.
bool SameFileOnDisk(const std::string& a, const std::string& b) {
  const auto pa = fs::mapPath(a), pb = fs::mapPath(b);
  if (!pa || !pb) return false;
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(fs::resolveNoCase(*pa), ea);
  const auto cb = std::filesystem::weakly_canonical(fs::resolveNoCase(*pb), eb);
  if (ea || eb) return false;
  if (ca == cb) return true;
  std::error_code e;
  return std::filesystem::equivalent(ca, cb, e) && !e;
}

bool IsProcessorDatabase(const std::string& dataFolder, const std::string& prefix,
                         const std::string& path, OperatorNotices& notices) {
  try {
    for (const char* name : {"TOPartsFileTemplate.mdb", "PLPDef.mdb", "ManualPartsTemplate.mdb"}) {
      if (sameFile(path, dataFolder + "\\" + name)) return true;
    }
    // The prefix is joined without a separator, so it has to bring its own dot, as in "ABC.".
    return !prefix.empty() && sameFile(path, dataFolder + "\\" + prefix + "PLPDef.mdb");
  } catch (const std::exception& e) {
    ShowErrorBox(notices, e, 5);
  }
  // A file that cannot be judged counts as one of the processor's own.
  return true;
}

void AutoSizeGrid(ui::Grid& grid, double maxWidth, double maxHeight) {
  float needW = 0;
  for (int c = 0; c < grid.Cols(); ++c) {
    if (!grid.ColHidden(c)) needW += static_cast<float>(grid.ColWidth(c));
  }
  // Adds what the frame takes, measured as outer less client width, and 10 twips to spare.
  needW += static_cast<float>(grid.Width() - grid.ClientWidth()) + 10.0f;
  grid.setWidth(maxWidth > needW ? needW : maxWidth);

  float needH = 0;
  for (int r = 0; r < grid.Rows(); ++r) needH += static_cast<float>(grid.RowHeight(r));
  needH += static_cast<float>(grid.Height() - grid.ClientHeight());
  // Rows that need more than the largest height get that height and scroll.
  grid.setHeight(maxHeight > needH ? needH : maxHeight);
}

}  // namespace tsst::parts_processor

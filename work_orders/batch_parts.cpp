/*
 * Keeps one text file per batch part and works out how many cuts a batch load needs. File names go
 * through fileOf, which maps the stored folder text to a real path and refuses names that would
 * leave the folder; Read, Save and Delete build on the path it returns, and an empty path stops
 * each of them. The counting functions hold no state: they turn the caption texts into numbers
 * afresh on each call. The two key classes carry just the flags that decide what the next key
 * does.
 */
#include "work_orders/batch_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "platform/fs/paths.h"
#include "platform/ini/ini.h"
#include "platform/vb/vb.h"

namespace tsst::work_orders {

namespace stdfs = std::filesystem;

namespace {

constexpr char kSection[] = "DETAILS";

bool endsWithTxt(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".txt";
}

}  // namespace

bool BatchPartFiles::FolderExists() const { return fs::folderExists(folder_()); }

std::vector<std::string> BatchPartFiles::List() const {
  std::vector<std::string> names;
  const auto folder = fs::mapPath(folder_());
  if (!folder) return names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields no entries, so the list comes back empty
  // instead of throwing here.
  for (const auto& e : stdfs::directory_iterator(fs::resolveNoCase(*folder), ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file(ec) && endsWithTxt(name)) names.push_back(name);
  }
  // The directory gives its entries in no set order. The sort compares bytes, so capitals come
  // before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

stdfs::path BatchPartFiles::fileOf(const std::string& fileName) const {
  const auto folder = fs::mapPath(folder_());
  if (!folder || !RefusePartNumber(fileName).empty()) return {};
  const stdfs::path dir = fs::resolveNoCase(*folder);
  const stdfs::path file = fs::findNoCase(dir, fileName);
  // The part number names a file of this folder and nothing else.
  if (file.parent_path() != dir) return {};
  return file;
}

BatchPart BatchPartFiles::Read(const std::string& fileName) const {
  BatchPart p;
  // The part number is set before the file is looked up, so a file that has gone still shows its
  // name: "B-7.TXT" gives "B-7".
  p.partNo = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
  const stdfs::path file = fileOf(fileName);
  if (file.empty()) return p;
  IniFile ini(file);
  p.cutLength = ini.get(kSection, "CutLength");
  p.millLength = ini.get(kSection, "MillLengthPartNo");
  return p;
}

std::string BatchPartFiles::Save(const BatchPart& part) const {
  // The bare number is checked before ".txt" is added: "end." would pass inside "end..txt", since
  // only the last character is tested for a dot or blank.
  if (std::string why = RefusePartNumber(part.partNo); !why.empty()) return why;
  const stdfs::path file = fileOf(part.partNo + ".txt");
  // Written only where the station writes (never beside the program).
  if (file.empty() || !FolderExists() || !fs::mapPathForWriting(file.string()))
    return "The batch parts folder cannot be found.";
  IniFile ini(file);
  if (!ini.set(kSection, "CutLength", part.cutLength) ||
      !ini.set(kSection, "MillLengthPartNo", part.millLength))
    return "The entries cannot be stored.";
  std::string error;
  if (!ini.save(&error)) return "The part could not be saved: " + error;
  return {};
}

std::string BatchPartFiles::Delete(const std::string& fileName) const {
  const stdfs::path file = fileOf(fileName);
  std::error_code ec;
  // symlink_status does not follow links, so a link bearing the name is refused, as is a folder.
  if (file.empty() || !stdfs::is_regular_file(stdfs::symlink_status(file, ec)))
    return "The part file " + fileName + " cannot be found.";
  if (!fs::deleteFile(file.string())) return "The part file " + fileName + " could not be deleted.";
  return {};
}

std::string BatchPartFiles::RefusePartNumber(const std::string& partNo) {
  const std::string refused = "A Part Number cannot hold \\ / : * ? \" < > | or end in a dot or a blank.";
  if (partNo.empty()) return "Must have a Part Number.";
  if (partNo == "." || partNo == "..") return refused;
  // Unsigned, because as signed characters the bytes above 0x7F would be negative, fall below 0x20
  // and be refused.
  for (unsigned char c : partNo)
    if (c < 0x20 || c == 0x7F || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
      return refused;
  if (partNo.back() == '.' || partNo.back() == ' ') return refused;
  return {};
}

std::string CheckPartEntry(const BatchPart& part) {
  if (part.partNo.empty()) return "Must have a Part Number.";
  if (!vb::IsNumeric(part.cutLength)) return "Cut Length must be a valid number.";
  if (part.millLength.empty()) return "Must have a Material Type.";
  return BatchPartFiles::RefusePartNumber(part.partNo);
}

bool PartEntryKeys::SendAKey(char key, std::array<std::string, 3>& texts) {
  // One key uses up SHIFT whatever it is: a digit, a backspace, or a key under CAPS.
  if (ShiftOn == 1 || CapsOn == 1)
    ShiftOn = 0;
  else
    key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  if (ActiveField < 0 || ActiveField > 2) return true;
  std::string& t = texts[static_cast<size_t>(ActiveField)];
  if (key == 8) {
    if (t.empty()) return false;
    t.pop_back();
  } else {
    t += key;
  }
  return true;
}

long WholeOf(const std::string& text) {
  return static_cast<long>(vb::Round(vb::Val(text)));
}

long PiecesLoaded(const BatchValues& v) { return std::max(1L, WholeOf(v.numLoaded)); }

bool QuantityMet(const BatchValues& v) {
  const long wanted = WholeOf(v.qty);
  return wanted != 0 && wanted - WholeOf(v.completed) <= 0;
}

// Refusals come first. With a quantity, the pieces left are divided by the stack and rounded up:
// 11 wanted, 0 done, 5 loaded gives 11 / 5 = 2, and 1 more for the remainder, so 3 cuts.
CutPlan PlanCuts(const BatchValues& v, double stock, double kerf) {
  const double cut = vb::Val(v.part.cutLength);
  if (!(cut > 0)) return {0, "Must select a valid part length > 0"};
  if (QuantityMet(v)) return {0, "The desired quantity has been met."};
  const long wanted = WholeOf(v.qty);
  const long loaded = PiecesLoaded(v);
  double cuts = 0;
  if (wanted != 0) {
    const long left = wanted - WholeOf(v.completed);
    cuts = left / loaded + (left % loaded != 0 ? 1 : 0);
  } else {
    // No quantity set: 96 of stock and a cut of 10 give 96 / 7 = 13.7, so 14. A cut of 300 gives
    // 0.46, which rounds to 0 and is refused below.
    cuts = vb::Round(stock / (cut * 0.7));
  }
  // The list is counted with a 16-bit index: beyond it, as many as one board can hold.
  if (cuts > 32768) cuts = std::floor(stock / (cut + kerf)) + 1;
  if (cuts < 1) return {0, "No Parts Could Be Found That Fit The Clear Span(s)."};
  return {static_cast<long>(cuts), {}};
}

std::string CountCut(const BatchValues& v) {
  return std::to_string(static_cast<long>(vb::Round(vb::Val(v.completed) + vb::Val(v.numLoaded))));
}

void StockLengthKeys::Append(std::string& text, char c) {
  if (ClearOnNextKey) {
    text.clear();
    ClearOnNextKey = false;
  }
  text += c;
}

// While the shown length is still untouched, one backspace removes all of it, not just its last
// character.
void StockLengthKeys::BackSpace(std::string& text) {
  if (text.empty()) return;
  if (ClearOnNextKey) {
    text.clear();
    ClearOnNextKey = false;
  } else {
    text.pop_back();
  }
}

}  // namespace tsst::work_orders

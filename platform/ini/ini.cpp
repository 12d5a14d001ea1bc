#include "platform/ini/ini.h"

#include <algorithm>
#include <cctype>

#include "platform/fs/paths.h"

namespace tsst {

namespace {

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool sameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The section a header line names, or false when the line is no header.
bool headerName(const std::string& line, std::string* name) {
  std::string t = trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  // The last "]" closes the name, so a name that holds "]" of its own is found again.
  auto close = t.rfind(']');
  if (close == std::string::npos) return false;
  *name = trim(t.substr(1, close - 1));
  return true;
}

bool keyOf(const std::string& line, std::string* key, std::string* value) {
  auto eq = line.find('=');
  if (eq == std::string::npos) return false;
  *key = trim(line.substr(0, eq));
  if (value) *value = line.substr(eq + 1);
  return true;
}

constexpr size_t kMaxValue = 511;

}  // namespace

IniFile::IniFile(std::filesystem::path file)
    : file_(std::move(file)),
      mode_(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read) {
  auto bytes = fs::readFile(file_);
  if (!bytes || bytes->empty()) return;
  const std::string& s = *bytes;
  auto lf = s.find('\n');
  eol_ = (lf != std::string::npos && lf > 0 && s[lf - 1] == '\r') || lf == std::string::npos
             ? "\r\n"
             : "\n";
  // A lone CR ends a line as LF and CR LF do, so no value ever holds one (a value with a line
  // break could not be written back). NUL characters are dropped for the same reason.
  size_t start = 0;
  while (start < s.size()) {
    auto brk = s.find_first_of("\r\n", start);
    if (brk == std::string::npos) {
      lines_.push_back(s.substr(start));
      endsWithEol_ = false;
      break;
    }
    lines_.push_back(s.substr(start, brk - start));
    start = brk + 1;
    if (s[brk] == '\r' && start < s.size() && s[start] == '\n') ++start;
  }
  for (auto& line : lines_) line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
}

int IniFile::findSection(const std::string& section) const {
  std::string name;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (headerName(lines_[i], &name) && sameNoCase(name, trim(section))) return static_cast<int>(i);
  return -1;
}

int IniFile::sectionEnd(int header) const {
  std::string name;
  for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i)
    if (headerName(lines_[i], &name)) return static_cast<int>(i);
  return static_cast<int>(lines_.size());
}

int IniFile::findKey(int header, const std::string& key) const {
  std::string k;
  const std::string want = trim(key);
  for (int i = header + 1, end = sectionEnd(header); i < end; ++i) {
    const std::string& line = lines_[static_cast<size_t>(i)];
    std::string t = trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (keyOf(line, &k, nullptr) && sameNoCase(k, want)) return i;
  }
  return -1;
}

bool IniFile::has(const std::string& section, const std::string& key) const {
  int h = findSection(section);
  return h >= 0 && findKey(h, key) >= 0;
}

std::string IniFile::exact(const std::string& section, const std::string& key) const {
  int h = findSection(section);
  int k = h < 0 ? -1 : findKey(h, key);
  if (k < 0) return "";
  std::string name, value;
  keyOf(lines_[static_cast<size_t>(k)], &name, &value);
  return value;
}

std::string IniFile::get(const std::string& section, const std::string& key) const {
  std::string value = getWhole(section, key);
  if (value.size() > kMaxValue) value.resize(kMaxValue);
  return value;
}

std::string IniFile::getWhole(const std::string& section, const std::string& key) const {
  int h = findSection(section);
  if (h < 0) return "";
  int k = findKey(h, key);
  if (k < 0) return "";
  std::string name, value;
  keyOf(lines_[static_cast<size_t>(k)], &name, &value);
  value = trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

bool IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
  auto bad = [](const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; };
  if (trim(section).empty() || trim(key).empty() || bad(section) || bad(key) || bad(value))
    return false;
  // A key that would read as a comment, a section header or another key is never found again.
  const std::string name = trim(key);
  if (name[0] == ';' || name[0] == '[' || name.find('=') != std::string::npos) return false;
  const std::string line = trim(key) + "=" + value;
  int h = findSection(section);
  if (h < 0) {
    if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + trim(section) + "]");
    lines_.push_back(line);
    return true;
  }
  int k = findKey(h, key);
  if (k >= 0) {
    // The key keeps the spelling it has in the file; only its value changes.
    std::string existing;
    keyOf(lines_[static_cast<size_t>(k)], &existing, nullptr);
    lines_[static_cast<size_t>(k)] = existing + "=" + value;
    return true;
  }
  // After the section's last non-blank line, so a blank line before the next section stays.
  int end = sectionEnd(h);
  int at = end;
  while (at - 1 > h && trim(lines_[static_cast<size_t>(at - 1)]).empty()) --at;
  lines_.insert(lines_.begin() + at, line);
  return true;
}

std::string IniFile::text() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i];
    if (i + 1 < lines_.size() || endsWithEol_) out += eol_;
  }
  return out;
}

bool IniFile::save(std::string* error) const {
  // An existing file keeps its permissions, narrowed to the mode asked for (never widened).
  // A read-only file is refused by the atomic write itself.
  std::error_code ec;
  auto mode = mode_;
  if (std::filesystem::exists(file_, ec)) {
    auto cur = std::filesystem::status(file_, ec).permissions();
    if (!ec)
      mode = (cur & mode_) | std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  }
  return fs::writeFileAtomic(file_, text(), mode, error);
}

std::string ReadIni(const std::string& section, const std::string& key, const std::string& file) {
  auto p = fs::mapPath(file);
  if (!p) return "";
  return IniFile(fs::resolveNoCase(*p)).get(section, key);
}

bool WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file) {
  auto p = fs::mapPathForWriting(file);
  if (!p) return false;
  IniFile ini(fs::resolveNoCase(*p));
  return ini.set(section, key, value) && ini.save();
}

}  // namespace tsst

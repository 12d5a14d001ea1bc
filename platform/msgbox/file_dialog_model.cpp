#include "platform/msgbox/file_dialog_model.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/fs/paths.h"

namespace tsst {

namespace stdfs = std::filesystem;

namespace {

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const auto at = s.find(by, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return lower(x) < lower(y); });
}

// Glob matching with "*" and "?", letters in either case.
bool globMatch(const char* name, const char* pattern) {
  const char* starAt = nullptr;
  const char* resumeName = nullptr;
  while (*name) {
    if (*pattern == '*') {
      starAt = pattern++;
      resumeName = name;
    } else if (*pattern == '?' || (*pattern && lower(*pattern) == lower(*name))) {
      ++pattern;
      ++name;
    } else if (starAt) {
      pattern = starAt + 1;
      name = ++resumeName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// The segments of p below drive C: once links are followed as the system follows them (a
// dangling link too: a save through it would create its target), or nullopt when p lies outside.
// A path holding a NUL is outside: the system would read it only up to the NUL, so "C/..\0"
// would name C:'s parent while its text still seems to lie below C:.
std::optional<std::vector<std::string>> belowDrive(const stdfs::path& p) {
  if (p.native().find('\0') != std::string::npos) return std::nullopt;
  const auto place = fs::followLinks(p);
  const auto drive = fs::followLinks(FileDialogModel::driveRoot());
  if (!place || !drive) return std::nullopt;
  const auto rel = place->lexically_relative(*drive);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  std::vector<std::string> out;
  for (const auto& part : rel)
    if (part != ".") out.push_back(part.string());
  return out;
}

bool isFolder(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::is_directory(p, ec);
}

bool isFile(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::is_regular_file(p, ec);
}

// Names typed in the file-name box: several in double quotes ("a.csv" "b.csv"), else the whole
// text as one name.
std::vector<std::string> typedNames(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return {};
  if (t.front() != '"') return {t};
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = t.find('"', at)) != std::string::npos) {
    const auto end = t.find('"', at + 1);
    const std::string name = trim(t.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    if (!name.empty()) out.push_back(name);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

std::string pathNotFound(const std::string& name) {
  return name + "\nPath does not exist.\nCheck the path and try again.";
}

std::string fileNotFound(const std::string& name) {
  return name + "\nFile not found.\nCheck the file name and try again.";
}

// The name part of a typed path: after the last separator, or after a drive's colon, which leads
// to a drive of its own.
std::string namePart(const std::string& typed) {
  const auto separator = typed.find_last_of("\\/");
  std::string name = separator == std::string::npos ? typed : typed.substr(separator + 1);
  if (separator == std::string::npos && name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  return name;
}

// A typed path that ends in a separator ("Old\"), or in "." or "..", names a folder, never a
// file: the system would drop what ends it and write the folder's own name as a file's.
bool namesAFolder(const std::string& typed) {
  const std::string name = namePart(typed);
  return name.empty() || name == "." || name == "..";
}

// Why a name typed to be saved cannot name a Windows file, or nothing when it can: the station's
// files keep the names Windows gives them. Only the name part counts, which is the name written
// once a path naming a folder is refused (namesAFolder): the folders of a typed path exist
// already. A name holding one of \ / : * ? " < > | or a control character is not valid, and the
// devices' names (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9) stand for the device whatever
// their case and extension ("con.tdb" too, so the dialog's default extension changes nothing).
std::optional<std::string> notAFileName(const std::string& typed) {
  const std::string name = namePart(typed);
  if (std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view(":*?\"<>|").find(c) != std::string_view::npos;
      }))
    return typed + "\nThe file name is not valid.\nA file name cannot hold a control character or "
                   "any of these: \\ / : * ? \" < > |";
  std::string device = name.substr(0, name.find('.'));
  std::transform(device.begin(), device.end(), device.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  const bool numbered = device.size() == 4 &&
                        (device.starts_with("COM") || device.starts_with("LPT")) &&
                        device[3] >= '1' && device[3] <= '9';
  if (numbered || device == "CON" || device == "PRN" || device == "AUX" || device == "NUL")
    return typed +
           "\nThe file name is reserved for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to "
           "LPT9).\nChoose another name and try again.";
  return std::nullopt;
}

// Why a file cannot be made under this name in its folder, or nothing when it can: a name the
// folder's file system cannot hold, counted in bytes as the system counts it (a letter outside
// plain A to Z takes two or more), the dialog's extension included, nor the name of what the
// file needs beside it (its name and `companion`, a database's journal). The name so long is
// shown shortened, and the limit told is the one for this file.
std::optional<std::string> tooLong(const std::string& typed, const stdfs::path& file,
                                   const std::string& companion) {
  const size_t room = fs::longestFileName(file.parent_path(), companion.size());
  if (file.filename().string().size() <= room) return std::nullopt;
  // A message box grows as wide as its longest line and no wider than the desktop.
  return fs::shortenedForShowing(typed, 30) +
         "\nThe file name is too long.\nA file name can hold at most " + std::to_string(room) +
         " characters, its extension included;\nan accented letter or other special character "
         "counts as two or more.\nChoose a shorter name and try again.";
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<FileFilter> out;
  if (!filter.empty()) {
    const auto pieces = split(filter, '|');
    for (size_t i = 0; i < pieces.size(); i += 2) {
      FileFilter f{trim(pieces[i]), {}};
      if (i + 1 < pieces.size())
        for (const auto& p : split(pieces[i + 1], ';'))
          if (!trim(p).empty()) f.patterns.push_back(trim(p));
      if (f.description.empty() && f.patterns.empty()) continue;
      if (f.patterns.empty()) f.patterns.push_back("*");
      out.push_back(std::move(f));
    }
  }
  if (out.empty()) out.push_back({"", {"*"}});
  return out;
}

bool MatchesFilePattern(const std::string& name, const std::string& pattern) {
  if (pattern == "*.*") return true;  // every name, with or without a dot
  return globMatch(name.c_str(), pattern.c_str());
}

stdfs::path FileDialogModel::driveRoot() { return fs::homeFolder() / "C"; }

FileDialogModel::FileDialogModel(FileDialogMode mode, const std::string& filter,
                                 const std::string& initialFolder,
                                 const std::string& defaultExtension,
                                 const std::string& companionSuffix)
    : mode_(mode),
      filters_(ParseFileFilter(filter)),
      defaultExtension_(defaultExtension),
      companionSuffix_(companionSuffix) {
  std::error_code ec;
  stdfs::create_directories(driveRoot(), ec);  // drive C: is always there
  if (trim(initialFolder).empty()) return;
  const auto mapped = fs::mapPath(trim(initialFolder));
  if (!mapped) return;
  auto below = belowDrive(fs::resolveNoCase(*mapped));
  if (!below) return;
  // A file names its folder; a missing folder the nearest one above it that exists.
  relative_ = std::move(*below);
  while (!relative_.empty() && !isFolder(folder())) relative_.pop_back();
}

void FileDialogModel::selectFilter(int index) {
  if (index >= 0 && index < static_cast<int>(filters_.size())) filterIndex_ = index;
}

stdfs::path FileDialogModel::folder() const {
  auto p = driveRoot();
  for (const auto& part : relative_) p /= part;
  return p;
}

std::string FileDialogModel::folderText() const {
  std::string text = "C:\\";
  for (size_t i = 0; i < relative_.size(); ++i) text += (i ? "\\" : "") + relative_[i];
  return text;
}

std::vector<std::string> FileDialogModel::lookInChain() const {
  std::vector<std::string> out{"C:\\"};
  std::string text = "C:";
  for (const auto& part : relative_) {
    text += "\\" + part;
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> FileDialogModel::places() const {
  std::vector<std::string> folders;
  std::error_code ec;
  for (stdfs::directory_iterator it(driveRoot(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.' || !isFolder(it->path()) || !belowDrive(it->path()))
      continue;
    folders.push_back(name);
  }
  std::sort(folders.begin(), folders.end(), lessNoCase);
  std::vector<std::string> out{"C:\\"};
  for (const auto& f : folders) out.push_back("C:\\" + f);
  return out;
}

std::vector<FileDialogEntry> FileDialogModel::entries() const {
  std::vector<FileDialogEntry> folders, files;
  std::error_code ec;
  for (stdfs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    if (!belowDrive(it->path())) continue;  // a link that leads out of drive C:
    if (isFolder(it->path())) {
      folders.push_back({name, true});
    } else if (isFile(it->path())) {
      const auto& patterns = filter().patterns;
      if (std::any_of(patterns.begin(), patterns.end(),
                      [&](const std::string& p) { return MatchesFilePattern(name, p); }))
        files.push_back({name, false});
    }
  }
  auto byName = [](const FileDialogEntry& a, const FileDialogEntry& b) { return lessNoCase(a.name, b.name); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

std::vector<std::string> FileDialogModel::fileNames() const {
  std::vector<std::string> out;
  for (const auto& e : entries())
    if (!e.folder) out.push_back(e.name);
  return out;
}

bool FileDialogModel::moveTo(const stdfs::path& hostFolder) {
  if (!isFolder(hostFolder)) return false;
  auto below = belowDrive(hostFolder);
  if (!below) return false;
  relative_ = std::move(*below);
  return true;
}

bool FileDialogModel::up() {
  if (relative_.empty()) return false;
  relative_.pop_back();
  return true;
}

bool FileDialogModel::enter(const std::string& name) {
  // One folder's own name: nothing that climbs, crosses a separator or holds a NUL.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return false;
  return moveTo(folder() / name);
}

bool FileDialogModel::go(const std::string& stationFolder) {
  const std::string text = trim(stationFolder);
  if (text.empty() || text.front() == '/') return false;  // host paths are not the station's
  const auto mapped = fs::mapPath(text);
  return mapped && moveTo(fs::resolveNoCase(*mapped));
}

std::optional<stdfs::path> FileDialogModel::resolve(const std::string& name) const {
  if (name.empty() || name.front() == '/') return std::nullopt;  // a host path
  const bool absolute = name.front() == '\\' || (name.size() >= 2 && name[1] == ':');
  const std::string text = absolute ? name : folderText() + (atDriveRoot() ? "" : "\\") + name;
  const auto mapped = fs::mapPath(text);
  if (!mapped) return std::nullopt;
  auto p = fs::resolveNoCase(*mapped);
  if (!belowDrive(p)) return std::nullopt;
  return p;
}

FileDialogModel::Outcome FileDialogModel::accept(const std::string& typed) {
  using Kind = Outcome::Kind;
  const auto names = typedNames(typed);
  if (names.empty()) return {Kind::Refused, {}, {}};  // nothing typed: nothing happens
  if (names.size() > 1 && mode_ != FileDialogMode::OpenMany)
    return {Kind::Refused, {}, fileNotFound(trim(typed))};
  if (names.size() == 1) {
    const auto p = resolve(names[0]);
    if (p && isFolder(*p) && moveTo(*p)) return {Kind::Navigated, {}, {}};
  }
  Outcome out{Kind::Chosen, {}, {}};
  for (const auto& name : names) {
    // An existing folder so named was entered above; no file is ever taken for one.
    if (namesAFolder(name)) return {Kind::Refused, {}, pathNotFound(name)};
    // Files already stored under such names are still listed and opened; none is made.
    if (mode_ == FileDialogMode::Save)
      if (auto why = notAFileName(name)) return {Kind::Refused, {}, std::move(*why)};
    auto p = resolve(name);
    if (!p) return {Kind::Refused, {}, pathNotFound(name)};
    if (mode_ == FileDialogMode::Save) {
      if (!isFolder(p->parent_path())) return {Kind::Refused, {}, pathNotFound(name)};
      if (!defaultExtension_.empty() && p->filename().string().find('.') == std::string::npos) {
        *p += "." + defaultExtension_;
        p = fs::resolveNoCase(*p);
        // The name with its extension is another file, held to the same rule.
        if (!belowDrive(*p)) return {Kind::Refused, {}, pathNotFound(name)};
      }
      if (isFolder(*p)) return {Kind::Refused, {}, pathNotFound(name)};
      // Refused here, while the dialog stands, rather than failing once it has closed.
      if (auto why = tooLong(name, *p, companionSuffix_))
        return {Kind::Refused, {}, std::move(*why)};
      if (isFile(*p)) {
        out.kind = Kind::AskReplace;
        out.message = fs::stationPath(p->string()) + " already exists.\nDo you want to replace it?";
      }
    } else if (!isFile(*p)) {
      return {Kind::Refused, {}, fileNotFound(name)};
    }
    out.paths.push_back(p->string());
  }
  return out;
}

}  // namespace tsst

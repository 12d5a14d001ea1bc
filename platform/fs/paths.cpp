#include "platform/fs/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

namespace tsst::fs {

namespace {
stdfs::path& homeOverride() {
  static stdfs::path p;
  return p;
}
stdfs::path& programOverride() {
  static stdfs::path p;
  return p;
}
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

stdfs::path homeFolder() {
  if (!homeOverride().empty()) return homeOverride();
  if (const char* env = std::getenv("TSST_HOME"); env && *env) return stdfs::path(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return stdfs::path(xdg) / "tsst";
  const char* home = std::getenv("HOME");
  return stdfs::path(home && *home ? home : "/tmp") / ".local" / "share" / "tsst";
}

void setHomeFolder(const stdfs::path& home) { homeOverride() = home; }

stdfs::path programFolder() {
  if (!programOverride().empty()) return programOverride();
  std::error_code ec;
  auto exe = stdfs::read_symlink("/proc/self/exe", ec);
  if (ec) return stdfs::current_path();
  return exe.parent_path();
}

void setProgramFolder(const stdfs::path& folder) { programOverride() = folder; }

namespace {

// Where a refused path leads: a place no file is ever found at or written to.
stdfs::path invalidPlace() { return homeFolder() / ".refused-path" / "\x01"; }

// The Linux path a text names, before it is held to the places the station may reach.
std::optional<stdfs::path> mapText(const std::string& text) {
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  std::string s = text;
  std::replace(s.begin(), s.end(), '\\', '/');
  if (s.size() >= 2 && s[0] == '/' && s[1] == '/') return std::nullopt;  // UNC
  std::string rest;
  if (text[0] == '\\') {
    // "\Cutlists" is the root of the current drive, which is C:; it must not reach the
    // Linux root.
    rest = s;
  } else if (s[0] == '/') {
    return stdfs::path(s).lexically_normal();
  } else if (s.size() >= 2 && s[1] == ':') {
    if (std::toupper(static_cast<unsigned char>(s[0])) != 'C') return std::nullopt;
    rest = s.substr(2);
  } else {
    return std::nullopt;  // relative paths have no meaning for the station
  }
  // Walk the segments, refusing any ".." that would climb above C:.
  std::vector<std::string> parts;
  std::stringstream ss(rest);
  std::string seg;
  while (std::getline(ss, seg, '/')) {
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(seg);
  }
  stdfs::path out = homeFolder() / "C";
  for (auto& p : parts) out /= p;
  return out;
}

// Where the path leads (followLinks), a path that leads nowhere kept as written.
stdfs::path real(const stdfs::path& p) { return followLinks(p).value_or(p.lexically_normal()); }

bool isInside(const stdfs::path& file, const stdfs::path& folder) {
  const auto place = followLinks(file);
  if (!place) return false;
  const auto rel = place->lexically_relative(real(folder));
  return !rel.empty() && *rel.begin() != "..";
}

// Where a mapped path may lead: inside TSST_HOME, or to a file delivered beside the program.
// Links are followed, so a link under C: that points elsewhere leads nowhere; a name found
// without regard to case must pass as well, as the readers open that one.
bool reachable(const stdfs::path& p) {
  auto allowed = [](const stdfs::path& q) {
    return isInside(q, homeFolder()) || real(q).parent_path() == real(programFolder());
  };
  return allowed(p) && allowed(resolveNoCase(p));
}

// Where a mapped path may be written: inside TSST_HOME only, and never at or below the program
// folder (should it lie inside TSST_HOME): what is delivered there, in its subfolders too, is
// the program's own; the name found without regard to case as well, as the writers replace
// that one.
bool writable(const stdfs::path& p) {
  auto allowed = [](const stdfs::path& q) {
    return isInside(q, homeFolder()) && !isInside(q, programFolder());
  };
  return allowed(p) && allowed(resolveNoCase(p));
}

}  // namespace

std::optional<stdfs::path> followLinks(const stdfs::path& p) {
  constexpr int kMostLinks = 40;  // the kernel's own limit before it gives up
  std::error_code ec;
  const stdfs::path start = p.is_absolute() ? p : stdfs::current_path(ec) / p;
  const stdfs::path names = start.relative_path();
  std::vector<stdfs::path> todo(names.begin(), names.end());  // the next name last
  std::reverse(todo.begin(), todo.end());
  stdfs::path out = start.root_path();
  int links = 0;
  while (!todo.empty()) {
    const stdfs::path part = todo.back();
    todo.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      out = out.parent_path();
      continue;
    }
    const stdfs::path next = out / part;
    if (!stdfs::is_symlink(stdfs::symlink_status(next, ec))) {
      out = next;
      continue;
    }
    const stdfs::path target = stdfs::read_symlink(next, ec);
    if (ec || ++links > kMostLinks) return std::nullopt;
    if (target.is_absolute()) out = target.root_path();
    const stdfs::path rest = target.relative_path();
    std::vector<stdfs::path> parts(rest.begin(), rest.end());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(*it);
  }
  return out.lexically_normal();
}

std::optional<stdfs::path> mapPath(const std::string& text) {
  auto p = mapText(text);
  if (p && !reachable(*p)) return std::nullopt;
  return p;
}

stdfs::path mapPathOrInvalid(const std::string& text) {
  if (auto p = mapPath(text)) return *p;
  return invalidPlace();
}

std::optional<stdfs::path> mapPathForWriting(const std::string& text) {
  auto p = mapText(text);
  if (p && !writable(*p)) return std::nullopt;
  return p;
}

stdfs::path mapPathForWritingOrInvalid(const std::string& text) {
  if (auto p = mapPathForWriting(text)) return *p;
  return invalidPlace();
}

stdfs::path serialPortPath(int n) {
  auto link = homeFolder() / "ports" / ("COM" + std::to_string(n));
  std::error_code ec;
  if (stdfs::exists(stdfs::symlink_status(link, ec))) return link;
  return stdfs::path("/dev/ttyS" + std::to_string(n - 1));
}

stdfs::path findNoCase(const stdfs::path& folder, const std::string& name) {
  auto exact = folder / name;
  std::error_code ec;
  if (stdfs::exists(exact, ec)) return exact;
  const std::string want = lower(name);
  for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (lower(it->path().filename().string()) == want) return it->path();
  }
  return exact;
}

stdfs::path resolveNoCase(const stdfs::path& path) {
  std::error_code ec;
  if (stdfs::exists(path, ec)) return path;
  stdfs::path out = path.root_path();
  for (const auto& part : path.relative_path()) {
    out = findNoCase(out, part.string());
  }
  return out;
}

namespace {
std::optional<stdfs::path> resolved(const std::string& p) {
  auto m = mapPath(p);
  if (!m) return std::nullopt;
  return resolveNoCase(*m);
}

struct Fault {
  Op op;
  stdfs::path file;
};
std::vector<Fault>& faults() {
  static std::vector<Fault> f;
  return f;
}
// True, with errno set as the system sets it, when a test asked this operation on this file to
// fail.
bool refused(Op op, const stdfs::path& file) {
  for (const auto& f : faults()) {
    if (f.op == op && real(f.file) == real(file)) {
      errno = EACCES;
      return true;
    }
  }
  return false;
}
}  // namespace

void failForTests(Op op, const stdfs::path& file) { faults().push_back({op, file}); }

void clearFaultsForTests() { faults().clear(); }

void setUnreadableForTests(const stdfs::path& file) {
  std::erase_if(faults(), [](const Fault& f) { return f.op == Op::Read; });
  if (!file.empty()) failForTests(Op::Read, file);
}

bool readRefusedForTests(const stdfs::path& file) { return refused(Op::Read, file); }

bool fileExists(const std::string& path) {
  auto p = resolved(path);
  std::error_code ec;
  return p && stdfs::is_regular_file(*p, ec);
}

bool folderExists(const std::string& path) {
  auto p = resolved(path);
  std::error_code ec;
  return p && stdfs::is_directory(*p, ec);
}

bool makeFolder(const std::string& path) {
  auto p = mapPathForWriting(path);
  if (!p) return false;
  std::error_code ec;
  stdfs::create_directories(homeFolder() / "C", ec);  // drive C: is always there
  const auto folder = resolveNoCase(*p);
  return !refused(Op::Open, folder) && stdfs::create_directory(folder, ec) && !ec;
}

bool copyFile(const std::string& from, const std::string& to) {
  auto src = resolved(from);
  auto dst = mapPathForWriting(to);
  if (!src || !dst) return false;
  auto bytes = readFile(*src);
  if (!bytes) return false;
  std::error_code ec;
  auto perms = stdfs::status(*src, ec).permissions();
  if (ec) return false;
  return writeFileAtomic(resolveNoCase(*dst), *bytes,
                         perms | stdfs::perms::owner_read | stdfs::perms::owner_write);
}

bool deleteFile(const std::string& path) {
  auto m = mapPathForWriting(path);
  if (!m) return false;
  const auto p = resolveNoCase(*m);
  std::error_code ec;
  return !refused(Op::Remove, p) && stdfs::remove(p, ec) && !ec;
}

size_t longestFileName(const stdfs::path& folder, size_t added) {
  const long asked = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const size_t most = asked > 0 ? static_cast<size_t>(asked) : NAME_MAX;
  return most > added ? most - added : 0;
}

namespace {

// A byte that continues a character of several (UTF-8: 10xxxxxx): a text is never cut before one.
bool continuesACharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A temporary file's name: its stem, this mark, then a random number of at most this many
// digits.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr size_t kTemporaryDigits = 9;
constexpr uint64_t kTemporaryNumbers = 1000000000ULL;  // 10 to the power kTemporaryDigits

// What a temporary file of the target is named after: the target's own name while the mark and
// the number still fit after it, so that files of the usual length keep "<name>.tmpNNN". A name
// too long for that (a list named at length) is cut, between two characters, to leave room for
// "~" and a digest of the whole name, so that two long names that start alike take temporary
// names of their own. The digest (FNV-1a) is the same in every run, so a later save of the same
// file finds what an earlier one left.
std::string temporaryStem(const stdfs::path& target) {
  const std::string name = target.filename().string();
  const size_t room =
      longestFileName(target.parent_path(), kTemporaryMark.size() + kTemporaryDigits);
  if (name.size() <= room) return name;
  uint64_t digest = 14695981039346656037ULL;
  for (const unsigned char c : name) {
    digest ^= c;
    digest *= 1099511628211ULL;
  }
  char mark[18];
  std::snprintf(mark, sizeof mark, "~%016llx", static_cast<unsigned long long>(digest));
  const size_t markLength = sizeof mark - 1;
  size_t keep = room > markLength ? room - markLength : 0;
  while (keep > 0 && continuesACharacter(name[keep])) --keep;
  return name.substr(0, keep) + mark;
}

// A save killed between writing its temporary file and the rename leaves its temporary file
// behind for good. The next successful save of the same file removes such leftovers: only
// names of exactly the form its temporary files take, beside the target, and only plain files.
void removeStaleTemporaries(const stdfs::path& target) {
  const std::string prefix = temporaryStem(target) + std::string(kTemporaryMark);
  std::error_code ec;
  const auto dir = target.parent_path().empty() ? stdfs::path(".") : target.parent_path();
  for (stdfs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
    std::error_code fe;
    if (it->symlink_status(fe).type() != stdfs::file_type::regular) continue;
    stdfs::remove(it->path(), fe);
  }
}

// Writes every byte; false with errno set when the system (or a test) refuses. `file` names the
// file the caller writes, which for a save is the target, not its temporary file.
bool writeAll(int fd, const std::string& bytes, const stdfs::path& file) {
  if (refused(Op::Write, file)) return false;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The system's own words for the error in errno, then the file as the operator knows it.
std::string osError(const stdfs::path& file) {
  // Read before the path is worked out: that touches the file system and may change errno.
  const std::string why = std::strerror(errno);
  return why + ": " + stationPath(file.string());
}

}  // namespace

bool writeFileAtomic(const stdfs::path& target, const std::string& bytes, stdfs::perms mode,
                     std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  auto dir = target.parent_path();
  if (!dir.empty() && !stdfs::is_directory(dir, ec))
    return fail("Path not found: " + stationPath(dir.string()));
  static std::mt19937_64 rng{std::random_device{}()};
  const auto tmp = target.parent_path() / (temporaryStem(target) + std::string(kTemporaryMark) +
                                           std::to_string(rng() % kTemporaryNumbers));
  const int fd = refused(Op::Open, target)
                     ? -1
                     : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              static_cast<mode_t>(mode) & 0777);
  if (fd < 0) return fail(osError(target));
  if (!writeAll(fd, bytes, target) || ::fsync(fd) != 0) {
    const std::string why = osError(target);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  if (::close(fd) != 0) {
    const std::string why = osError(target);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  ::chmod(tmp.c_str(), static_cast<mode_t>(mode) & 0777);
  // A read-only target stays as it is, as Windows refuses to replace a read-only file.
  if (stdfs::exists(target, ec) &&
      (stdfs::status(target, ec).permissions() & stdfs::perms::owner_write) == stdfs::perms::none) {
    ::unlink(tmp.c_str());
    return fail("Permission denied: " + stationPath(target.string()));
  }
  if (refused(Op::Rename, target) || ::rename(tmp.c_str(), target.c_str()) != 0) {
    const std::string why = osError(target);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  removeStaleTemporaries(target);
  return true;
}

bool appendFile(const stdfs::path& file, const std::string& bytes) {
  const int fd = refused(Op::Open, file)
                     ? -1
                     : ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes, file);
  return ::close(fd) == 0 && written;
}

std::optional<std::string> readFile(const stdfs::path& file) {
  if (refused(Op::Read, file)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Read in one piece when the size is known (a list's database runs to megabytes), then
  // whatever else there is: a file that grew meanwhile, or one whose size is not told.
  std::string bytes;
  std::error_code ec;
  const auto size = stdfs::file_size(file, ec);
  if (!ec && size > 0) {
    bytes.resize(size);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (!in) return bytes;
  }
  std::ostringstream rest;
  rest << in.rdbuf();
  bytes += rest.str();
  return bytes;
}

std::string shortenedForShowing(const std::string& text, size_t eachSide) {
  if (text.size() <= 2 * eachSide + 3) return text;
  size_t head = eachSide, tail = text.size() - eachSide;
  while (head > 0 && continuesACharacter(text[head])) --head;
  while (tail < text.size() && continuesACharacter(text[tail])) ++tail;
  return text.substr(0, head) + "..." + text.substr(tail);
}

std::string stationPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return path;
  // The place under drive C: that the path names as it is written (a link there that leads
  // elsewhere, refused, is still shown where the operator met it), else as its links resolve (a
  // TSST_HOME reached through a link of its own).
  std::error_code ec;
  const auto written = stdfs::path(path).lexically_normal();
  const auto drive = (homeFolder() / "C").lexically_normal();
  auto under = [](const stdfs::path& p, const stdfs::path& folder) -> std::optional<stdfs::path> {
    const auto rel = p.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return rel;
  };
  auto rel = under(written, drive);
  if (!rel) {
    const auto realDrive = stdfs::weakly_canonical(drive, ec);
    if (ec) return path;
    rel = under(written, realDrive);
    if (!rel) {
      const auto p = stdfs::weakly_canonical(path, ec);
      if (ec) return path;
      rel = under(p, realDrive);
    }
  }
  if (!rel) return path;
  std::string text = "C:\\";
  if (*rel != ".") {
    text += rel->generic_string();
    std::replace(text.begin(), text.end(), '/', '\\');
  }
  return text;
}

std::string folderText(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
  if (!folder.empty() && folder.front() == '/') {
    const std::string text = stationPath(folder);
    if (text == folder) return folder + "/";
    return text.back() == '\\' ? text : text + "\\";
  }
  return folder + "\\";
}

}  // namespace tsst::fs

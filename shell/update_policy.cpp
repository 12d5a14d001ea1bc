#include "shell/update_policy.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "platform/fs/paths.h"

namespace tsst {

namespace {

namespace stdfs = std::filesystem;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// apt's settings by name (names compare without regard to case, as apt's do).
using AptSettings = std::map<std::string, std::string>;

// The text without its comments: "/* ... */", and from "//" or "#" to the end of the line
// ("#clear", "#include" and "#x-apt-configure-index" are statements), none of them inside a
// quoted value.
std::string withoutComments(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const auto end = text.find("*/", i + 2);
      if (end == std::string::npos) break;
      i = end + 1;
      continue;
    }
    const bool lineComment =
        !quoted && ((c == '/' && i + 1 < text.size() && text[i + 1] == '/') ||
                    (c == '#' && text.compare(i, 6, "#clear") != 0 &&
                     text.compare(i, 8, "#include") != 0 &&
                     text.compare(i, 22, "#x-apt-configure-index") != 0));
    if (lineComment) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
      out += '\n';
      continue;
    }
    if (c == '\n') quoted = false;
    out += c;
  }
  return out;
}

// The next word of a statement from pos: a quoted text without its quotes, or up to a blank.
std::string nextWord(const std::string& s, size_t& pos) {
  pos = s.find_first_not_of(" \t\r\n", pos);
  if (pos == std::string::npos) return {};
  if (s[pos] == '"') {
    const auto end = s.find('"', pos + 1);
    std::string word = s.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
    pos = end == std::string::npos ? s.size() : end + 1;
    return word;
  }
  const auto end = s.find_first_of(" \t\r\n", pos);
  std::string word = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  pos = end == std::string::npos ? s.size() : end;
  return word;
}

// One statement "Name value"; "#clear Name" forgets Name and every name below it. A lone word
// (an item of a list) names nothing.
void statement(const std::string& text, const std::vector<std::string>& scope,
               AptSettings& settings) {
  size_t pos = 0;
  const std::string tag = nextWord(text, pos);
  if (tag.empty() || text.find_first_not_of(" \t\r\n", pos) == std::string::npos) return;
  const std::string value = nextWord(text, pos);
  if (lower(tag) == "#clear") {
    const std::string name = lower(value);
    std::erase_if(settings, [&](const auto& kv) {
      return kv.first == name || kv.first.rfind(name + "::", 0) == 0;
    });
    return;
  }
  if (tag[0] == '#') return;  // #include and the like: apt's own parts never need them
  std::string name;
  for (const auto& part : scope) name += part + "::";
  settings[lower(name + tag)] = value;
}

void readAptFile(const stdfs::path& file, AptSettings& settings) {
  const auto bytes = fs::readFile(file);
  if (!bytes) return;
  const std::string text = withoutComments(*bytes);
  std::vector<std::string> scope;
  std::string pending;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) {
      pending += c;
      continue;
    }
    if (c == '{') {
      size_t pos = 0;
      scope.push_back(nextWord(pending, pos));
      pending.clear();
    } else if (c == '}') {
      statement(pending, scope, settings);
      pending.clear();
      if (!scope.empty()) scope.pop_back();
    } else if (c == ';') {
      statement(pending, scope, settings);
      pending.clear();
    } else {
      pending += c;
    }
  }
}

// The names apt reads in its parts folder.
bool aptReadsPart(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  const auto dot = name.rfind('.');
  return dot == std::string::npos || name.substr(dot) == ".conf";
}

AptSettings readAptSettings(const stdfs::path& root) {
  AptSettings settings;
  std::vector<stdfs::path> parts;
  std::error_code ec;
  for (stdfs::directory_iterator it(root / "etc/apt/apt.conf.d", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (aptReadsPart(it->path().filename().string()) && it->is_regular_file(ec))
      parts.push_back(it->path());
  }
  std::sort(parts.begin(), parts.end());
  for (const auto& p : parts) readAptFile(p, settings);
  readAptFile(root / "etc/apt/apt.conf", settings);
  return settings;
}

// The package's record in dpkg's status file says it is installed ("install ok installed").
bool packageInstalled(const stdfs::path& root, const std::string& package) {
  const auto status = fs::readFile(root / "var/lib/dpkg/status");
  if (!status) return false;
  std::istringstream in(*status);
  std::string line;
  bool ours = false;
  while (std::getline(in, line)) {
    if (trim(line).empty()) {
      ours = false;
    } else if (line.rfind("Package:", 0) == 0) {
      ours = trim(line.substr(8)) == package;
    } else if (ours && line.rfind("Status:", 0) == 0) {
      std::istringstream words(line.substr(7));
      std::string want, error, state;
      words >> want >> error >> state;
      return state == "installed";
    }
  }
  return false;
}

}  // namespace

std::string AutoUpdatesDisabled(const std::filesystem::path& root) {
  const AptSettings apt = readAptSettings(root);
  auto value = [&](const char* name, const char* unset) {
    const auto it = apt.find(lower(name));
    return it == apt.end() ? std::string(unset) : it->second;
  };
  const std::string interval = value("APT::Periodic::Unattended-Upgrade", "0");
  const bool upgrades = value("APT::Periodic::Enable", "1") != "0" && !interval.empty() &&
                        interval != "0" && packageInstalled(root, "unattended-upgrades");
  return upgrades ? "0" : "1";
}

}  // namespace tsst

#include "tools/layer_check/layer_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace tsst::layers {

namespace stdfs = std::filesystem;

namespace {

struct Layer {
  std::string name;
  int rank;
  std::vector<std::string> patterns;
};

std::vector<Layer> readLayers(const stdfs::path& file, std::vector<std::string>& problems) {
  std::vector<Layer> layers;
  std::ifstream in(file);
  if (!in) {
    problems.push_back("cannot read the layers file " + file.string());
    return layers;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    Layer l;
    if (!(words >> l.name)) continue;
    l.rank = static_cast<int>(layers.size());
    for (std::string p; words >> p;) l.patterns.push_back(p);
    layers.push_back(std::move(l));
  }
  return layers;
}

// How much of path the pattern covers as its leading folder; 0 when it does not start the path.
size_t matchLength(const std::string& pattern, const std::string& path) {
  if (pattern.starts_with("*/")) {
    // "*/api/": a folder of that name below any folder.
    const std::string inner = pattern.substr(1);
    const auto at = path.find(inner);
    return at == std::string::npos ? 0 : at + inner.size();
  }
  return path.starts_with(pattern) ? pattern.size() : 0;
}

// Where a path sits: the layer of the longest pattern that starts it (a folder listed inside
// another's belongs to its own layer, wherever its line is), and that pattern, which is the
// path's library within the layer.
struct Place {
  const Layer* layer = nullptr;
  std::string pattern;
  size_t length = 0;  // of the folder the pattern covers
};

Place placeOf(const std::vector<Layer>& layers, const std::string& path) {
  Place best;
  for (const Layer& l : layers)
    for (const std::string& p : l.patterns)
      if (const size_t n = matchLength(p, path); n > best.length) best = {&l, p, n};
  return best;
}

// The node a file is for the cycle check: the folder its pattern covers (an api folder is one of
// its own), one level deeper in the folders that gather several libraries.
std::string libraryOf(const std::string& path, const Place& place) {
  std::string lib = path.substr(0, place.length);
  if (lib.ends_with('/')) lib.pop_back();
  if (lib == "platform" || lib == "parts_processor" || lib == "tools" || lib == "programs")
    lib = path.substr(0, path.find('/', place.length));
  return lib;
}

// The project file an include names, from the root, or "" for a system or third-party header.
// A quoted include is looked up beside the including file first, as the compiler does; "./" and
// "../" paths are read from there, all others from the root. A path that does not exist is still
// the project's when its top folder is one of the project's (a header generated into the build).
std::string projectFile(const stdfs::path& root, const std::string& includer,
                        const std::string& written, bool quoted) {
  auto inside = [](const stdfs::path& p) {
    return !p.empty() && p.is_relative() && *p.begin() != "..";
  };
  const stdfs::path beside = (stdfs::path(includer).parent_path() / written).lexically_normal();
  if (quoted && inside(beside) && stdfs::exists(root / beside)) return beside.generic_string();
  const bool relative = written.starts_with("./") || written.starts_with("../");
  const stdfs::path named = relative ? beside : stdfs::path(written).lexically_normal();
  if (!inside(named)) return "";
  if (stdfs::exists(root / named)) return named.generic_string();
  const bool inFolder = named.has_parent_path() && stdfs::is_directory(root / *named.begin());
  return inFolder ? named.generic_string() : "";
}

// Whether a source file declares test cases (a screen may well be called a test: the controls
// test's frm_joystick_test.cpp is production code).
bool declaresTests(const stdfs::path& file) {
  std::ifstream in(file);
  const std::regex testCase(R"re(^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\()re");
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, testCase)) return true;
  return false;
}

// Tests and benchmarks may build a whole station: their own files are not checked. A header is
// never exempt, whatever its name: one in a production folder is part of that folder's library
// (test-only headers that need higher layers live under tests/).
bool exempt(const std::string& rel, const stdfs::path& file) {
  if (rel.rfind("tests/", 0) == 0 || rel.rfind("build", 0) == 0) return true;
  if (rel.ends_with("_bench.cpp") || rel.ends_with("_benchmark.cpp")) return true;
  return rel.ends_with("_test.cpp") && declaresTests(file);
}

// What tests/ holds may reach every layer (the support builds whole stations).
bool testSupport(const std::string& path) { return path.rfind("tests/", 0) == 0; }

bool source(const stdfs::path& p) {
  const std::string e = p.extension().string();
  return e == ".h" || e == ".cpp";
}

}  // namespace

std::vector<std::string> check(const stdfs::path& root, const stdfs::path& layersFile) {
  std::vector<std::string> problems;
  const std::vector<Layer> layers = readLayers(layersFile, problems);
  if (layers.empty()) return problems;

  const std::regex include(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
  std::map<std::string, std::set<std::string>> edges;  // library -> libraries it includes
  std::map<std::pair<std::string, std::string>, std::string> firstInclude;

  std::vector<stdfs::path> files;
  for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::recursive_directory_iterator();
       ++it) {
    const std::string rel = stdfs::relative(it->path(), root).generic_string();
    if (it->is_directory() && (rel.rfind("build", 0) == 0 || rel.rfind(".", 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && source(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());

  for (const stdfs::path& file : files) {
    const std::string rel = stdfs::relative(file, root).generic_string();
    if (exempt(rel, file)) continue;
    const Place own = placeOf(layers, rel);
    if (!own.layer) {
      problems.push_back(rel + ": in no declared layer");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = projectFile(root, rel, m[2], m[1] == "\"");
      if (target.empty()) continue;
      const std::string where = rel + ":" + std::to_string(number);
      if (testSupport(target)) {
        problems.push_back(where + ": " + own.layer->name + " includes the test support " + target);
        continue;
      }
      const Place theirs = placeOf(layers, target);
      if (!theirs.layer) continue;
      // Another library of the layer is reached only through its api/ folder, which "*/api/"
      // places in the interfaces layer below.
      if (theirs.layer->rank > own.layer->rank)
        problems.push_back(where + ": " + own.layer->name + " includes " + target +
                           " of the higher layer " + theirs.layer->name);
      else if (theirs.layer == own.layer && theirs.pattern != own.pattern)
        problems.push_back(where + ": " + own.layer->name + " library " + own.pattern +
                           " includes " + target + " of the sibling library " + theirs.pattern +
                           " outside its api/");
      const std::string from = libraryOf(rel, own), to = libraryOf(target, theirs);
      if (from != to && edges[from].insert(to).second) firstInclude[{from, to}] = where;
    }
  }

  // Cycles between libraries (depth-first search, each cycle reported once by its members).
  std::set<std::string> reported;
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    state[n] = 1;
    path.push_back(n);
    for (const std::string& next : edges[n]) {
      if (state[next] == 1) {
        auto start = std::find(path.begin(), path.end(), next);
        std::vector<std::string> cycle(start, path.end());
        std::vector<std::string> key = cycle;
        std::sort(key.begin(), key.end());
        std::string k;
        for (auto& c : key) k += c + " ";
        if (reported.insert(k).second) {
          std::string text = "cycle between libraries:";
          for (auto& c : cycle) text += " " + c + " ->";
          text += " " + next + " (" + firstInclude[{cycle.back(), next}] + ")";
          problems.push_back(text);
        }
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[n] = 2;
  };
  for (auto& [n, _] : edges)
    if (state[n] == 0) visit(n);
  return problems;
}

}  // namespace tsst::layers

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

bool matches(const std::string& pattern, const std::string& path) {
  if (pattern.rfind("*/", 0) == 0) {
    // "*/api/": a folder of that name below any top folder.
    const std::string inner = pattern.substr(1);
    return path.find(inner) != std::string::npos;
  }
  return path.rfind(pattern, 0) == 0;
}

const Layer* layerOf(const std::vector<Layer>& layers, const std::string& path) {
  for (const Layer& l : layers)
    for (const std::string& p : l.patterns)
      if (matches(p, path)) return &l;
  return nullptr;
}

// The library a file belongs to: its folder, with a subsystem's api/ folder a node of its own.
std::string libraryOf(const std::string& path) {
  const std::string dir = stdfs::path(path).parent_path().generic_string();
  if (auto api = dir.find("/api"); api != std::string::npos && api + 4 == dir.size()) return dir;
  const auto slash = path.find('/');
  const std::string top = path.substr(0, slash);
  if (top == "platform" || top == "parts_processor" || top == "tools" || top == "programs") {
    const auto second = path.find('/', slash + 1);
    return path.substr(0, second);
  }
  return top;
}

bool exempt(const std::string& path) {
  const std::string name = stdfs::path(path).filename().string();
  auto ends = [&](const char* suffix) {
    const std::string s = suffix;
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  return path.rfind("tests/", 0) == 0 || path.rfind("build", 0) == 0 || ends("_test.cpp") ||
         ends("_test.h") || ends("_bench.cpp") || ends("_benchmark.cpp") || ends("_fixture.h");
}

bool source(const stdfs::path& p) {
  const std::string e = p.extension().string();
  return e == ".h" || e == ".cpp";
}

}  // namespace

std::vector<std::string> check(const stdfs::path& root, const stdfs::path& layersFile) {
  std::vector<std::string> problems;
  const std::vector<Layer> layers = readLayers(layersFile, problems);
  if (layers.empty()) return problems;

  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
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
    if (exempt(rel)) continue;
    const Layer* own = layerOf(layers, rel);
    if (!own) {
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
      const std::string target = m[1];
      if (!stdfs::exists(root / target)) continue;  // not a project file
      const Layer* theirs = layerOf(layers, target);
      if (!theirs) continue;
      const std::string where = rel + ":" + std::to_string(number);
      if (theirs->rank > own->rank)
        problems.push_back(where + ": " + own->name + " includes " + target + " of the higher layer " +
                           theirs->name);
      const std::string from = libraryOf(rel), to = libraryOf(target);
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

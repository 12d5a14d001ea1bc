/*
 * Reads and writes files for tests under the home folder, and compares two snapshots of that
 * folder taken by FilesUnderHome, one before and one after the work under test, through Changes.
 * It also points the COM links at a missing target.
 */
#include "tests/support/temp_home.h"

#include <fstream>
#include <sstream>

#include "platform/fs/paths.h"

namespace tsst::test {

std::filesystem::path home() { return fs::homeFolder(); }

std::filesystem::path builtProgramFolder() { return TSST_TEST_PROGRAM_DIR; }

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

HomeFiles FilesUnderHome() {
  namespace stdfs = std::filesystem;
  HomeFiles out;
  const stdfs::path root = home();
  for (auto it = stdfs::recursive_directory_iterator(root);
       it != stdfs::recursive_directory_iterator(); ++it) {
    // Only the top-level ports folder is skipped with its contents; a deeper folder of that name
    // is still read.
    const stdfs::path at = it->path().lexically_relative(root);
    if (at == "ports") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) out[at.string()] = readText(it->path());
  }
  return out;
}

// Compares contents, not times: a file rewritten with the same bytes goes unreported, and a
// renamed one gives both "made" and "gone".
std::vector<std::string> Changes(const HomeFiles& before, const HomeFiles& after) {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : after) {
    const auto was = before.find(path);
    if (was == before.end())
      out.push_back("made: " + path);
    else if (was->second != bytes)
      out.push_back("written: " + path);
  }
  for (const auto& [path, bytes] : before)
    if (!after.count(path)) out.push_back("gone: " + path);
  return out;
}

void portsLeadNowhere() {
  const auto ports = home() / "ports";
  std::filesystem::create_directories(ports);
  for (int n = 1; n <= 16; ++n) leadNowhere(ports / ("COM" + std::to_string(n)));
}

void leadNowhere(const std::filesystem::path& link) {
  std::error_code ec;
  // Removes the link itself, not its target; an absent link is no error here, but one still
  // present would make create_symlink throw.
  std::filesystem::remove(link, ec);
  std::filesystem::create_symlink(home() / "nowhere", link);
}

}  // namespace tsst::test

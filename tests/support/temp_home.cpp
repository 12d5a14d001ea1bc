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

void portsLeadNowhere() {
  const auto ports = home() / "ports";
  std::filesystem::create_directories(ports);
  for (int n = 1; n <= 16; ++n) leadNowhere(ports / ("COM" + std::to_string(n)));
}

void leadNowhere(const std::filesystem::path& link) {
  std::error_code ec;
  std::filesystem::remove(link, ec);
  std::filesystem::create_symlink(home() / "nowhere", link);
}

}  // namespace tsst::test

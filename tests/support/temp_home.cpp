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

}  // namespace tsst::test

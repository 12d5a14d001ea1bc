#pragma once
// Every test runs in a fresh, empty TSST_HOME that is removed afterwards.
#include <filesystem>
#include <string>

namespace tsst::test {

// The current test's TSST_HOME.
std::filesystem::path home();
// The build's program folder (default databases and example lists beside the program).
std::filesystem::path builtProgramFolder();
// Writes a text file (creating folders), for fixtures.
void writeText(const std::filesystem::path& file, const std::string& text);
std::string readText(const std::filesystem::path& file);

}  // namespace tsst::test

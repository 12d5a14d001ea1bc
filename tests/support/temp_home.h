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
// Links COM1 to COM16 of the test's TSST_HOME to devices that do not exist, so that no port of
// the machine is ever touched; a test links a simulator or a line of its own over one of them.
void portsLeadNowhere();

}  // namespace tsst::test

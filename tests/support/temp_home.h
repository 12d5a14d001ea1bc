#pragma once
// Every test runs in a fresh, empty TSST_HOME that is removed afterwards.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tsst::test {

// The current test's TSST_HOME.
std::filesystem::path home();
// The build's program folder (default databases and example lists beside the program).
std::filesystem::path builtProgramFolder();
// Writes a text file (creating folders), for fixtures.
void writeText(const std::filesystem::path& file, const std::string& text);
std::string readText(const std::filesystem::path& file);
// Every file under the test's TSST_HOME (the serial ports' links aside) and what it holds, by its
// path there; and what was written ("written: C/Data/Presets.ini"), made or gone from one such
// record to another.
using HomeFiles = std::map<std::string, std::string>;
HomeFiles FilesUnderHome();
std::vector<std::string> Changes(const HomeFiles& before, const HomeFiles& after);
// Links COM1 to COM16 of the test's TSST_HOME to devices that do not exist, so that no port of
// the machine is ever touched; a test links a simulator or a line of its own over one of them.
void portsLeadNowhere();
// Makes one such link (TSST_HOME/ports/COMn) lead to a device that does not exist.
void leadNowhere(const std::filesystem::path& link);
// A simulator's pseudo-terminal line goes (its cable pulled): it closes, and its COMn leads
// nowhere as portsLeadNowhere leaves it. Closed alone, it would take its link along, and the
// station's next look at COMn would reach the machine's own /dev/ttyS(n-1) in its place.
template <class PtyLink>
void lineGoes(std::unique_ptr<PtyLink>& line) {
  if (!line) return;
  const std::filesystem::path link = line->linkPath();
  line.reset();
  if (!link.empty()) leadNowhere(link);
}

}  // namespace tsst::test

/*
 * Checks the databases an operator picks for import and copies them into the data folder. A file's
 * index in one static table ties the steps together, giving both its name and the tables demanded
 * of it. ImportFiles drives the rest: it turns away equal folders, puts each index through
 * RefusalOf, and only then copies. Outcomes travel as message text, with an empty string for
 * success.
 */
#include "parts_processor/menu/processor_files.h"

#include <filesystem>

#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

const std::array<ProcessorFile, 3>& ProcessorFiles() {
  static const std::array<ProcessorFile, 3> files{{
      {"PLPDef.mdb", "1) PLPdef.mdb",
       {"tblSettings", "tblDelimiters", "tblPartsFileMapping", "tblDefaultMappingsID",
        "tblPartsFileProcessTemplate", "tblPartsCriteria", "tblMaterials", "tblProcesses"}},
      {"ManualPartsTemplate.mdb", "2) ManualPartsTemplate.mdb", {"tblParts", "tblUserLabels"}},
      {"TOPartsFileTemplate.mdb", "3) TOPartsFileTemplate.mdb", {"tblParts", "tblUserLabels"}},
  }};
  return files;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

bool FilePresent(const std::string& folder, int i) {
  return fs::fileExists(InFolder(folder, ProcessorFiles()[static_cast<size_t>(i)].name));
}

bool SameFolder(const std::string& a, const std::string& b) {
  const auto ma = fs::mapPath(a), mb = fs::mapPath(b);
  // A path that cannot be mapped counts as a different folder, so ImportFiles goes on to its file
  // checks.
  if (!ma || !mb) return false;
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(fs::resolveNoCase(*ma), ea);
  const auto cb = std::filesystem::weakly_canonical(fs::resolveNoCase(*mb), eb);
  return !ea && !eb && ca == cb;
}

std::string RefusalOf(const std::string& path, int i) {
  const ProcessorFile& f = ProcessorFiles()[static_cast<size_t>(i)];
  try {
    // Opening also runs a first query, so a missing or non-SQLite file throws here and gets the
    // catch's message.
    auto conn = db::Connection::openReadOnly(path, db::Origin::Outside);
    for (const char* table : f.tables) {
      // The lookup ignores letter case and sees real tables only; a view named tblParts does not
      // count.
      if (!conn->findTable(table)) {
        return std::string(f.name) + " in the selected folder is not a database of this program: it has no table " +
               table + ". Nothing was copied.";
      }
    }
  } catch (const vb::Error&) {
    return std::string(f.name) +
           " in the selected folder is not a database this program can open. Nothing was copied.";
  }
  return {};
}

uint32_t ImportColour(bool inDataFolder, bool inChosenFolder) {
  // Tested first, so a file present only in the data folder is red, not yellow.
  if (!inChosenFolder) return kRed;
  return inDataFolder ? kYellow : kGreen;
}

std::string ImportFiles(const std::string& chosenFolder, const std::string& dataFolder,
                        const std::vector<int>& files) {
  if (SameFolder(chosenFolder, dataFolder)) {
    return "The selected folder is the data folder itself. Select the folder that holds the "
           "files to import.";
  }
  // A separate pass: if file 1 is refused, file 0 has not been copied yet.
  for (int i : files) {
    const std::string refusal =
        RefusalOf(InFolder(chosenFolder, ProcessorFiles()[static_cast<size_t>(i)].name), i);
    if (!refusal.empty()) return refusal;
  }
  for (int i : files) {
    const char* name = ProcessorFiles()[static_cast<size_t>(i)].name;
    // With files 0, 1, 2 and a failure at 1, file 0 stays replaced and 2 is untouched.
    if (!fs::copyFile(InFolder(chosenFolder, name), InFolder(dataFolder, name))) {
      return std::string(name) + " could not be copied into the data folder.";
    }
  }
  return {};
}

}  // namespace tsst::parts_processor

#pragma once
// The processor's three databases as the import screen handles them: which files, where they
// are, whether a chosen one is fit to be copied, and the copy itself. No screen.
//
// A chosen file is opened for reading only before it is copied, and copied only when it is an
// SQLite database holding its tables (the processor's own for PLPDef.mdb, tblParts and
// tblUserLabels for the two templates): an old Access file or any other file of the same name
// would leave the processor unable to start. A copy goes through a temporary file and a rename,
// so a failed one leaves the data folder's file as it was; the data folder is never copied onto
// itself.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tsst::parts_processor {

struct ProcessorFile {
  const char* name;   // file name in the data folder
  const char* label;  // its row's label on the import screen
  std::vector<const char*> tables;  // the tables it must hold
};

// PLPDef.mdb, ManualPartsTemplate.mdb and TOPartsFileTemplate.mdb, always in this order.
const std::array<ProcessorFile, 3>& ProcessorFiles();

// A folder's path text joined with a file name ("C:\" and "C:\Data" alike).
std::string InFolder(const std::string& folder, const std::string& name);
// File i is in the folder.
bool FilePresent(const std::string& folder, int i);
// Two folder texts name the same folder (after mapping, letter case and links).
bool SameFolder(const std::string& a, const std::string& b);

// Why a chosen file may not be copied; empty when it may.
std::string RefusalOf(const std::string& path, int i);

// The colour of a row's Import button (&H00BBGGRR&): green to copy without asking, yellow to
// replace after a question, red when the chosen folder lacks the file.
inline constexpr uint32_t kGreen = 0x00FF00, kYellow = 0x00FFFF, kRed = 0x0000FF;
uint32_t ImportColour(bool inDataFolder, bool inChosenFolder);

// Copies the files given (indexes, in order) from the chosen folder into the data folder, after
// checking every one of them: a refusal or a copy into the data folder itself copies nothing.
// Empty when all were copied, else what the operator is told (a copy that fails stops there).
std::string ImportFiles(const std::string& chosenFolder, const std::string& dataFolder,
                        const std::vector<int>& files);

}  // namespace tsst::parts_processor

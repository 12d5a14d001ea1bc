#pragma once
// The import of an outside delimited parts list into the working table of the processor's
// database, following the saved column mapping: each line checked (the rejected ones reported to
// the error window), each accepted line stored with its values converted, new part names and
// materials added to the database as they are met.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tsst {
class OperatorNotices;
}

namespace tsst::db {
class Connection;
}

namespace tsst::parts_processor {

// One mapped field: the 1-based column of the outside file (0: not mapped), the working table's
// column it fills, its type and the operator's label.
struct MappedField {
  long pfCol = 0;
  std::string mainName;
  std::string dataType;
  std::string userLabel;
};

// Where the import reports: the processor's error window.
struct ImportLog {
  std::function<void()> clearLog;
  std::function<void(const std::string&)> addInfo;  // appended at the end, no line break added
  std::function<void()> display;
};

class PartsFileImport {
 public:
  // notices: the new part name's question, an empty file and the import's errors.
  PartsFileImport(std::shared_ptr<db::Connection> plpDef, ImportLog log, OperatorNotices& notices);

  // Reads the mapping in IDNum order and derives GenerateLineNumbers and QuantityNotMapped.
  void LoadMapping();
  bool GenerateLineNumbers() const { return generateLineNumbers_; }
  bool QuantityNotMapped() const { return quantityNotMapped_; }

  void DeleteAllPartsFromTemplateFile();
  // The title of the last opened file without its extension.
  void UpdateLastFileOpenedName(const std::string& fileTitle);
  const std::string& LastFileOpenedName() const { return lastFileOpenedName_; }

  // Imports the list at path (fileTitle: its name without the folder). True when every line
  // after the skipped ones was accepted. lengthOption: 0 none, 1 inches to mm, 2 mm to inches.
  // askIfValid: the processor's AskIfValidSetting (1: a new part name is asked about).
  bool OpenCommaDelimitedPartsFile(const std::string& path, const std::string& fileTitle,
                                   const std::string& delimiter, long skip, int lengthOption,
                                   long askIfValid);

  // The same import in stretches, each of them plain work on the import's connection that can
  // run off the loop: BeginImport only notes what to import; each ContinueImport imports on
  // until the operator must be asked whether a new part name is valid (the name is returned,
  // the rows stored before it committed) or the list ends (nullopt; ImportResult() then says
  // whether every line was accepted). What a stretch tells and reports goes to told and log;
  // answer is the operator's answer to the question the stretch before ended on (AskNewPart).
  void BeginImport(const std::string& path, const std::string& fileTitle,
                   const std::string& delimiter, long skip, int lengthOption, long askIfValid);
  std::optional<std::string> ContinueImport(OperatorNotices& told, const ImportLog& log,
                                            std::optional<bool> answer);
  bool ImportResult() const;
  // The question about a new part name, through the import's notices: true for Yes.
  bool AskNewPart(const std::string& partName);

  // Adds the name when no criteria row holds it (any letter case), asking whether the part is
  // valid when askIfValid is 1.
  void CheckForNewPart(const std::string& partName, long askIfValid);
  void CheckForNewMaterial(const std::string& material);

 private:
  struct Run;
  void loadKnownNames();
  // Adds a part name no criteria row holds, valid or not.
  void addPart(const std::string& partName, bool valid);
  // The stretch's own steps: the list read and the insert prepared; the lines imported from
  // where the run stands.
  bool startRun(OperatorNotices& told, const ImportLog& log);
  std::optional<std::string> importLines(OperatorNotices& told, const ImportLog& log,
                                         std::optional<bool> answer);

  std::shared_ptr<db::Connection> db_;
  ImportLog log_;
  OperatorNotices& notices_;
  std::vector<MappedField> mapping_;
  bool generateLineNumbers_ = false;
  bool quantityNotMapped_ = false;
  std::string lastFileOpenedName_;
  std::unordered_set<std::string> parts_;      // upper-cased
  std::unordered_set<std::string> materials_;  // upper-cased
  std::shared_ptr<Run> run_;                   // the import under way
};

}  // namespace tsst::parts_processor

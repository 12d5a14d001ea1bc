#pragma once
// The parts-list processor's settings: process-wide values behind get and let members, loaded
// from and saved to tblSettings and tblDelimiters of PLPDef.mdb. Between a load and a save
// nobody reads the database for a setting. Each load or save opens one connection of its own
// and releases it, also after an error; an error is shown ("Error: n, desc, src") and the
// procedure ends normally, keys already done keeping what they got.
#include <functional>
#include <string>

namespace tsst {
class OperatorNotices;
}

namespace tsst::parts_processor {

class ProcessorSettings {
 public:
  // plpDefPath gives the database's path (a Windows path text) as it stands at each opening;
  // the errors are shown through notices.
  ProcessorSettings(std::function<std::string()> plpDefPath, OperatorNotices& notices);

  // 0 this length stop, 1 and 2 the sibling optimiser (joystick / crayon defecting).
  long MachineTypeSetting() const { return machineType_; }
  void setMachineTypeSetting(long v) { machineType_ = v; }
  bool ScribesEnabled() const { return scribes_; }
  void setScribesEnabled(bool v) { scribes_ = v; }
  bool SpaceBallsEnabled() const { return spaceBalls_; }
  void setSpaceBallsEnabled(bool v) { spaceBalls_ = v; }
  bool PocketHolesEnabled() const { return pocketHoles_; }
  void setPocketHolesEnabled(bool v) { pocketHoles_ = v; }
  // 1: ask whether a new part name is valid; anything else: new names are valid.
  long AskIfValidSetting() const { return askIfValid_; }
  void setAskIfValidSetting(long v) { askIfValid_ = v; }
  // The outside lists' extension, without the dot.
  const std::string& FileExtensionSetting() const { return fileExtension_; }
  void setFileExtensionSetting(const std::string& v) { fileExtension_ = v; }
  long MappingSkipLinesSetting() const { return mappingSkip_; }
  void setMappingSkipLinesSetting(long v) { mappingSkip_ = v; }
  long ProcessingSkipLinesSetting() const { return processingSkip_; }
  void setProcessingSkipLinesSetting(long v) { processingSkip_ = v; }
  // 0 none, 1 inches to millimetres, 2 millimetres to inches.
  long ConvertLengthTypeSetting() const { return convertLength_; }
  void setConvertLengthTypeSetting(long v) { convertLength_ = v; }
  const std::string& DelimiterSetting() const { return delimiter_; }
  void setDelimiterSetting(const std::string& v) { delimiter_ = v; }
  // Derived from the machine type by DeriveMachineFlags.
  bool BGradeAllowed() const { return bGradeAllowed_; }
  bool PanelsAllowed() const { return panelsAllowed_; }
  // Not stored: the processor start-up sets it and nothing clears it. True from the outset, since
  // the station only ever runs the processor embedded (tests clear it to reach the stand-alone
  // screens).
  bool EmbeddedMode() const { return embedded_; }
  void setEmbeddedMode(bool v) { embedded_ = v; }

  // MachineType, Scribes, SpaceBalls, PocketHoles, AskIfValid. The loads answer whether the
  // database and its table could be opened (the callers of the processor's start-up use it to
  // stop early; the values are set as described above either way).
  bool LoadProcessorSettings();
  // MachineType, AskIfValid, Scribes, SpaceBalls, PocketHoles; only AskIfValid is added when
  // its row is missing.
  void SaveProcessorSettings();
  void DeriveMachineFlags();
  bool LoadFileExtension();
  void SaveFileExtension();
  // MappingSkipFirstXLines, ProcessingSkipFirstXLines, NoQuantityField, ConvertLengthType; all
  // four are added when missing.
  bool LoadProcessingSettings();
  void SaveProcessingSettings();
  // The Delimiter of the first selected tblDelimiters row by ID, else ",".
  void LoadDelimiter();
  // True when tblPartsCriteria lacks Switch_Dims or Reverse_Scribes. Traps nothing: a missing
  // database or table is the caller's error.
  bool IsOldPLPDef();

 private:
  std::function<std::string()> path_;
  OperatorNotices& notices_;
  long machineType_ = 0;
  bool scribes_ = false, spaceBalls_ = false, pocketHoles_ = false;
  long askIfValid_ = 0;
  std::string fileExtension_;
  long mappingSkip_ = 0, processingSkip_ = 0;
  bool noQuantityField_ = false;
  long convertLength_ = 0;
  std::string delimiter_;
  bool bGradeAllowed_ = false, panelsAllowed_ = false;
  // The station runs the processor embedded from the start; only tests clear it.
  bool embedded_ = true;
};

// The filter of a file dialog that opens outside parts lists of that extension.
std::string PartsFileDialogFilter(const std::string& extension);

}  // namespace tsst::parts_processor

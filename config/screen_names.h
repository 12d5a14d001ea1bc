/*
 * Defines one fixed text per screen and gathers pointers to all of them in kAll. Each text equals
 * the identifier of its constant, so code that uses the constant gets a compile error for a
 * mistyped name, where a typed literal would slip through. PresetPage is the one place that puts a
 * name together at run time, from a prefix and a number. There is no state and no order of calls.
 * A new screen needs its constant and its entry in kAll, since nothing in the language ties the
 * two lists together.
 */
#pragma once
// The name of every screen of the station, in one place. Navigation goes by these names (the
// screen table, DisplayScreen); what a screen does goes through typed interfaces. A test shows
// that every name here is a row of the screen table and that no other name is used.
#include <string>

namespace tsst::screen {

// These are arrays, not std::string objects, so == between two of them compares addresses and not
// letters; turn one side into a std::string to compare the text. Because they are inline, every
// source file that includes this header shares one copy. Renaming only the identifier leaves the
// run-time name as it was; changing the text between the quotes changes the screen name itself.
inline constexpr char frmAutoPusher[] = "frmAutoPusher";
inline constexpr char frmBatchScreen[] = "frmBatchScreen";
// The list is only roughly alphabetical and nothing here relies on its order. kAll repeats the
// same sequence, which makes it easy to compare the two lists by eye.
inline constexpr char frmBatchLoad[] = "frmBatchLoad";
inline constexpr char frmPartEntry[] = "frmPartEntry";
inline constexpr char frmCQAutoRunPaused[] = "frmCQAutoRunPaused";
inline constexpr char frmCQLabels[] = "frmCQLabels";
inline constexpr char frmCQMotionError[] = "frmCQMotionError";
inline constexpr char frmCQMotionLockOut[] = "frmCQMotionLockOut";
inline constexpr char frmCQToolSafeError[] = "frmCQToolSafeError";
inline constexpr char frmCQRunTimeKerfAdjust[] = "frmCQRunTimeKerfAdjust";
inline constexpr char frmCalcEntry[] = "frmCalcEntry";
inline constexpr char frmConversionProgress[] = "frmConversionProgress";
inline constexpr char frmCorrection[] = "frmCorrection";
// The text has a small q where the neighbouring names have CQ. A literal typed as
// frmCQConfirmCutAfterCancel would be a different string, so use the constant.
inline constexpr char frmCqConfirmCutAfterCancel[] = "frmCqConfirmCutAfterCancel";
inline constexpr char frmDefecting[] = "frmDefecting";
inline constexpr char frmDefectingBR[] = "frmDefectingBR";
inline constexpr char frmDiagnostics[] = "frmDiagnostics";
inline constexpr char frmDoubleMiterNotchSettings[] = "frmDoubleMiterNotchSettings";
inline constexpr char frmEStop[] = "frmEStop";
inline constexpr char frmEditQuantity[] = "frmEditQuantity";
// Three names lie close together: frmPartEntry, frmManualPartEntry and frmPLPManualPartsEntry, the
// last with Parts in the plural. They are separate texts and cannot stand in for one another.
inline constexpr char frmManualPartEntry[] = "frmManualPartEntry";
inline constexpr char frmEntry[] = "frmEntry";
inline constexpr char frmError[] = "frmError";
// The spelling Que is part of the text. Correcting it here alone would leave this name unequal to
// any row that still holds the old spelling.
inline constexpr char frmErrorMessageQue[] = "frmErrorMessageQue";
inline constexpr char frmEvolutionPrinter[] = "frmEvolutionPrinter";
inline constexpr char frmExit[] = "frmExit";
inline constexpr char frmHelp[] = "frmHelp";
inline constexpr char frmHome[] = "frmHome";
inline constexpr char frmImages[] = "frmImages";
inline constexpr char frmIndexMsg[] = "frmIndexMsg";
inline constexpr char frmIndexer[] = "frmIndexer";
inline constexpr char frmInit[] = "frmInit";
inline constexpr char frmJog[] = "frmJog";
inline constexpr char frmJoystickTest[] = "frmJoystickTest";
inline constexpr char frmKeyboard[] = "frmKeyboard";
inline constexpr char frmLabelDesigner[] = "frmLabelDesigner";
inline constexpr char frmMDDead[] = "frmMDDead";
// This name and the next differ in one letter, MD against ML, so check which one a caller means.
inline constexpr char frmMDEncoder[] = "frmMDEncoder";
inline constexpr char frmMLEncoder[] = "frmMLEncoder";
// This text is also the beginning of frmMainCQ and frmMainLoadEntry, just as frmNewSetup begins
// frmNewSetup2. Names must therefore be matched whole; a search by prefix for frmMain would also
// hit the other two.
inline constexpr char frmMain[] = "frmMain";
inline constexpr char frmMainCQ[] = "frmMainCQ";
inline constexpr char frmMainLoadEntry[] = "frmMainLoadEntry";
inline constexpr char frmMessage[] = "frmMessage";
inline constexpr char frmNewOffsets[] = "frmNewOffsets";
inline constexpr char frmNewSetup[] = "frmNewSetup";
inline constexpr char frmNewSetup2[] = "frmNewSetup2";
inline constexpr char frmNewWorkOrder[] = "frmNewWorkOrder";
inline constexpr char frmOffsetsEntry[] = "frmOffsetsEntry";
inline constexpr char frmOptimize[] = "frmOptimize";
inline constexpr char frmOptions[] = "frmOptions";
inline constexpr char frmPLC[] = "frmPLC";
// The names from here to frmPLPProcessPartsFile share the prefix frmPLP and are kept in one block,
// not sorted within it.
inline constexpr char frmPLPErrorLog[] = "frmPLPErrorLog";
inline constexpr char frmPLPImportFilesPath[] = "frmPLPImportFilesPath";
inline constexpr char frmPLPPartsCriteriaDelete[] = "frmPLPPartsCriteriaDelete";
inline constexpr char frmPLPMain[] = "frmPLPMain";
inline constexpr char frmPLPPartsListMapping[] = "frmPLPPartsListMapping";
inline constexpr char frmPLPLoadDefaultMapping[] = "frmPLPLoadDefaultMapping";
inline constexpr char frmPLPManualPartsEntry[] = "frmPLPManualPartsEntry";
inline constexpr char frmPLPViewEditTOPartsFile[] = "frmPLPViewEditTOPartsFile";
inline constexpr char frmPLPAddParts[] = "frmPLPAddParts";
inline constexpr char frmPLPPrintMapping[] = "frmPLPPrintMapping";
inline constexpr char frmPLPSetup[] = "frmPLPSetup";
inline constexpr char frmPLPProcesses[] = "frmPLPProcesses";
inline constexpr char frmPLPYieldReportPath[] = "frmPLPYieldReportPath";
inline constexpr char frmPLPCombineFiles[] = "frmPLPCombineFiles";
inline constexpr char frmPLPBaseFileName[] = "frmPLPBaseFileName";
inline constexpr char frmPLPProcessFilesCreated[] = "frmPLPProcessFilesCreated";
inline constexpr char frmPLPProcessPartsFile[] = "frmPLPProcessPartsFile";
inline constexpr char frmParms[] = "frmParms";
inline constexpr char frmPartGroupings[] = "frmPartGroupings";
inline constexpr char frmPathWarning[] = "frmPathWarning";
inline constexpr char frmPartsConfiguration[] = "frmPartsConfiguration";
inline constexpr char frmPrintSetup[] = "frmPrintSetup";
inline constexpr char frmProfileDiagram[] = "frmProfileDiagram";
// PresetPage makes these four texts from a number: PresetPage(3) joins "frmPresets" and "3" into
// "frmPresets3". The prefix there and the texts here must change together, and the compiler will
// not notice if they part. The number is not checked, so PresetPage(5) would return "frmPresets5",
// which none of these constants holds; the caller keeps it within 1 to 4.
inline constexpr char frmPresets1[] = "frmPresets1";
inline constexpr char frmPresets2[] = "frmPresets2";
inline constexpr char frmPresets3[] = "frmPresets3";
inline constexpr char frmPresets4[] = "frmPresets4";
inline constexpr char frmPusherBoardRun[] = "frmPusherBoardRun";
inline constexpr char frmRemote[] = "frmRemote";
inline constexpr char frmSawCycle[] = "frmSawCycle";
inline constexpr char frmSawWarning[] = "frmSawWarning";
inline constexpr char frmScale[] = "frmScale";
inline constexpr char frmScannerSetup[] = "frmScannerSetup";
inline constexpr char frmScannerTest[] = "frmScannerTest";
inline constexpr char frmSecondaryOperation[] = "frmSecondaryOperation";
inline constexpr char frmSetup[] = "frmSetup";
inline constexpr char frmStall[] = "frmStall";
inline constexpr char frmStockDefError[] = "frmStockDefError";
inline constexpr char frmStockDefinition[] = "frmStockDefinition";
inline constexpr char frmSync[] = "frmSync";
inline constexpr char frmSyncSettings[] = "frmSyncSettings";
inline constexpr char frmTabletMode[] = "frmTabletMode";
inline constexpr char frmTalArray[] = "frmTalArray";
inline constexpr char frmTalaStop1[] = "frmTalaStop1";
inline constexpr char frmTemp[] = "frmTemp";
inline constexpr char frmToast[] = "frmToast";
inline constexpr char frmUnload[] = "frmUnload";
inline constexpr char frmUpdater[] = "frmUpdater";
inline constexpr char frmWait[] = "frmWait";
inline constexpr char frmWorkOrder[] = "frmWorkOrder";
inline constexpr char frmWorkOrderLoadEntry[] = "frmWorkOrderLoadEntry";
inline constexpr char frmManualLength[] = "frmManualLength";
// kAll takes its length from its entries, so adding a name needs no count to be changed. It stores
// pointers to these arrays, which live as long as the program, so a pointer taken from it stays
// valid.
inline constexpr char frmNoFit[] = "frmNoFit";

// The preset page k (1 to 4).
inline std::string PresetPage(int k) { return "frmPresets" + std::to_string(k); }

// Every name above, for the test that holds them to the screen table.
inline constexpr const char* kAll[] = {
    frmAutoPusher,
    frmBatchScreen,
    frmBatchLoad,
    frmPartEntry,
    frmCQAutoRunPaused,
    frmCQLabels,
    frmCQMotionError,
    frmCQMotionLockOut,
    frmCQToolSafeError,
    frmCQRunTimeKerfAdjust,
    frmCalcEntry,
    frmConversionProgress,
    frmCorrection,
    frmCqConfirmCutAfterCancel,
    frmDefecting,
    frmDefectingBR,
    frmDiagnostics,
    frmDoubleMiterNotchSettings,
    frmEStop,
    frmEditQuantity,
    frmManualPartEntry,
    frmEntry,
    frmError,
    frmErrorMessageQue,
    frmEvolutionPrinter,
    frmExit,
    frmHelp,
    frmHome,
    frmImages,
    frmIndexMsg,
    frmIndexer,
    frmInit,
    frmJog,
    frmJoystickTest,
    frmKeyboard,
    frmLabelDesigner,
    frmMDDead,
    frmMDEncoder,
    frmMLEncoder,
    frmMain,
    frmMainCQ,
    frmMainLoadEntry,
    frmMessage,
    frmNewOffsets,
    frmNewSetup,
    frmNewSetup2,
    frmNewWorkOrder,
    frmOffsetsEntry,
    frmOptimize,
    frmOptions,
    frmPLC,
    frmPLPErrorLog,
    frmPLPImportFilesPath,
    frmPLPPartsCriteriaDelete,
    frmPLPMain,
    frmPLPPartsListMapping,
    frmPLPLoadDefaultMapping,
    frmPLPManualPartsEntry,
    frmPLPViewEditTOPartsFile,
    frmPLPAddParts,
    frmPLPPrintMapping,
    frmPLPSetup,
    frmPLPProcesses,
    frmPLPYieldReportPath,
    frmPLPCombineFiles,
    frmPLPBaseFileName,
    frmPLPProcessFilesCreated,
    frmPLPProcessPartsFile,
    frmParms,
    frmPartGroupings,
    frmPathWarning,
    frmPartsConfiguration,
    frmPrintSetup,
    frmProfileDiagram,
    frmPresets1,
    frmPresets2,
    frmPresets3,
    frmPresets4,
    frmPusherBoardRun,
    frmRemote,
    frmSawCycle,
    frmSawWarning,
    frmScale,
    frmScannerSetup,
    frmScannerTest,
    frmSecondaryOperation,
    frmSetup,
    frmStall,
    frmStockDefError,
    frmStockDefinition,
    frmSync,
    frmSyncSettings,
    frmTabletMode,
    frmTalArray,
    frmTalaStop1,
    frmTemp,
    frmToast,
    frmUnload,
    frmUpdater,
    frmWait,
    frmWorkOrder,
    frmWorkOrderLoadEntry,
    frmManualLength,
    frmNoFit,
};

}  // namespace tsst::screen

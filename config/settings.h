#pragma once
// The station's settings: every Config.ini value, the feature and edition flags that start-up
// sets and a few items of run state, each offered as a property (a getter of the setting's name
// and, where the program changes it, a setter "set" + name). A setter changes memory only; the
// screen that accepts a change calls SaveConfig afterwards.
//
// Lengths and speeds are stored in inches whatever the display unit. The converted properties
// (FirstMoveSpeed, StartTrimIn, ...) read and write display units through UnitsFactor and
// DriveUnitsPerInch(0) (SetUnitsFactor must have run); the getters ending in "Inches" and
// values() give the stored inches.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "config/run_source.h"

namespace tsst {

// The values exactly as Config.ini holds them (lengths in inches). Per-drive settings have seven
// elements and the secondary operations nine; element 0 alone is loaded and saved.
struct SettingValues {
  // SYSTEM
  std::string DriveType;
  std::string MDriveFilename;
  std::string MicroLynxPort;
  int32_t IOOption = 0;
  std::string PLCPort;
  std::string PLCBaud;
  std::string DefectPort;
  bool DemoMode = false;
  std::array<bool, 7> STExtrusion{};
  bool TSPortSearch = false;
  std::string AutoPusherBitmap;
  std::string BatchScreenPassword;  // a password hash (or a technician's clear text until saved)
  std::string PLPPassword;          // likewise
  std::string SupportTelephone = "[support telephone not set]";  // where support is called
  // What identifies this machine to the remote station; no Config.ini key holds it.
  std::string MachineIdentifier;
  double LoadSpeed = 0;
  double UnloadDistance = 0;
  std::array<double, 7> SawKerf{};
  double ClampSwitchover = 0;
  bool NegativeOffsetAllowed = false;
  std::string MetricUnits;  // "1": millimetre display
  double LoadPositionOffset = 0;
  double FirstMoveSpeed = 0;
  double InBoardClampPosition = 0;
  // OPTIONS
  int16_t RemoteSerialPort = 0;
  // MDRIVE1
  std::array<int16_t, 7> MDrivePort{};
  std::array<double, 7> DriveScale{};  // counts per inch
  std::array<double, 7> DriveSpeed{};
  std::array<double, 7> DriveStroke{};
  std::array<double, 7> HomeOffset{};
  std::array<double, 7> HiLimit{};
  std::array<double, 7> LoLimit{};
  std::array<bool, 7> InvertDirection{};
  std::array<double, 7> Home2EndDistance{};
  std::array<double, 7> DriveAccel{};
  std::array<double, 7> DriveDecel{};
  std::array<double, 7> RunCurrent{};
  std::array<double, 7> HoldCurrent{};
  std::array<bool, 7> HighHomingCurrent{};
  std::array<bool, 7> EnableIndexWarning{};
  // TIMERS
  double IOTimer1 = 0;
  double IOTimer2 = 0;
  double IOTimer3 = 0;
  int16_t SawTimeoutSeconds = 0;
  double TimerASeconds = 0;
  double TimerBSeconds = 0;
  bool DisableMaterialSwitch = false;
  // CUTQUEUE
  std::string CQOrderBy;
  std::string CQOrderType;
  std::string CQOrderBy2;
  std::string CQOrderType2;
  double ScanNum = 0;
  double ScanDist = 0;
  double ScanNum2 = 0;
  double ScanDist2 = 0;
  bool OptOnScan = false;
  bool FirstFit = false;
  int32_t MaxIter = 0;
  int32_t OptMode = 0;
  double DefectStartIn = 0;
  double StartTrimIn = 0;
  double EndTrimIn = 0;
  bool HasJoystickDefecting = false;
  std::string LastLengthEntered;
  std::string BarLengthDBName;
  bool GetStockLengthFromFirstGroupingPart = false;
  int32_t OrderByOption = 0;
  std::string ProfileDiagramDBName;
  bool AutoMoveNext = false;
  std::string ProfileDiagramExtensionSelected;
  bool EnableOTFKerfAdjustment = false;
  std::string DoubleMiterNotchDBName;
  double DoubleMiterNotchOffsetIn = 0;
  bool DoubleMiterNotchPosIncremental = false;
  bool EnableDoubleMiterNotches = false;
  std::array<std::string, 9> SecondaryOperationDBName{};
  std::array<double, 9> SecondaryOperationOffsetIn{};
  std::array<bool, 9> SecondaryOperationPosIncremental{};
  std::array<bool, 9> SecondaryOperationEnable{};
  std::array<std::string, 9> SecondaryOperationMessage{};
  bool CQPrintOneLabel = false;
  bool ForceCutlistsFolder = false;
  bool SingleCutlistMode = false;  // the stored setting; the property also looks at the feature
  int16_t NumParts = 0;
  int16_t Cleanup = 0;
  std::string SyncEXEPath;
  std::string ErrorLogFile;
  std::string TSPartsDB;
  bool TrimLengthsInCutlist = false;
  // TalArray
  bool SwitchTalArrayRows = false;
  bool SwitchTalArrayCols = false;
  bool SwitchTalArrayRows2 = false;
  bool SwitchTalArrayCols2 = false;
  bool TalArrayHorizontal = false;
  bool DualTalArrayMode = false;
  bool SwapTalArrays = false;
  int32_t TalArrayUserFieldIDNum = 0;
  int32_t TalArray1Port = 0;
  int32_t TalArray2Port = 0;
  bool TalArray1 = false;
  bool TalArray2 = false;

  bool operator==(const SettingValues&) const = default;
};

// What the run-source dependent properties read from screens built elsewhere. The station
// points them at the subsystems that own the values; until then the values the screens hold
// before use.
struct SettingsNeighbours {
  std::function<std::string()> batchTrimCutCaption = [] { return std::string(".500"); };
  std::function<std::string()> batchEndTrimCutCaption = [] { return std::string("0"); };
  std::function<double()> autoPusherTrim = [] { return 0.0; };
  std::function<double()> autoPusherLoadOffset = [] { return 0.0; };
  std::function<int16_t()> stackedPieces = [] { return int16_t{1}; };
  std::function<bool()> usingRemainingStock = [] { return false; };
};

class Units;

// Stored value, get and set.
#define TSST_SETTING(Type, Name) \
  Type Name() const { return v_.Name; } \
  void set##Name(Type x) { v_.Name = std::move(x); }
// Stored value, get only.
#define TSST_SETTING_GET(Type, Name) \
  Type Name() const { return v_.Name; }
// Per-drive element i (0 to 6; the secondary operations use element 0 alone).
#define TSST_SETTING_AT(Type, Name) \
  Type Name(int i = 0) const { return v_.Name.at(static_cast<size_t>(i)); } \
  void set##Name(int i, Type x) { v_.Name.at(static_cast<size_t>(i)) = std::move(x); }
// Secondary-operation element 0.
#define TSST_SETTING_0(Type, Name) \
  Type Name() const { return v_.Name[0]; } \
  void set##Name(Type x) { v_.Name[0] = std::move(x); }

class Settings {
 public:
  // The converted properties read the station's units factors.
  explicit Settings(const Units& units);

  // Where the run-source dependent properties read their values.
  SettingsNeighbours neighbours;

  // The stored values (inches), for the settings file and its tests.
  SettingValues& values() { return v_; }
  const SettingValues& values() const { return v_; }

  // --- Machine, ports and modes (shared settings without a property of their own) ---
  TSST_SETTING(std::string, DriveType)
  TSST_SETTING(std::string, MDriveFilename)
  TSST_SETTING(std::string, MicroLynxPort)
  TSST_SETTING(int32_t, IOOption)
  TSST_SETTING(std::string, PLCPort)
  TSST_SETTING(std::string, PLCBaud)
  TSST_SETTING(std::string, DefectPort)
  TSST_SETTING(bool, DemoMode)
  TSST_SETTING_AT(bool, STExtrusion)
  TSST_SETTING(bool, TSPortSearch)
  TSST_SETTING(std::string, AutoPusherBitmap)
  TSST_SETTING(std::string, BatchScreenPassword)
  TSST_SETTING(std::string, PLPPassword)
  TSST_SETTING(std::string, SupportTelephone)
  TSST_SETTING(std::string, MachineIdentifier)
  TSST_SETTING(double, LoadSpeed)
  TSST_SETTING(double, UnloadDistance)
  TSST_SETTING_AT(double, SawKerf)
  TSST_SETTING(double, ClampSwitchover)
  TSST_SETTING_GET(bool, NegativeOffsetAllowed)
  TSST_SETTING(std::string, MetricUnits)
  TSST_SETTING(int16_t, RemoteSerialPort)
  TSST_SETTING_AT(int16_t, MDrivePort)
  TSST_SETTING_AT(double, DriveScale)
  TSST_SETTING_AT(double, DriveSpeed)
  TSST_SETTING_AT(double, DriveStroke)
  TSST_SETTING_AT(double, HomeOffset)
  TSST_SETTING_AT(double, HiLimit)
  TSST_SETTING_AT(double, LoLimit)
  TSST_SETTING_AT(bool, InvertDirection)
  TSST_SETTING_AT(double, Home2EndDistance)
  TSST_SETTING_AT(double, DriveAccel)
  TSST_SETTING_AT(double, DriveDecel)
  TSST_SETTING_AT(double, RunCurrent)
  TSST_SETTING_AT(double, HoldCurrent)
  TSST_SETTING_AT(bool, HighHomingCurrent)
  TSST_SETTING_AT(bool, EnableIndexWarning)
  TSST_SETTING(double, IOTimer1)
  TSST_SETTING(double, IOTimer2)
  TSST_SETTING(double, IOTimer3)
  TSST_SETTING(int16_t, SawTimeoutSeconds)
  TSST_SETTING(double, TimerASeconds)
  TSST_SETTING(double, TimerBSeconds)
  TSST_SETTING(bool, DisableMaterialSwitch)
  TSST_SETTING(std::string, CQOrderBy)
  TSST_SETTING(std::string, CQOrderType)
  TSST_SETTING(std::string, CQOrderBy2)
  TSST_SETTING(std::string, CQOrderType2)

  // Low limit of drive i in inches: the stored LoLimit, 0.001 when it is negative.
  double LowLimit(int i = 0) const;
  // Whether a length (display units) fits between the low (or in-board clamp) and high limit.
  bool FitsInTravel(int i, double length) const;
  // Display units per inch (1 or 25.4) and its inverse.
  double UnitsPerInch() const;
  double InchesPerUnit() const;

  // Converted lengths (display units). The load offset and the trims of a board depend on where
  // the board comes from: the settings' own for a cut list, the batch screen's captions or the
  // auto pusher's boxes otherwise (read through the neighbours).
  double LoadPositionOffset(RunSource source) const;
  void setLoadPositionOffset(double displayValue);
  double LoadPositionOffsetInches() const { return v_.LoadPositionOffset; }
  void setLoadPositionOffsetInches(double inches) { v_.LoadPositionOffset = inches; }
  double FirstMoveSpeed() const { return toDisplay(v_.FirstMoveSpeed); }
  void setFirstMoveSpeed(double displayValue) { v_.FirstMoveSpeed = toInches(displayValue); }
  double FirstMoveSpeedInches() const { return v_.FirstMoveSpeed; }
  double InBoardClampPosition() const { return toDisplay(v_.InBoardClampPosition); }
  void setInBoardClampPosition(double displayValue) {
    v_.InBoardClampPosition = toInches(displayValue);
  }
  double DefectStartIn() const { return toDisplay(v_.DefectStartIn); }
  void setDefectStartIn(double displayValue) { v_.DefectStartIn = toInches(displayValue); }
  double StartTrimIn(RunSource source) const;
  void setStartTrimIn(double displayValue) { v_.StartTrimIn = toInches(displayValue); }
  double EndTrimIn(RunSource source) const;
  void setEndTrimIn(double displayValue) { v_.EndTrimIn = toInches(displayValue); }
  double DoubleMiterNotchOffsetIn() const { return toDisplay(v_.DoubleMiterNotchOffsetIn); }
  void setDoubleMiterNotchOffsetIn(double displayValue) {
    v_.DoubleMiterNotchOffsetIn = toInches(displayValue);
  }
  double SecondaryOperationOffsetIn() const { return toDisplay(v_.SecondaryOperationOffsetIn[0]); }
  void setSecondaryOperationOffsetIn(double displayValue) {
    v_.SecondaryOperationOffsetIn[0] = toInches(displayValue);
  }

  // --- Cut-list run, optimiser and profile pictures ---
  TSST_SETTING_GET(bool, ForceCutlistsFolder)
  TSST_SETTING(bool, CQPrintOneLabel)
  TSST_SETTING(bool, AutoMoveNext)
  TSST_SETTING(bool, OptOnScan)
  TSST_SETTING(bool, FirstFit)
  TSST_SETTING(int32_t, MaxIter)
  TSST_SETTING(int32_t, OptMode)
  TSST_SETTING(bool, HasJoystickDefecting)
  TSST_SETTING(std::string, LastLengthEntered)
  TSST_SETTING(std::string, BarLengthDBName)
  TSST_SETTING(bool, GetStockLengthFromFirstGroupingPart)
  TSST_SETTING(int32_t, OrderByOption)
  TSST_SETTING(std::string, ProfileDiagramDBName)
  TSST_SETTING(std::string, ProfileDiagramExtensionSelected)
  TSST_SETTING(bool, EnableOTFKerfAdjustment)
  TSST_SETTING(std::string, DoubleMiterNotchDBName)
  TSST_SETTING(bool, DoubleMiterNotchPosIncremental)
  TSST_SETTING(bool, EnableDoubleMiterNotches)
  TSST_SETTING(double, ScanNum)
  TSST_SETTING(double, ScanDist)
  TSST_SETTING(double, ScanNum2)
  TSST_SETTING(double, ScanDist2)
  TSST_SETTING_0(std::string, SecondaryOperationDBName)
  TSST_SETTING_0(bool, SecondaryOperationPosIncremental)
  TSST_SETTING_0(bool, SecondaryOperationEnable)
  TSST_SETTING_0(std::string, SecondaryOperationMessage)
  TSST_SETTING_GET(bool, TrimLengthsInCutlist)
  TSST_SETTING(int16_t, NumParts)
  TSST_SETTING(int16_t, Cleanup)
  TSST_SETTING(std::string, SyncEXEPath)
  TSST_SETTING(std::string, ErrorLogFile)
  TSST_SETTING(std::string, TSPartsDB)
  // The stored setting when the single cut-list feature is on, else False; the setter always
  // stores.
  bool SingleCutlistMode() const { return SingleCutlistFeature_ && v_.SingleCutlistMode; }
  void setSingleCutlistMode(bool x) { v_.SingleCutlistMode = x; }

  const std::string& ProfileDiagramFolder() const { return profileDiagramFolder_; }
  int32_t ProfileDiagramExtensionCount() const { return 8; }
  const std::string& ProfileDiagramExtension(int32_t i) const {
    return profileDiagramExtensions_.at(static_cast<size_t>(i));
  }
  void InitProfileDiagramSettings();

  double ScannerSlope() const { return scannerSlope_; }
  double ScannerIntercept() const { return scannerIntercept_; }
  void ComputeScannerLine();
  double ScannerDistance(double reading) const { return scannerSlope_ * reading + scannerIntercept_; }

  // --- Bin-light arrays ---
  TSST_SETTING(bool, SwitchTalArrayRows)
  TSST_SETTING(bool, SwitchTalArrayCols)
  TSST_SETTING(bool, SwitchTalArrayRows2)
  TSST_SETTING(bool, SwitchTalArrayCols2)
  TSST_SETTING(bool, TalArrayHorizontal)
  TSST_SETTING(bool, DualTalArrayMode)
  TSST_SETTING(bool, SwapTalArrays)
  TSST_SETTING(int32_t, TalArrayUserFieldIDNum)
  TSST_SETTING(int32_t, TalArray1Port)
  TSST_SETTING(int32_t, TalArray2Port)
  TSST_SETTING(bool, TalArray1)
  TSST_SETTING(bool, TalArray2)
  bool AnyTalArray() const { return v_.TalArray1 || v_.TalArray2; }

  // --- Feature and edition flags (start-up sets them before the load) ---
  bool TalArrayFeature() const { return TalArrayFeature_; }
  void setTalArrayFeature(bool x) { TalArrayFeature_ = x; }
  bool ManualPartsFeature() const { return ManualPartsFeature_; }
  void setManualPartsFeature(bool x) { ManualPartsFeature_ = x; }
  bool StackedExtrusionsFeature() const { return StackedExtrusionsFeature_; }
  void setStackedExtrusionsFeature(bool x) { StackedExtrusionsFeature_ = x; }
  bool SingleCutlistFeature() const { return SingleCutlistFeature_; }
  void setSingleCutlistFeature(bool x) { SingleCutlistFeature_ = x; }
  bool BundleLoaderEdition() const { return BundleLoaderEdition_; }
  void setBundleLoaderEdition(bool x) { BundleLoaderEdition_ = x; }
  bool BrightclipEdition() const { return BrightclipEdition_; }
  void setBrightclipEdition(bool x) { BrightclipEdition_ = x; }

  // --- State the load keeps beside the settings ---
  bool MiterSawOption() const { return MiterSawOption_; }
  bool OrderGroupingsBySeqNum() const { return OrderGroupingsBySeqNum_; }
  // IO_Option is read by the first load of the program's run only.
  bool IOOptionLoaded() const { return IOOptionLoaded_; }

  // --- Run state ---
  bool ManualPartsListOpen() const { return ManualPartsListOpen_; }
  void setManualPartsListOpen(bool x) { ManualPartsListOpen_ = x; }
  int32_t PLCProgramType() const { return PLCProgramType_; }
  void setPLCProgramType(int32_t x) { PLCProgramType_ = x; }
  int16_t StackedPieceCount() const;
  int32_t OnScreenLabelFontSize() const;
  void setOnScreenLabelFontSize(int32_t x);

 private:
  friend class ConfigLoader;  // sets the load's own state (forced values, IOOptionLoaded)

  double toDisplay(double inches) const;
  double toInches(double displayValue) const;

  const Units* units_;
  int32_t onScreenFontSize_ = 0;  // label printing's on-screen label font size
  SettingValues v_;
  std::string profileDiagramFolder_;
  std::array<std::string, 8> profileDiagramExtensions_{};
  double scannerSlope_ = 0;
  double scannerIntercept_ = 0;
  bool TalArrayFeature_ = false;
  bool ManualPartsFeature_ = false;
  bool StackedExtrusionsFeature_ = true;
  bool SingleCutlistFeature_ = true;
  bool BundleLoaderEdition_ = false;
  bool BrightclipEdition_ = false;
  bool MiterSawOption_ = false;
  bool OrderGroupingsBySeqNum_ = false;
  bool IOOptionLoaded_ = false;
  bool ManualPartsListOpen_ = false;
  int32_t PLCProgramType_ = 0;
};

#undef TSST_SETTING
#undef TSST_SETTING_GET
#undef TSST_SETTING_AT
#undef TSST_SETTING_0

}  // namespace tsst

/*
 * Builds the ordered list of rows that drives both the reading and the writing of the settings.
 * Each row couples a section and key with a default text, a conversion, a save form and a small
 * function that finds the variable inside a SettingValues. The rows stand in load order, while a
 * number in each row gives its place in the save, so one table serves two orders. SettingKeys
 * builds the table once and keeps it; SettingKeysInSaveOrder hands out sorted pointers into that
 * same table. Moving a row changes the load; changing its number changes the save.
 */
#include "config/setting_keys.h"

#include <algorithm>

namespace tsst {

namespace {

// Makes a function that returns the address of one field of whichever SettingValues it is given,
// so the table itself is tied to no instance. The lambda captures nothing, which is what lets it
// convert to the plain function pointer in SettingKey. INTO(SawKerf[0]) yields the address of
// element 0. The field's type picks the alternative of ValueRef, and a field of a type that
// ValueRef does not list fails to compile. The address is good only as long as that SettingValues
// lives. Both macros are undefined again after the table.
#define INTO(field) [](SettingValues& v) -> ValueRef { return &v.field; }
// For a row with no variable behind it: the result holds std::monostate, so code that visits a
// ValueRef must handle that case as well as the pointers. Only ProgramVersion uses it, as its text
// is compared and not kept.
#define NOWHERE [](SettingValues&) -> ValueRef { return std::monostate{}; }

using C = Conversion;
using F = SaveForm;

// The rows of this section do not stand together: Metric, LoadPositionOffset, FirstMoveSpeed and
// InBoardClampPosition come after the MDRIVE1 rows in the load. In the save they are numbered
// among the other SYSTEM rows, 1 to 22, with SupportTelephone apart at 100.
constexpr const char* SYS = "SYSTEM";
// Used by one row only, REMOTE_SERIALPORT, which is loaded among the SYSTEM rows but has save
// number 23, after them.
constexpr const char* OPT = "OPTIONS";
// Each row of this section fills element 0 of its array in SettingValues; no row here fills a
// further element.
constexpr const char* MD = "MDRIVE1";
// The rows here fall under two conditions. The first four are skipped by the load for a MicroLynx
// drive but still written, while the last three belong to the bundle loader edition for reading
// and writing alike. The zeros in a default such as "0050" carry no meaning, since it is converted
// as a number, 50.
constexpr const char* TIM = "TIMERS";
// The load asks for the sort keys under "Cutqueue" and the rest under "CUTQUEUE": one section,
// since names match without regard to case, and a section the save creates is "[CUTQUEUE]".
constexpr const char* CQ = "CUTQUEUE";
// Each row of this section carries Condition::TalArrayFeature, so a new row here needs it too, or
// it would be read and written without the feature.
constexpr const char* TA = "TalArray";

// The order of the rows matters to the load. DriveType comes before the timers, whose condition
// looks at it, and Stroke comes before HiLimit and Home2End, whose default is the Stroke just
// loaded: with a Stroke of 60 and no HiLimit text, HiLimit becomes 60. Put either above Stroke and
// it would take a value from before this load. Save numbers run from 1 to 100 without a gap or a
// repeat, and 0 marks the one row that is never written, NegativeOffsetAllowed.
std::vector<SettingKey> buildTable() {
  // The braces fill the first seven members by position; the rest keep their defaults until a
  // chained call sets them. Each chained call returns a changed copy, so calls can be strung
  // together, but one whose result is dropped does nothing. quiet and noDefault set the same
  // member, so the later one wins. IO_Option shows a full chain: read on the first load only,
  // taken from HasPLC when empty, and a text of exactly "10" read as "3". Cleanup has two
  // substitutes: its default is 800, but a text such as "-3" is replaced by 10.
  return {
      SettingKey{SYS, "ProgramVersion", "", C::Compared, NOWHERE, 1, F::Version},
      SettingKey{SYS, "DriveType", "MDRIVE", C::Text, INTO(DriveType), 2, F::AsHeld}
          .then(PostStep::NormalizeDriveType),
      SettingKey{SYS, "MDriveFilename", "", C::Text, INTO(MDriveFilename), 3, F::AsHeld},
      SettingKey{SYS, "MicroLynxPort", "1", C::Text, INTO(MicroLynxPort), 4, F::AsHeld},
      SettingKey{SYS, "IO_Option", "0", C::Whole, INTO(IOOption), 6, F::Integer}
          .when(Condition::FirstLoadOnly)
          .fallback("HasPLC")
          .reads("10", "3"),
      SettingKey{OPT, "REMOTE_SERIALPORT", "0", C::Leading, INTO(RemoteSerialPort), 23, F::Integer},
      SettingKey{SYS, "PLCPort", "1", C::Text, INTO(PLCPort), 7, F::AsHeld},
      SettingKey{SYS, "PLCBaud", "19200", C::Text, INTO(PLCBaud), 8, F::AsHeld},
      SettingKey{SYS, "DEFPort", "0", C::Text, INTO(DefectPort), 9, F::AsHeld},
      SettingKey{SYS, "Demo", "True", C::Flag, INTO(DemoMode), 11, F::YesNo},
      SettingKey{SYS, "TSST", "True", C::Boolean, INTO(STExtrusion[0]), 12, F::YesNo},
      SettingKey{SYS, "TSPortSearch", "True", C::Boolean, INTO(TSPortSearch), 5, F::YesNo},
      SettingKey{SYS, "AutoPusherBitmap", "", C::Text, INTO(AutoPusherBitmap), 13, F::AsHeld}
          .defaultFrom(ComputedDefault::AutoPusherBitmap),
      SettingKey{SYS, "BatchScreenPassword", "", C::Text, INTO(BatchScreenPassword), 14, F::Secret}
          .noDefault(),
      SettingKey{SYS, "PLPPassword", "", C::Text, INTO(PLPPassword), 15, F::Secret}.noDefault(),
      SettingKey{SYS, "LoadSpeed", "30", C::Decimal, INTO(LoadSpeed), 16, F::Spaced},
      // Each station's installer writes the support telephone here; no rebuild is needed.
      SettingKey{SYS, "SupportTelephone", "[support telephone not set]", C::Text,
                 INTO(SupportTelephone), 100, F::AsHeld},
      SettingKey{SYS, "Unload", "5", C::Decimal, INTO(UnloadDistance), 17, F::Spaced},
      SettingKey{SYS, "SawKerf", ".162", C::Decimal, INTO(SawKerf[0]), 22, F::Spaced},
      SettingKey{SYS, "ClampSwitchover", "4", C::Decimal, INTO(ClampSwitchover), 21, F::Spaced},
      SettingKey{SYS, "NegativeOffsetAllowed", "", C::NotUsed, INTO(NegativeOffsetAllowed), 0,
                 F::Never}
          .noDefault(),
      SettingKey{MD, "MDrivePort", "3", C::Leading, INTO(MDrivePort[0]), 24, F::Integer},
      SettingKey{MD, "Scale", "3468.0", C::Decimal, INTO(DriveScale[0]), 25, F::Spaced},
      SettingKey{MD, "Speed", "30", C::Decimal, INTO(DriveSpeed[0]), 26, F::Spaced},
      SettingKey{MD, "Stroke", "48", C::Decimal, INTO(DriveStroke[0]), 27, F::Spaced},
      SettingKey{MD, "Offset", "0", C::Decimal, INTO(HomeOffset[0]), 29, F::ThreePlace},
      SettingKey{MD, "HiLimit", "", C::Decimal, INTO(HiLimit[0]), 30, F::ThreePlace}
          .defaultFrom(ComputedDefault::StrokeValue),
      SettingKey{MD, "LoLimit", "0", C::Decimal, INTO(LoLimit[0]), 31, F::ThreePlace},
      SettingKey{MD, "InvertDirection", "False", C::Flag, INTO(InvertDirection[0]), 32, F::YesNo}
          .fallback("PosDir"),
      SettingKey{MD, "Home2End", "", C::Decimal, INTO(Home2EndDistance[0]), 28, F::Spaced}
          .defaultFrom(ComputedDefault::StrokeValue),
      SettingKey{MD, "Accel", "90", C::Decimal, INTO(DriveAccel[0]), 33, F::Spaced},
      SettingKey{MD, "Decel", "90", C::Decimal, INTO(DriveDecel[0]), 34, F::Spaced},
      SettingKey{MD, "RunCurrent", "100", C::Decimal, INTO(RunCurrent[0]), 35, F::Spaced}
          .then(PostStep::ClampRunCurrent),
      SettingKey{MD, "HoldCurrent", "80", C::Decimal, INTO(HoldCurrent[0]), 36, F::Spaced}
          .quiet()
          .then(PostStep::ClampHoldCurrent),
      SettingKey{MD, "HighHomingCurrent", "False", C::Flag, INTO(HighHomingCurrent[0]), 37, F::YesNo},
      SettingKey{MD, "EnableIndexWarning", "True", C::Flag, INTO(EnableIndexWarning[0]), 38,
                 F::YesNo},
      SettingKey{SYS, "Metric", "0", C::Text, INTO(MetricUnits), 10, F::AsHeld}.quiet(),
      SettingKey{SYS, "LoadPositionOffset", "5.0", C::Decimal, INTO(LoadPositionOffset), 20,
                 F::Plain},
      SettingKey{SYS, "FirstMoveSpeed", "10.0", C::Decimal, INTO(FirstMoveSpeed), 18, F::Plain},
      SettingKey{SYS, "InBoardClampPosition", "2.0", C::Decimal, INTO(InBoardClampPosition), 19,
                 F::Plain},
      SettingKey{TIM, "Timer1", "0050", C::Decimal, INTO(IOTimer1), 39, F::Spaced}
          .when(Condition::NotMicroLynx),
      SettingKey{TIM, "Timer2", "0100", C::Decimal, INTO(IOTimer2), 40, F::Spaced}
          .when(Condition::NotMicroLynx),
      SettingKey{TIM, "Timer3", "0050", C::Decimal, INTO(IOTimer3), 41, F::Spaced}
          .when(Condition::NotMicroLynx),
      SettingKey{TIM, "SawTimeout_Seconds", "0", C::Whole, INTO(SawTimeoutSeconds), 42, F::Integer}
          .when(Condition::NotMicroLynx),
      SettingKey{TIM, "TimerA_Seconds", "2", C::Decimal, INTO(TimerASeconds), 43, F::Plain}
          .when(Condition::BundleLoaderEdition),
      SettingKey{TIM, "TimerB_Seconds", "2", C::Decimal, INTO(TimerBSeconds), 44, F::Plain}
          .when(Condition::BundleLoaderEdition),
      SettingKey{TIM, "DisableMaterialSwitch", "False", C::Flag, INTO(DisableMaterialSwitch), 45,
                 F::YesNo}
          .quiet()
          .when(Condition::BundleLoaderEdition),
      SettingKey{CQ, "CQOrderBy", "Length", C::Trimmed, INTO(CQOrderBy), 46, F::AsHeld},
      SettingKey{CQ, "CQOrderType", "desc", C::Trimmed, INTO(CQOrderType), 48, F::AsHeld},
      SettingKey{CQ, "CQOrderBy2", "NONE", C::Trimmed, INTO(CQOrderBy2), 47, F::AsHeld},
      SettingKey{CQ, "CQOrderType2", "desc", C::Trimmed, INTO(CQOrderType2), 49, F::AsHeld},
      SettingKey{CQ, "SCANNUM", "64", C::Decimal, INTO(ScanNum), 50, F::Plain},
      SettingKey{CQ, "SCANDIST", "64", C::Decimal, INTO(ScanDist), 51, F::Plain},
      SettingKey{CQ, "SCANNUM2", "325", C::Decimal, INTO(ScanNum2), 52, F::Plain},
      SettingKey{CQ, "SCANDIST2", "325", C::Decimal, INTO(ScanDist2), 53, F::Plain},
      SettingKey{CQ, "OPTONSCAN", "TRUE", C::Flag, INTO(OptOnScan), 54, F::YesNo},
      SettingKey{CQ, "FIRSTFIT", "TRUE", C::Flag, INTO(FirstFit), 55, F::YesNo}
          .then(PostStep::NoFirstFitInBundleLoader),
      SettingKey{CQ, "MAXITER", "10000", C::Whole, INTO(MaxIter), 56, F::Integer}
          .then(PostStep::MaxIterAtLeast1000),
      SettingKey{CQ, "OPTMODE", "1", C::Whole, INTO(OptMode), 57, F::Integer},
      SettingKey{CQ, "DEFECTSTARTIN", "5.0", C::Decimal, INTO(DefectStartIn), 59, F::Plain},
      SettingKey{CQ, "STARTTRIMIN", "1.0", C::Decimal, INTO(StartTrimIn), 60, F::Plain},
      SettingKey{CQ, "ENDTRIMIN", "2.0", C::Decimal, INTO(EndTrimIn), 61, F::Plain},
      SettingKey{CQ, "HASJOYSTICKDEFECTING", "False", C::Flag, INTO(HasJoystickDefecting), 62,
                 F::YesNo},
      SettingKey{CQ, "LASTLENGTHENTERED", "38", C::Trimmed, INTO(LastLengthEntered), 63, F::AsHeld},
      SettingKey{CQ, "BarLengthDBName", "NONE", C::Trimmed, INTO(BarLengthDBName), 64, F::AsHeld},
      SettingKey{CQ, "GetStockLengthFromFirstGroupingPart", "False", C::Flag,
                 INTO(GetStockLengthFromFirstGroupingPart), 65, F::YesNo},
      SettingKey{CQ, "OrderByOption", "0", C::Whole, INTO(OrderByOption), 66, F::Integer},
      SettingKey{CQ, "ProfileDiagramDBName", "NONE", C::Trimmed, INTO(ProfileDiagramDBName), 67,
                 F::AsHeld},
      SettingKey{CQ, "AUTOMOVENEXT", "TRUE", C::Flag, INTO(AutoMoveNext), 58, F::YesNo},
      SettingKey{CQ, "ProfileDiagramExtensionSelected", "", C::Trimmed,
                 INTO(ProfileDiagramExtensionSelected), 68, F::AsHeld}
          .defaultFrom(ComputedDefault::FirstProfileExtension),
      SettingKey{CQ, "EnableOTFKerfAdjustment", "False", C::Flag, INTO(EnableOTFKerfAdjustment), 69,
                 F::YesNo},
      SettingKey{CQ, "DoubleMiterNotchDBName", "NONE", C::Trimmed, INTO(DoubleMiterNotchDBName), 70,
                 F::AsHeld},
      SettingKey{CQ, "DoubleMiterNotchOffsetIn", "-0.08", C::Decimal,
                 INTO(DoubleMiterNotchOffsetIn), 71, F::Plain},
      SettingKey{CQ, "DoubleMiterNotchPosIncremental", "TRUE", C::Flag,
                 INTO(DoubleMiterNotchPosIncremental), 72, F::YesNo},
      SettingKey{CQ, "EnableDoubleMiterNotches", "False", C::NotUsed,
                 INTO(EnableDoubleMiterNotches), 73, F::YesNo},
      SettingKey{CQ, "SecondaryOperationDBName_0", "NONE", C::Trimmed,
                 INTO(SecondaryOperationDBName[0]), 74, F::AsHeld},
      SettingKey{CQ, "SecondaryOperationOffsetIn_0", "5", C::Decimal,
                 INTO(SecondaryOperationOffsetIn[0]), 75, F::Plain},
      SettingKey{CQ, "SecondaryOperationPosIncremental_0", "TRUE", C::Flag,
                 INTO(SecondaryOperationPosIncremental[0]), 76, F::YesNo},
      SettingKey{CQ, "SecondaryOperationEnable_0", "False", C::Flag,
                 INTO(SecondaryOperationEnable[0]), 77, F::YesNo},
      SettingKey{CQ, "SecondaryOperationMessage_0", "PERFORM MANUAL SECONDARY OPERATION", C::Trimmed,
                 INTO(SecondaryOperationMessage[0]), 78, F::AsHeld},
      SettingKey{CQ, "CQPrintOneLabel", "TRUE", C::Flag, INTO(CQPrintOneLabel), 79, F::YesNo}
          .quiet(),
      SettingKey{CQ, "ForceCutlistsFolder", "TRUE", C::Flag, INTO(ForceCutlistsFolder), 80,
                 F::YesNo},
      SettingKey{CQ, "SingleCutlistMode", "FALSE", C::Flag, INTO(SingleCutlistMode), 81, F::YesNo},
      SettingKey{CQ, "NumParts", "1", C::Leading, INTO(NumParts), 82, F::Integer}.belowOne("1"),
      SettingKey{CQ, "Cleanup", "800", C::Leading, INTO(Cleanup), 83, F::Integer}.belowOne("10"),
      SettingKey{CQ, "SyncEXEPath", "C:\\SyncFolder\\SyncFile.exe", C::Trimmed, INTO(SyncEXEPath),
                 84, F::AsHeld},
      SettingKey{CQ, "ErrorLogFile", "ErrorLog.txt", C::Trimmed, INTO(ErrorLogFile), 85, F::AsHeld},
      SettingKey{CQ, "TSPartsDB", "", C::Trimmed, INTO(TSPartsDB), 86, F::AsHeld}
          .defaultFrom(ComputedDefault::PartsDatabase),
      SettingKey{CQ, "TrimLengthsInCutlist", "False", C::Flag, INTO(TrimLengthsInCutlist), 87,
                 F::YesNo},
      SettingKey{TA, "SwitchTalArrayRows", "FALSE", C::Flag, INTO(SwitchTalArrayRows), 88, F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "SwitchTalArrayCols", "FALSE", C::Flag, INTO(SwitchTalArrayCols), 89, F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "SwitchTalArrayRows2", "FALSE", C::Flag, INTO(SwitchTalArrayRows2), 90,
                 F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "SwitchTalArrayCols2", "FALSE", C::Flag, INTO(SwitchTalArrayCols2), 91,
                 F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "TalArrayHorizontal", "FALSE", C::Flag, INTO(TalArrayHorizontal), 92, F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "DualTalArrayMode", "FALSE", C::Flag, INTO(DualTalArrayMode), 93, F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "SwapTalArrays", "FALSE", C::Flag, INTO(SwapTalArrays), 94, F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "TalArrayUserFieldIDNum", "0", C::Leading, INTO(TalArrayUserFieldIDNum), 95,
                 F::Integer}
          .when(Condition::TalArrayFeature)
          .belowOne("0"),
      SettingKey{TA, "TalArray1Port", "0", C::Leading, INTO(TalArray1Port), 96, F::Integer}
          .when(Condition::TalArrayFeature)
          .belowOne("0"),
      SettingKey{TA, "TalArray2Port", "0", C::Leading, INTO(TalArray2Port), 97, F::Integer}
          .when(Condition::TalArrayFeature)
          .belowOne("0"),
      SettingKey{TA, "TalArray1", "FALSE", C::Flag, INTO(TalArray1), 98, F::YesNo}
          .when(Condition::TalArrayFeature),
      SettingKey{TA, "TalArray2", "FALSE", C::Flag, INTO(TalArray2), 99, F::YesNo}
          .when(Condition::TalArrayFeature),
  };
}

#undef INTO
#undef NOWHERE

}  // namespace

const std::vector<SettingKey>& SettingKeys() {
  // Built on the first call and kept until the program ends. The language makes this first call
  // happen once even when threads race, and a caller that runs during static initialisation still
  // finds a finished table. Being const, the vector never moves its elements, which the pointers
  // handed out below depend on.
  static const std::vector<SettingKey> table = buildTable();
  return table;
}

// Builds a new vector on each call, so a caller may change its own list freely; the rows it points
// to are shared and read-only.
std::vector<const SettingKey*> SettingKeysInSaveOrder() {
  std::vector<const SettingKey*> out;
  // The loop variable must stay a reference. A copy would give the address of a local that is gone
  // after each turn, and every stored pointer would dangle.
  for (const auto& k : SettingKeys())
    if (k.form != SaveForm::Never) out.push_back(&k);
  // std::sort does not keep the order of equal elements, so two rows with the same save number
  // could come out either way round; the numbers must stay distinct. As an example,
  // REMOTE_SERIALPORT is the sixth row loaded but is written twenty-third, and TSPortSearch,
  // loaded later than it, is written fifth.
  std::sort(out.begin(), out.end(),
            [](const SettingKey* a, const SettingKey* b) { return a->saveOrder < b->saveOrder; });
  return out;
}

}  // namespace tsst

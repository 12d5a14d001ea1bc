#pragma once
// The standing criteria of each part name applied to the imported lines of the working table:
// output or not, width and length exchanged, scribe order, process, and for the machine kinds
// and accessories that allow them B grade, pocket holes, panels and space balls.
#include <array>
#include <memory>
#include <string>

namespace tsst {
class OperatorNotices;
}

namespace tsst::db {
class Connection;
}

namespace tsst::parts_processor {

class ProcessorSettings;

// What the processor's settings allow.
struct CriteriaSwitches {
  bool scribesEnabled = false;
  bool spaceBallsEnabled = false;
  bool bGradeAllowed = false;
  bool pocketHolesEnabled = false;
  bool panelsAllowed = false;
};
// The switches as the settings stand now.
CriteriaSwitches SwitchesOf(const ProcessorSettings& settings);

// Applies tblPartsCriteria to every line of tblPartsFileProcessTemplate: a reset pass, then each
// criteria row's lines (matched by part name in any letter case). Dimensions_Switched and
// Scribes_Reversed record each line's state, so applying again never exchanges or reverses
// twice. thresholdTexts are the two space-ball boxes: checked while space balls are enabled and
// written back in normal form. "There are no parts." or a threshold message is shown (through
// notices) and nothing changes; any other failure is shown, and the lines saved before it keep
// their changes. True when the criteria were applied.
bool ApplyPartsCriteria(const std::shared_ptr<db::Connection>& plpDef,
                        const CriteriaSwitches& switches,
                        std::array<std::string, 2>& thresholdTexts, OperatorNotices& notices);

// Trims every process's SaveFileTo (an empty value becomes the empty text).
void TrimProcessFolders(const std::shared_ptr<db::Connection>& plpDef);

// The processes by Description as the criteria grid's drop-down: "#" id ";" description
// entries joined by "|". An empty table raises Error 3021 (no current record).
std::string SetProcessDropDown(const std::shared_ptr<db::Connection>& plpDef);

}  // namespace tsst::parts_processor

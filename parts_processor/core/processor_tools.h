#pragma once
// The parts-list processor's tools, used by its own screens and by the parts-list editing
// screens: the entry checks over one number test, the folder of a path, the refusal of the
// processor's own databases and the fitting of a grid to its contents.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/vb/vb.h"

namespace tsst {
class OperatorNotices;
}

namespace tsst::ui {
class Grid;
}

namespace tsst::parts_processor {

// The error an exception stands for when a processor step traps it: a vb::Error as it is, any
// other as error number from source (vb::Error's own source when none is named).
vb::Error TrappedError(const std::exception& e, int number, const char* source = nullptr);

// The processor's error box: "Error: n, desc, src" with OK and no title of its own.
void ShowErrorBox(OperatorNotices& notices, const vb::Error& e);
// The same for an exception a step trapped, as TrappedError(e, number, source).
void ShowErrorBox(OperatorNotices& notices, const std::exception& e, int number,
                  const char* source = nullptr);

// Runs step and answers whether it ran through. An exception it throws is handed to show as a
// vb::Error (any other than a vb::Error as error -1 from source) and false is answered.
template <class F, class Show>
bool TrapStep(const char* source, F&& step, Show&& show) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    show(TrappedError(e, -1, source));
  }
  return false;
}
// The same with the error shown in the processor's error box.
template <class F>
bool TrapStep(OperatorNotices& notices, const char* source, F&& step) {
  return TrapStep(source, std::forward<F>(step),
                  [&notices](const vb::Error& e) { ShowErrorBox(notices, e); });
}

// The text without the spaces and tabs around it.
std::string TrimBlanks(const std::string& text);

// The one number test of every processor entry and setting: blanks around allowed, an optional
// sign, digits with at most one "." as the decimal point (in every locale), at least one digit,
// and an optional exponent ("1e3", "2.5E-2"). No grouping, hexadecimal or currency. nullopt when
// the text is not such a number or lies beyond the range of a double.
std::optional<double> EntryNumber(const std::string& text);

// Entry checks. value is written once the text is a number, even when the bound refuses it;
// message is written only when the result is false. The long check rounds halves to the even
// neighbour and refuses a number outside the range of a whole number.
bool ValidateDoubleEntry(const std::string& fieldName, const std::string& text, double& value,
                         double bound, bool orEqual, std::string& message);
bool ValidateLongEntry(const std::string& fieldName, const std::string& text, long& value,
                       long bound, bool orEqual, std::string& message);

// The lines of a parts list as the processor reads them: a carriage return ends a line and a
// line feed right after it belongs to it (a line feed alone ends nothing); the last line needs
// no end. Each line is handed on as it stands, empty ones too.
void ForEachPartsLine(std::string_view text, const std::function<void(std::string_view)>& each);

// The text before the last "\" of path (path itself when it holds none).
std::string FolderOfPath(const std::string& path);

// A path the conversion screen remembers in the settings store, as it is read back: the
// station's form as stored ("C:\Cutlists\a.csv"). A host path, as the first Linux release
// stored the dialog's answer, is read in the station's form when it lies under drive C: of
// TSST_HOME, and as nothing remembered otherwise (an unreadable setting).
std::string RememberedPath(const std::string& stored);

// What a caller shows when it refuses a file because it is one of the processor's own.
inline constexpr const char* kProcessorDatabaseRefusal =
    "The file selected is a file used by this software. You can not use this file.";

// True when path names one of the processor's own databases in dataFolder (a Windows path
// text): TOPartsFileTemplate.mdb, PLPDef.mdb, ManualPartsTemplate.mdb, or prefix & "PLPDef.mdb"
// when a prefix is in force. Compared as text (trimmed, any letter case) and, where both
// exist, as the same file on disk, so another spelling, "..", a link or a hard link to one of
// them is refused too. A path that cannot be judged (its folder unreadable) is shown through
// notices and counts as one of them.
bool IsProcessorDatabase(const std::string& dataFolder, const std::string& prefix,
                         const std::string& path, OperatorNotices& notices);

// True when both path texts (Windows or Linux) name the same file on disk: mapped, found
// without regard to case, links and ".." resolved. A path that cannot be mapped names nothing.
bool SameFileOnDisk(const std::string& a, const std::string& b);

// Sizes the grid to the width its shown columns need and the height its shown rows need, each
// no more than its maximum (twips); rows needing more take maxHeight and scroll.
void AutoSizeGrid(ui::Grid& grid, double maxWidth, double maxHeight);

}  // namespace tsst::parts_processor

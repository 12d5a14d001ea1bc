#pragma once
// The rules of the preset pages, the entry dialog and the load dialog, without a window: the
// captions of the preset buttons, the move a preset or the load dialog sends, what an accepted
// entry does to a preset, and how the entry dialog reads what was typed.
#include <optional>
#include <string>

#include "shell/presets_file.h"

namespace tsst::presets {

// A preset button's caption: the label, a line break and the position in parentheses. An
// empty preset reads as an empty line and "()".
std::string ButtonCaption(const std::string& label, const std::string& position);

// The target of a length in display units as the drive's absolute move takes it: (length +
// offset) x units factor, rounded to four places. A target that rounds to 0 is sent as "0" (the
// rounding pattern leaves no digits for it). nullopt when it is not a finite number.
std::optional<std::string> MoveText(double displayLength, double activeOffset, double unitsFactor);

// The number a preset's stored position holds: nullopt for an empty position or one that does
// not read as a number.
std::optional<double> PresetPosition(const std::string& position);

// The move of a preset's stored position: nothing (nullopt) for an empty position or one that
// does not read as a number; otherwise its number (PresetPosition), through MoveText.
std::optional<std::string> PresetMove(const std::string& position, double activeOffset,
                                      double unitsFactor);

// The load dialog's move: stock length plus offset less the trim cut. Both texts are read up to
// the first character that cannot continue a number; an empty text reads as 0.
std::optional<std::string> LoadMove(const std::string& stockText, const std::string& trimText,
                                    double activeOffset, double unitsFactor);

// The entry dialog's answer applied to preset k (0..55) of page (1..4): a result above 0 sets
// its label and position (the decimal text of the result); any other result empties it.
void ApplyEntry(PresetTables& tables, int page, int k, double entryResult,
                const std::string& entryLabel);

}  // namespace tsst::presets

namespace tsst::entry {

// What ENTER does with the number field's text.
enum class Outcome {
  Ignore,   // empty: nothing happens, the dialog stays open
  Retry,    // not a number: the field is emptied, the dialog stays open
  Accept,   // a result is handed back and the dialog closes
};
struct Answer {
  Outcome outcome = Outcome::Ignore;
  double result = 0;  // Accept: the number when above 0, -1 when negative, -2 when zero
};
// A plain decimal number (blanks around it, one sign, digits and at most one point).
Answer ReadEntry(const std::string& text);
// A password's field: any text that is not empty is handed back as typed (result 1).
Answer ReadPassword(const std::string& text);

// The keypad's "." key: in the number field only while the text holds no point yet.
std::string AppendPoint(const std::string& text, bool numberField);

}  // namespace tsst::entry

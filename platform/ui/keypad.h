#pragma once
// The touch keypads of the entry screens: their keys edit a text box at its end,
// whatever the caret or selection, and give the focus back to it.
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace tsst {
namespace ui {
class Screen;
}

namespace keypad {

using Change = std::function<void(std::string&)>;

// Applies change to the whole text of box; the caret ends at the end and the box has the focus.
void EditAtEnd(QLineEdit* box, const Change& change);
// Wires the digit keys cmdNumber(0) to cmdNumber(9) of screen and its backspace key to edit:
// a digit is appended, backspace removes the last character.
void WireDigitsAndBackSpace(ui::Screen& screen, QPushButton* backSpace,
                            std::function<void(const Change&)> edit);

}  // namespace keypad
}  // namespace tsst

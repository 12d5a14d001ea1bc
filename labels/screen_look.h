#pragma once
// The look the two label screens share: a black screen whose entry boxes and check marks stay
// black on white.
class QWidget;

namespace tsst {

// Every text box and drop-down box under root black on white, and the boxes of check boxes and
// option buttons white with a black mark (they would take the black of the screen).
void EntriesReadableOnBlack(QWidget* root);

}  // namespace tsst

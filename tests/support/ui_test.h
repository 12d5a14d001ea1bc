#pragma once
// Driving screens as an operator would, and saving what they show, for tests of any screen.
#include <QString>
#include <string>

class QComboBox;
class QWidget;

namespace tsst::test {

// Clicks a control found by name as an operator would (it must be enabled).
void click(QWidget* root, const QString& name);
// Opens a drop-down list (an editable one by its arrow) and chooses one of its entries as an
// operator would (the entry must be there).
void choose(QComboBox* combo, const QString& text);
// Saves what a window shows, with a title strip that carries its caption, as a PNG in /tmp.
// Returns the file's path.
std::string screenshot(QWidget* window, const std::string& file);

}  // namespace tsst::test

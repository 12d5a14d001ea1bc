#pragma once
// The look the two label screens share: a black screen whose entry boxes and check marks stay
// black on white, sized to the frame with its content centred under its heading.
#include <QString>
#include <string>

class QGroupBox;
class QWidget;

namespace tsst {

namespace ui {
class Screen;
}

// The headings' colours (&H00BBGGRR&): dark red behind, light orange or yellow text.
constexpr unsigned kHeadingBack = 0x000040;
constexpr unsigned kLightOrange = 0x80C0FF;

inline QString qText(const std::string& s) { return QString::fromStdString(s); }
inline std::string stdText(const QString& t) { return t.toStdString(); }

// The frame's width less 400 and height less 700 (while it is larger than that), the content
// frame centred across the screen and the heading as wide as it and centred too. Nothing inside
// is scaled.
void SizeAndCentre(ui::Screen& screen, QWidget* content, QWidget* heading);

// A frame that draws neither line nor caption, only its background: the black area the
// controls of a label screen stand on, so that no line runs behind them.
QGroupBox* addBorderlessFrame(QWidget* parent, const QString& name, double left, double top,
                              double width, double height);

// Moves the controls of a captioned frame down together, as far as needed for the first of them
// to stand below the frame's caption and top border (drawn here above the contents, where the
// designed rows expected the line to run through the caption). Called again, it moves nothing.
void RowsBelowCaption(QGroupBox* frame);

// Every text box and drop-down box under root black on white, and the boxes of check boxes and
// option buttons white with a black mark (they would take the black of the screen).
void EntriesReadableOnBlack(QWidget* root);

}  // namespace tsst

#pragma once
// Controls as the screens use them: every control is a widget whose objectName is its name
// ("cmdPlc", "lblPosition"); a member of a control array is named with its index after an
// underscore ("cmdNumber_0"). Colours are given as the screens store them, &H00BBGGRR&
// (blue in the high byte); a value with the top bit set (&H8000000F&, the button face) is a
// system colour and returns the control to its platform look.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/ui/twips.h"

class QCheckBox;
class QFont;
class QRect;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QLineEdit;
class QColor;
class QWidget;

namespace tsst::ui {

// The VB colour constants the screens use.
constexpr uint32_t vbBlack = 0x000000;
constexpr uint32_t vbWhite = 0xFFFFFF;
constexpr uint32_t vbRed = 0x0000FF;
constexpr uint32_t vbGreen = 0x00FF00;
constexpr uint32_t vbBlue = 0xFF0000;
constexpr uint32_t vbYellow = 0x00FFFF;
constexpr uint32_t vbButtonFace = 0x8000000F;
constexpr uint32_t vbWindowBackground = 0x80000005;
constexpr uint32_t vbWindowText = 0x80000008;

QColor vbColor(uint32_t bgr);
uint32_t vbColorOf(const QColor& c);

// Back and fore colour of a label, button, check box, frame or screen. Reading returns the
// value last set (the system colour when none was).
void setBackColor(QWidget* w, uint32_t bgr);
void setForeColor(QWidget* w, uint32_t bgr);
uint32_t backColor(const QWidget* w);
uint32_t foreColor(const QWidget* w);

// Font by designed family and size in points; bold and italic as given. The family is drawn as
// screenFamily resolves it (platform/ui/fonts.h), whatever fonts the machine holds.
void setFont(QWidget* w, const QString& family, double sizePt, bool bold = false,
             bool italic = false);
void setFontSize(QWidget* w, double sizePt);
double fontSize(const QWidget* w);

// Caption of a label, button, check box, option button or frame, or the title of a window.
void setCaption(QWidget* w, const QString& text);
// Fits a button's or label's caption into it, laid out as the control lays it: a command
// button's broken at spaces onto the lines its width needs (CommandButton), a word-wrapping
// label's wrapped. It keeps its design size (kept on the first fit) where its lines fit the width
// and together the height; only a caption that fits no way goes down in half points until it
// does, to 6 points at least. For captions longer in one language than in the other, or in one
// state than in another.
void fitCaption(QWidget* w);
// Fits again a caption fitCaption fitted before, from the font someone else has given it since
// (a proportional resize scales the design size); any other control is left as it is.
void refitCaption(QWidget* w);
// The size in points a control's caption is designed in: the font it had before fitCaption
// first fitted it (or the one a proportional resize gave it since), else its font's own.
double designedFontSize(const QWidget* w);
// The part of a control its caption is laid out in: a button's inside, less a little air at each
// side as a Windows button keeps its text off its edges; a word-wrapping label's inside; a little
// less than any other control's width.
QRect captionRoom(const QWidget* w);
// The text broken at spaces onto lines no wider than width in that font (a button's "&"
// marks taken as shown): a line that fits is kept as it is, its own line breaks are kept, and a
// word wider than width stays whole on a line of its own.
QString breakAtSpaces(const QString& text, const QFont& font, int width);
// A caption as its control lays it out: a command button's lines as it breaks them, any other
// control's caption as it is.
QString shownCaption(const QWidget* w);
QString caption(const QWidget* w);

// The name of element index of a control array.
QString arrayName(const QString& name, int index);

enum class Align { Left, Centre, Right };

// Controls created at their design place (twips, within parent).
QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const TwRect& r);
QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const TwRect& r,
                 Align align = Align::Left);
QCheckBox* addCheck(QWidget* parent, const QString& name, const QString& caption, const TwRect& r);
QRadioButton* addOption(QWidget* parent, const QString& name, const QString& caption,
                        const TwRect& r);
QLineEdit* addTextBox(QWidget* parent, const QString& name, const QString& text, const TwRect& r);
// Drop-down boxes. A list-only box offers its entries and takes nothing else; an editable box
// offers them and takes any typed text as well.
QComboBox* addListCombo(QWidget* parent, const QString& name, const TwRect& r);
QComboBox* addEditCombo(QWidget* parent, const QString& name, const TwRect& r);
// Sets a box's text: an editable box takes any text; a list-only box selects the entry of that
// text and raises vb::Error 383 ("'Text' property is read-only") for a text it lacks, keeping
// its selection.
void setComboText(QComboBox* box, const QString& text);
// The whole text of a text box is selected whenever it takes the focus (by key or by click),
// so that typing replaces it.
void selectAllOnFocus(QLineEdit* box);
// A frame with a caption that holds other controls.
QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption, const TwRect& r);
// A filled rectangle or lamp (VB Shape).
QFrame* addShape(QWidget* parent, const QString& name, const TwRect& r, uint32_t fillBgr);

// The elements of a control array, by index (missing indexes are left out).
std::vector<QWidget*> controlArray(const QWidget* owner, const QString& name);

}  // namespace tsst::ui

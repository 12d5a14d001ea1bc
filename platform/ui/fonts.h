#pragma once
// The faces the station's screens and printouts draw with. The screens are laid out in the
// Windows families (Arial, Arial Narrow, MS Sans Serif, Times New Roman, Courier New...), which a
// station machine does not hold: fontconfig would stand in for each whatever else the machine has
// (Nimbus Sans for Arial where the URW fonts are, DejaVu Sans where they are not), and captions
// laid out in one stand-in are cut off in another. So every designed family is resolved here,
// explicitly, to the Liberation face the set-up installs (scripts/deps.sh: fonts-liberation),
// made with the same widths as the family it stands for: Arial, MS Sans Serif and Microsoft Sans
// Serif to Liberation Sans, Arial Narrow to Liberation Sans Narrow, Times New Roman to Liberation
// Serif, Courier New to Liberation Mono; on a screen any other family takes the serif, fixed-pitch
// or sans face it is nearest. A family the operator chose from the installed fonts (the labels'
// fonts) is not a designed one and never passes through screenFamily; a printout takes it as
// named (paperFamily).
#include <QFont>
#include <QString>

namespace tsst::ui {

// The family a screen draws a designed family with.
QString screenFamily(const QString& designed);
// A designed font as a screen draws it, for a painter or a control set up by hand.
QFont screenFont(const QString& designed, double sizePt, bool bold = false, bool italic = false);
// The family a printout draws a font named by the station or chosen by the operator with: one of
// the designed Windows families in its Liberation face, any other as named.
QString paperFamily(const QString& named);
// Gives the application's default font (that of every control no screen gives a font of its own)
// the screens' sans-serif family, at the size it has. The station's Application does it.
void useScreenFonts();

}  // namespace tsst::ui

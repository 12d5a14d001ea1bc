#pragma once
// The families the station's screens draw with. The screens are laid out in the Windows
// families (Arial, MS Sans Serif, Times New Roman, Courier New...), which a station machine does
// not hold: fontconfig would stand in for each whatever else the machine has (Nimbus Sans for
// Arial where the URW fonts are, DejaVu Sans where they are not), and captions laid out in one
// stand-in are cut off in another. So every designed family is resolved here, explicitly, to the
// DejaVu family the set-up installs (scripts/deps.sh: fonts-dejavu-core) that it drew with on a
// machine holding only those: serif faces to DejaVu Serif, fixed-pitch ones to DejaVu Sans Mono,
// every other to DejaVu Sans. A family the operator chose from the installed fonts (the labels'
// fonts) is not a designed one and never passes through here.
#include <QFont>
#include <QString>

namespace tsst::ui {

// The family a screen draws a designed family with.
QString screenFamily(const QString& designed);
// A designed font as a screen draws it, for a painter or a control set up by hand.
QFont screenFont(const QString& designed, double sizePt, bool bold = false, bool italic = false);
// Gives the application's default font (that of every control no screen gives a font of its own)
// the screens' sans-serif family, at the size it has. The station's Application does it.
void useScreenFonts();

}  // namespace tsst::ui

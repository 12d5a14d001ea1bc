// The screens and printouts draw the Windows families they are designed in with the faces the
// set-up installs that have the same widths (Liberation), whatever other fonts the machine holds:
// a designed family is never left to the machine's stand-in for it. A font the operator chose for
// his labels is printed as chosen. CTest runs these also on a machine whose other fonts stand in
// for the designed families (tests/fonts/other-fonts.conf).
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include "config/screen_names.h"
#include "platform/printing/qt_printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

class ScreenFontsTest : public StationTest {
 protected:
  // A label printed to PDF in the font of that name: the PDF's bytes, which name the face drawn.
  QByteArray printedIn(const std::string& family) {
    const auto pdf = home() / "label.pdf";
    {
      printing::QtPrinter paper(pdf.string());
      paper.SetFontName(family);
      paper.SetFontSize(12);
      paper.Print("Oak 12 1/2");
      paper.EndDoc();
    }
    QFile file(QString::fromStdString(pdf.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// The face a font draws with on this machine.
std::string drawnFamily(const QFont& font) { return QFontInfo(font).family().toStdString(); }

TEST_F(ScreenFontsTest, DesignedFamiliesDrawWithTheSetUpsFamilies) {
  // Each family the screens are laid out in, and the face made with its widths that it draws
  // with, whatever stands in for it on the machine.
  const std::vector<std::pair<QString, std::string>> drawn = {
      {"Arial", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"},
      {"Copperplate Gothic Bold", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& [designed, face] : drawn) {
    SCOPED_TRACE(designed.toStdString());
    QLabel control;
    ui::setFont(&control, designed, 12, true);
    EXPECT_EQ(drawnFamily(control.font()), face);
    EXPECT_TRUE(QFontInfo(control.font()).bold());
    // A painter's font (the plots, the options picture).
    EXPECT_EQ(drawnFamily(ui::screenFont(designed, 9.75)), face);
  }
  // A control no screen gives a font of its own.
  QLabel plain;
  EXPECT_EQ(drawnFamily(plain.font()), "Liberation Sans");
  // A whole screen: the E-Stop alarm's caption, laid out in Arial.
  build();
  ui::Screen& eStop = station->screens().at(screen::frmEStop);
  EXPECT_EQ(drawnFamily(eStop.control<QLabel>("Label1")->font()), "Liberation Sans");
}

// A caption the design fits at its size fits in the face drawn: as wide as in the designed
// family, not the tenth to fifth wider that DejaVu Sans drew it.
TEST_F(ScreenFontsTest, CaptionsRunAsWideAsInTheDesignedFamily) {
  const QFont bold = ui::screenFont("Arial", 8.25, true);
  const QFontMetrics m(bold);
  // Widths in pixels of captions in Arial, bold, 8.25 point at 96 dots an inch.
  const std::vector<std::pair<QString, int>> widths = {
      {"Switch to Pusher Mode", 121}, {"Delete Selected Part", 106}, {"Move to Low Limit", 96}};
  for (const auto& [text, arial] : widths) EXPECT_NEAR(m.horizontalAdvance(text), arial, 1) << text.toStdString();
  // Arial Narrow runs narrower still.
  EXPECT_LT(QFontMetrics(ui::screenFont("Arial Narrow", 8.25, true)).horizontalAdvance("Move to Low Limit"), 85);
}

// The operator picks his label font among the machine's own: a label prints in that face, not
// in the one the screens draw with.
TEST_F(ScreenFontsTest, AnOperatorChosenLabelFontIsKept) {
  const QByteArray bytes = printedIn("DejaVu Serif");
  EXPECT_TRUE(bytes.contains("DejaVuSerif")) << "the PDF names no DejaVu Serif";
  EXPECT_FALSE(bytes.contains("Liberation")) << "the PDF draws with the screens' face";
}

// A label in a designed family (the stored paper font "Arial", a processor printout's "Microsoft
// Sans Serif") prints in the face with its widths, as the screens draw it, not in whatever
// stands in for it on the machine.
TEST_F(ScreenFontsTest, ADesignedPaperFontPrintsInItsFace) {
  const std::vector<std::pair<std::string, QByteArray>> printed = {
      {"Arial", "LiberationSans"}, {"Microsoft Sans Serif", "LiberationSans"},
      {"Times New Roman", "LiberationSerif"}, {"Courier New", "LiberationMono"}};
  for (const auto& [family, face] : printed) {
    SCOPED_TRACE(family);
    const QByteArray bytes = printedIn(family);
    EXPECT_TRUE(bytes.contains(face)) << "the PDF names no " << face.toStdString();
    EXPECT_FALSE(bytes.contains("DejaVu")) << "the PDF draws with the machine's stand-in";
  }
}

}  // namespace
}  // namespace tsst::test

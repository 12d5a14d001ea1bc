// The screens draw with the families the set-up installs (DejaVu), whatever other fonts the machine
// holds: a designed family is never left to the machine's stand-in for it. A font the operator
// chose for his labels is drawn as chosen. CTest runs these also on a machine whose other fonts
// stand in for the designed families (tests/fonts/other-fonts.conf).
#include <QApplication>
#include <QFile>
#include <QFontInfo>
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

class ScreenFontsTest : public StationTest {};

// The face a font draws with on this machine.
std::string drawnFamily(const QFont& font) { return QFontInfo(font).family().toStdString(); }

TEST_F(ScreenFontsTest, DesignedFamiliesDrawWithTheSetUpsFamilies) {
  // Each family the screens are laid out in, and the face it draws with on a machine that holds
  // only the set-up's fonts.
  const std::vector<std::pair<QString, std::string>> drawn = {
      {"Arial", "DejaVu Sans"},
      {"Arial Narrow", "DejaVu Sans"},
      {"MS Sans Serif", "DejaVu Sans"},
      {"Microsoft Sans Serif", "DejaVu Sans"},
      {"Copperplate Gothic Bold", "DejaVu Sans"},
      {"Times New Roman", "DejaVu Serif"},
      {"Courier New", "DejaVu Sans Mono"},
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
  EXPECT_EQ(drawnFamily(plain.font()), "DejaVu Sans");
  // A whole screen: the E-Stop alarm's caption, laid out in Arial.
  build();
  ui::Screen& eStop = station->screens().at(screen::frmEStop);
  EXPECT_EQ(drawnFamily(eStop.control<QLabel>("Label1")->font()), "DejaVu Sans");
}

// The operator picks his label font among the machine's own: a label prints in that face, not
// in the one the screens draw with.
TEST_F(ScreenFontsTest, AnOperatorChosenLabelFontIsKept) {
  const auto pdf = home() / "label.pdf";
  {
    printing::QtPrinter paper(pdf.string());
    paper.SetFontName("DejaVu Serif");
    paper.SetFontSize(12);
    paper.Print("Oak 12 1/2");
    paper.EndDoc();
  }
  QFile file(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("DejaVuSerif")) << "the PDF names no DejaVu Serif";
  EXPECT_FALSE(bytes.contains("DejaVuSans")) << "the PDF draws with the screens' face";
}

}  // namespace
}  // namespace tsst::test

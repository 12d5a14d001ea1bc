// The ink-jet printer's service screen in a whole station, driven like a technician against the
// printer's simulator: the parameters shown and saved (typed values bounded, the rows written,
// the two frames sent), the service buttons, the cartridge label, the log, a port error.
#include "devices/reactions/frm_evolution_printer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "devices/inkjet_link.h"
#include "labels/api/printing_api.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "tools/inkjet_sim/inkjet_peer.h"

namespace tsst::test {
namespace {

using Frames = std::vector<std::string>;
// The printer's port setting and the simulated line must use the same number, or the station would
// not reach the simulator.
constexpr int kPort = 4;
// Puts a body between the ESC and EOT bytes, so frame("d02") is five bytes long.
std::string frame(const std::string& body) { return "\x1b" + body + "\x04"; }

class InkJetScreenTest : public StationTest {
 protected:
  // The order matters: the station supplies the database path and the interfaces, the printer
  // state and port are set before start-up, and the simulated line must stand before InkJetStartUp
  // sends to it.
  void SetUp() override {
    StationTest::SetUp();
    build();
    portsLeadNowhere();
    const std::string db = fs::mapPath(station->services().folders.PrintLabelsDbPath())->string();
    // The copy needs its target folder, which a fresh home may not have yet.
    std::filesystem::create_directories(std::filesystem::path(db).parent_path());
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), db));
    apis().printing->SetPrinterState(2);
    apis().printing->SetInkJetPort(kPort);
    line = std::make_unique<sim::InProcessLink>(sim, kPort);
    ASSERT_TRUE(apis().inkJet->InkJetStartUp());
    // Drops the frames of the start-up so that each test sees only those it causes.
    sim.clearFrames();
  }
  // The port is closed while the station still exists, and the line is released last, once nothing
  // uses it.
  void TearDown() override {
    station->inkJet().port().close();
    StationTest::TearDown();
    line.reset();
  }
  frmEvolutionPrinter& screen() {
    return *station->screens().get<frmEvolutionPrinter>(screen::frmEvolutionPrinter);
  }
  // Selecting everything first makes the first key replace the old text; otherwise the keys would
  // add to it.
  void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  std::string cap(QWidget* w) { return ui::caption(w).toStdString(); }

  inkjetsim::InkJetPeer sim;
  std::unique_ptr<sim::InProcessLink> line;
};

TEST_F(InkJetScreenTest, SavingBoundsTheTypedValuesStoresTheRowsAndSendsSpacingAndDivider) {
  apis().inkJet->Display();
  frmEvolutionPrinter& s = screen();
  ASSERT_TRUE(s.Visible());
  // Centred on the display.
  const ui::TwRect desk = station->parentForm().screenTw(), r = s.geometry();
  // The tolerance of 30 twips allows for rounding between twips and whole pixels.
  EXPECT_NEAR(r.left, desk.left + (desk.width - r.width) / 2, 30);
  EXPECT_NEAR(r.top, desk.top + (desk.height - r.height) / 2, 30);
  // The start-up's parameters: the defaults of missing rows.
  EXPECT_TRUE(s.chkPrintInverted->isChecked());
  EXPECT_TRUE(s.chkDirection->isChecked());
  EXPECT_EQ(s.txtEncoderDivider->text(), "1");
  EXPECT_EQ(s.txtInterCharacterSpaces->text(), "5");
  EXPECT_TRUE(s.optInk[0]->isChecked());
  struct Case {
    const char* spacing;
    const char* divider;
    const char* spacingKept;
    const char* dividerKept;
    Frames sent;
  };
  // Typed spacing and divider, then the values kept, then the frames. The rows go below both
  // ranges, above both, and then try a text that is no number and a fraction. The spacing travels
  // in hexadecimal: 25 is sent as 19.
  const Case cases[] = {
      {"0", "-3", "1", "0", {frame(")01"), frame("d00")}},
      {"40", "9", "25", "7", {frame(")19"), frame("d07")}},
      {"x", "2.5", "5", "2", {frame(")05"), frame("d02")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    type(s.txtInterCharacterSpaces, c.spacing);
    type(s.txtEncoderDivider, c.divider);
    // Cleared after the typing, so the comparison below also proves that one save sends exactly
    // two frames, spacing first.
    sim.clearFrames();
    click(&s, "cmdSaveParameters");
    EXPECT_EQ(s.txtInterCharacterSpaces->text().toStdString(), c.spacingKept);
    EXPECT_EQ(s.txtEncoderDivider->text().toStdString(), c.dividerKept);
    EXPECT_EQ(sim.frameBytes(), c.sent);
  }
  // Unticked, ink 4700, saved: the next start-up reads them back and sends them.
  click(&s, "chkPrintInverted");
  click(&s, "optInk_1");
  click(&s, "cmdSaveParameters");
  sim.clearFrames();
  ASSERT_TRUE(apis().inkJet->InkJetStartUp());
  const Frames sent = sim.frameBytes();
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[1], frame("80:"));
  // Spacing 5 and divider 2 are what the last case of the table left stored.
  EXPECT_EQ(sent[2], frame(")05"));
  EXPECT_EQ(sent[3], frame("d02"));
  // The literal is split because a hexadecimal escape takes every hex digit that follows: joined
  // up, the 0 would become part of the escape.
  EXPECT_EQ(sent[5], frame("\x7f" "0:28"));
  EXPECT_FALSE(s.chkPrintInverted->isChecked());
  EXPECT_TRUE(s.optInk[1]->isChecked());
}

TEST_F(InkJetScreenTest, ServiceButtonsSendTheirFramesAndAPortErrorIsShownNotFatal) {
  apis().inkJet->Display();
  frmEvolutionPrinter& s = screen();
  struct Case {
    const char* button;
    std::string sent;
  };
  // Each click must cause exactly one frame. The cartridge check comes last, so the label
  // assertions after the loop read the outcome of its reply.
  for (const Case& c : {Case{"cmdCancelPrint", frame("84:")}, Case{"cmdPurge", frame("c")},
                        Case{"cmdCheckHeadStatus", frame("R\x01")}, Case{"cmdCheckCartridge", frame("#\x01")}}) {
    sim.clearFrames();
    click(&s, c.button);
    EXPECT_EQ(sim.frameBytes(), Frames{c.sent}) << c.button;
  }
  EXPECT_EQ(cap(s.lblCartridgeState), "CARTRIDGE VALID");
  EXPECT_EQ(ui::foreColor(s.lblCartridgeState), ui::vbBlue);
  sim.setCartridge('8');
  click(&s, "cmdCheckCartridge");
  EXPECT_EQ(cap(s.lblCartridgeState), "CARTRIDGE NOT VALID");
  EXPECT_EQ(ui::foreColor(s.lblCartridgeState), ui::vbRed);
  // The log writes each byte as a hexadecimal number, and $38 is the character '8' given to the
  // simulator above.
  EXPECT_TRUE(s.Text3->toPlainText().endsWith("REC:$23 $30 $38 \n")) << s.Text3->toPlainText().toStdString();
  screenshot(&s, "tsst_frmEvolutionPrinter.png");
  click(&s, "cmdClear");
  EXPECT_EQ(s.Text3->toPlainText(), "");

  // The port not open: each button shows the error in the red box, and the screen stays.
  station->inkJet().port().close();
  for (const char* b : {"cmdCancelPrint", "cmdPurge", "cmdCheckHeadStatus", "cmdCheckCartridge"}) {
    // Hidden before each click, so a visible box proves that this very button raised the error.
    station->notices().redBox().Hide();
    click(&s, b);
    EXPECT_TRUE(station->notices().redBox().Visible()) << b;
    // Searching backwards from position 0 can only match at the start, so the result 0 means the
    // text begins with this error number.
    EXPECT_EQ(cap(station->notices().redBox().Label1).rfind("Error #: 8012, ", 0), 0u) << b;
  }
  // The label went to CHECKING although the port was closed, and with no reply it stays there.
  EXPECT_EQ(cap(s.lblCartridgeState), "CHECKING");
  click(&s, "cmdClose");
  EXPECT_FALSE(s.Visible());
  s.Display();
  s.close();  // the close box hides it
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(s.isLoaded());
}

}  // namespace
}  // namespace tsst::test

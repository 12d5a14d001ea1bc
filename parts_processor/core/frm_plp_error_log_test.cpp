// The processor's error window on an offscreen station: appended and prepended findings, CLOSE
// keeping the report, a window of its own centred on the desktop.
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "config/screen_names.h"
#include "parts_processor/core/frm_plp_error_log.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

using parts_processor::frmPLPErrorLog;

class ErrorLogTest : public StationTest {
 protected:
  frmPLPErrorLog& log() { return *station->screens().get<frmPLPErrorLog>(screen::frmPLPErrorLog); }
};

TEST_F(ErrorLogTest, FindingsGoAfterOrBeforeTheReportAndCloseKeepsIt) {
  build();
  log().ClearLog();
  log().AddInfo("UF_3 is mapped twice.\r\n", true);
  log().AddInfo("Required field PART is not mapped.\r\n", true);
  log().AddInfo("The mapping has errors:\r\n", false);
  // Nothing is put between two findings: the callers' own line breaks part them.
  log().AddInfo("end", true);
  EXPECT_EQ(log().report().toStdString(),
            "The mapping has errors:\r\nUF_3 is mapped twice.\r\nRequired field PART is not "
            "mapped.\r\nend");
  log().Display();
  EXPECT_TRUE(log().Visible());
  EXPECT_TRUE(log().isWindow());
  EXPECT_EQ(log().Caption(), "Error Warning");
  const ui::TwRect desk = station->parentForm().screenTw();
  EXPECT_NEAR(log().Left(), desk.left + (desk.width - log().Width()) / 2, 15);
  screenshot(&log(), "plp_error_log.png");

  click(&log(), "cmdClose");
  EXPECT_FALSE(log().Visible());
  EXPECT_TRUE(log().report().startsWith("The mapping has errors:"));
  log().Display();
  EXPECT_TRUE(log().Visible());
  log().ClearLog();
  EXPECT_EQ(log().report(), "");
}

}  // namespace
}  // namespace tsst::test

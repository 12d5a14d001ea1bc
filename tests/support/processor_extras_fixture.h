#pragma once
// A station whose processor runs on its own (the test clears the embedded flag, as no operator
// can), over the processor databases restored in a fresh TSST_HOME, with its menu shown.
#include <QTest>
#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/processor_station.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {

class StandAloneProcessorTest : public ProcessorStationTest {
 protected:
  void SetUp() override {
    ProcessorStationTest::SetUp();
    processor().settings().setEmbeddedMode(false);
    menu().Display();
  }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  std::vector<std::string> texts() const { return boxes.texts(); }
};

}  // namespace tsst::test

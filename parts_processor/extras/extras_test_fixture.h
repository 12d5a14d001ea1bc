/*
 * Prepares a whole station for tests of the processor's stand-alone screens. SetUp builds it,
 * points its folders at the test's data folder, puts three databases there under their working
 * names, starts the processor, clears the embedded flag and displays the menu last, so a test
 * begins at the menu. The accessors go through the station at each call and rely on SetUp having
 * run.
 */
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
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {

class StandAloneProcessorTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\TSST", false);
    const auto folder = *fs::mapPath(data());
    std::filesystem::create_directories(folder);
    // copy_file throws when the target exists, so the data folder must start without these
    // databases.
    for (const auto& [from, to] :
         {std::pair{"PLPDefDefault.mdb", "PLPDef.mdb"},
          std::pair{"ManualPartsTemplateDefault.mdb", "ManualPartsTemplate.mdb"},
          std::pair{"TOPartsFileTemplateDefault.mdb", "TOPartsFileTemplate.mdb"}})
      std::filesystem::copy_file(builtProgramFolder() / from, folder / to);
    station->InitPartsListProcessor();
    // The flag is reached through the started processor, and is cleared before the menu is
    // displayed.
    processor().settings().setEmbeddedMode(false);
    menu().Display();
  }
  std::string data() { return services().folders.DataFolder(); }
  parts_processor::PartsProcessor& processor() {
    auto& menu = dynamic_cast<parts_processor::ProcessorMenu&>(apis().processor.get());
    return dynamic_cast<parts_processor::PartsProcessor&>(menu.core());
  }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  std::shared_ptr<db::Connection> plpDef() {
    return db::Connection::open(data() + "\\PLPDef.mdb", db::Origin::Own);
  }
  std::vector<std::string> texts() const { return boxes.texts(); }
};

}  // namespace tsst::test

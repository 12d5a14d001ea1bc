#pragma once
// A built station over the processor's own databases: the run-time folders under the usual data
// folder, PLPDef.mdb, ManualPartsTemplate.mdb and TOPartsFileTemplate.mdb restored there from the
// built defaults in a fresh TSST_HOME, and the processor started over them.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "parts_processor/core/parts_processor.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {

class ProcessorStationTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\TSST", false);
    const auto folder = *fs::mapPath(data());
    std::filesystem::create_directories(folder);
    for (const auto& [from, to] :
         {std::pair{"PLPDefDefault.mdb", "PLPDef.mdb"},
          std::pair{"ManualPartsTemplateDefault.mdb", "ManualPartsTemplate.mdb"},
          std::pair{"TOPartsFileTemplateDefault.mdb", "TOPartsFileTemplate.mdb"}})
      std::filesystem::copy_file(builtProgramFolder() / from, folder / to);
    station->InitPartsListProcessor();
  }
  parts_processor::PartsProcessor& processor() {
    auto& menuApi = dynamic_cast<parts_processor::ProcessorMenu&>(apis().processor.get());
    return dynamic_cast<parts_processor::PartsProcessor&>(menuApi.core());
  }
  // Every accessory and machine flag as the stand-alone configuration would set them.
  void accessoriesOn() {
    auto& s = processor().settings();
    s.setScribesEnabled(true);
    s.setSpaceBallsEnabled(true);
    s.setPocketHolesEnabled(true);
    s.setMachineTypeSetting(1);
    s.DeriveMachineFlags();
  }
  // The processor's data folder (a Windows path text).
  std::string data() { return services().folders.DataFolder(); }
  std::shared_ptr<db::Connection> plpDef() {
    return db::Connection::open(data() + "\\PLPDef.mdb", db::Origin::Own);
  }
  // The mapping's labels as an operator may name the entries' fields, each longer than the
  // place its label has on the entry panels at the designed type.
  void nameFieldsAtLength() {
    plpDef()->execute(
        "UPDATE tblPartsFileMapping SET UserLabel = CASE MainName"
        " WHEN 'SEQ_NUM' THEN 'SEQUENCE NUMBER' WHEN 'QUANTITY' THEN 'QUANTITY TO CUT'"
        " WHEN 'THICKNESS' THEN 'THICKNESS INCHES' WHEN 'WIDTH' THEN 'FINISHED WIDTH'"
        " WHEN 'LENGTH' THEN 'FINISHED LENGTH' WHEN 'PART' THEN 'PART NAME'"
        " WHEN 'MATERIAL' THEN 'MATERIAL SPECIES' WHEN 'SCRIBES' THEN 'SCRIBE POSITIONS' END,"
        " ManualField = -1"
        " WHERE MainName IN ('SEQ_NUM', 'QUANTITY', 'THICKNESS', 'WIDTH', 'LENGTH', 'PART',"
        " 'MATERIAL', 'SCRIBES')");
  }
};

}  // namespace tsst::test

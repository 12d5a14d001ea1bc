#pragma once
// The parts-list processor over a fresh data folder, with scripted notices, message boxes and
// file dialogs and a frame for its screens: what the processor's benchmarks drive the screens
// through.
#include <filesystem>
#include <string>
#include <vector>

#include "config/api/subsystem_api.h"
#include "config/data_folders.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "parts_processor/core/parts_processor.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/frame.h"
#include "tests/support/scripted_notices.h"

namespace tsst::test {

struct ProcessorBench {
  DataFolders folders;
  CutListRunStandIn runStandIn;
  Slot<CutListRunApi> run{runStandIn};
  ScriptedNotices notices;
  parts_processor::PartsProcessor processor{folders, run, notices};
  ScriptedMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  ui::MdiFrame frame;

  // Starts the processor on new databases in C:\Data under home, so the rows one run writes
  // do not count in the next; false when the processor is not available.
  bool start(const std::filesystem::path& home) {
    folders.useForTests("C:\\Data", false);
    for (const char* f : {"PLPDef.mdb", "ManualPartsTemplate.mdb", "TOPartsFileTemplate.mdb"})
      std::filesystem::remove(home / "C" / "Data" / f);
    processor.InitPartsListProcessor();
    return processor.PLPAvailable();
  }
  // The first thing the processor told or asked, or `none`.
  std::string told(const std::string& none) const {
    std::vector<std::string> all = notices.texts();
    for (const auto& t : boxes.texts()) all.push_back(t);
    return all.empty() ? none : all[0];
  }
};

}  // namespace tsst::test

// The processor at the station's start-up: restored databases, availability, and a database
// that cannot be used never ending the start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "parts_processor/core/parts_processor.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;

// Each test gets its own station in a temporary home, and files put into dataFolder() before
// startAndTime() are what the start-up finds there.
class ProcessorStartUpTest : public StationTest {
 protected:
  // The data folder sits on the home's drive C: and takes its last part from the program folder's
  // name, so the tests follow that name if it changes.
  stdfs::path dataFolder() const {
    return home() / "C" / "VadadevoruRunTimeFiles" / fs::programFolder().filename();
  }
  // Runs the first start-up and answers how long the processor's start took (the steps just
  // before and after it are hooks).
  std::chrono::microseconds startAndTime() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point before, after;
    // The two hooks only read the clock, so the answer covers what the start-up does between them.
    // They have to be in place before Start(), which is where they are called.
    hooks.loadPresets = [&] { before = Clock::now(); };
    hooks.countJoysticks = [&] {
      after = Clock::now();
      return 0;
    };
    Station& s = build();
    s.Start();
    clock.advance(100);
    return std::chrono::duration_cast<std::chrono::microseconds>(after - before);
  }
  // Keeps the boxes whose text begins with one of two openings, since rfind(x, 0) == 0 is a
  // starts-with test. Other boxes shown during a start-up are left out and don't disturb the
  // counts in the tests.
  std::vector<std::string> errorBoxes() const {
    std::vector<std::string> out;
    for (const auto& t : boxes.texts())
      if (t.rfind("Error: ", 0) == 0 || t.rfind("The file ", 0) == 0) out.push_back(t);
    return out;
  }
};

TEST_F(ProcessorStartUpTest, TheFirstStartRestoresTheDatabasesAndMakesTheProcessorAvailable) {
  const auto first = startAndTime();
  for (const char* f : {"PLPDef.mdb", "ManualPartsTemplate.mdb", "TOPartsFileTemplate.mdb"})
    EXPECT_TRUE(stdfs::is_regular_file(dataFolder() / f)) << f;
  EXPECT_TRUE(station->PLPAvailable());
  EXPECT_TRUE(errorBoxes().empty());
  EXPECT_TRUE(station->parentForm().StartUpComplete());
  // The slot holds the menu, which hands the rest to the core.
  auto* menu = dynamic_cast<parts_processor::ProcessorMenu*>(&apis().processor.get());
  // An assertion that ends the test, because the next line dereferences the pointer.
  ASSERT_NE(menu, nullptr);
  auto* processor = dynamic_cast<parts_processor::PartsProcessor*>(&menu->core());
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(processor->settings().MachineTypeSetting(), 0);

  // Every later start: the databases are there, one preparation.
  using Clock = std::chrono::steady_clock;
  const int runs = 20;
  const auto t0 = Clock::now();
  // Calls the preparation again on the running station, and the total divided by 20 gives the mean
  // in whole microseconds.
  for (int i = 0; i < runs; ++i) station->InitPartsListProcessor();
  const auto each =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0) / runs;
  std::cout << "InitPartsListProcessor: first start " << first.count() << " us (copies included), "
            << "later starts " << each.count() << " us each\n";
  // The times are printed and recorded but held to no limit, so a slow machine doesn't fail the
  // test.
  RecordProperty("first_start_us", static_cast<int>(first.count()));
  RecordProperty("later_start_us", static_cast<int>(each.count()));
  EXPECT_TRUE(station->PLPAvailable());
}

TEST_F(ProcessorStartUpTest, AnUnreadableDatabaseShowsTheErrorAndTheStartUpGoesOn) {
  stdfs::create_directories(dataFolder());
  // copy_file creates no folders, so the data folder has to be made first.
  stdfs::copy_file(builtProgramFolder() / "PLPDefDefault.mdb", dataFolder() / "PLPDef.mdb");
  fs::setUnreadableForTests(dataFolder() / "PLPDef.mdb");
  startAndTime();
  // Ends the test unless there is exactly one box, which keeps the index 0 below valid.
  ASSERT_EQ(errorBoxes().size(), 1u);
  EXPECT_EQ(errorBoxes()[0].rfind("Error: -2147467259, ", 0), 0u) << errorBoxes()[0];
  EXPECT_FALSE(station->PLPAvailable());
  EXPECT_TRUE(station->parentForm().StartUpComplete());
  EXPECT_TRUE(station->main().Visible());
}

TEST_F(ProcessorStartUpTest, AnOlderDatabaseIsRefusedOnceAndTheStartUpGoesOn) {
  stdfs::create_directories(dataFolder());
  stdfs::copy_file(builtProgramFolder() / "PLPDefDefault.mdb", dataFolder() / "PLPDef.mdb");
  // One dropped column is all that sets this copy apart from the default database.
  db::Connection::open((dataFolder() / "PLPDef.mdb").string(), db::Origin::Own)
      ->execute("ALTER TABLE tblPartsCriteria DROP COLUMN Reverse_Scribes");
  startAndTime();
  ASSERT_EQ(errorBoxes().size(), 1u);
  // Looked for anywhere in the text, as errorBoxes() accepts two different openings.
  EXPECT_NE(errorBoxes()[0].find("is from an older version of the Parts List Processor"),
            std::string::npos);
  EXPECT_FALSE(station->PLPAvailable());
  EXPECT_TRUE(station->parentForm().StartUpComplete());
  EXPECT_TRUE(station->main().Visible());
}

}  // namespace
}  // namespace tsst::test

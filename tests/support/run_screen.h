#pragma once
// For the tests that work the cut-list run screen as an operator: the run's settings for the
// delivered wood list, a touch on a grid row, an active offset of the test's choosing.
#include <QTableView>
#include <QTest>
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "config/runtime_folders.h"
#include "config/settings.h"
#include "platform/fs/paths.h"
#include "platform/ui/grid.h"
#include "presets/api/offsets_api.h"

namespace tsst::test {

// No PLC, the list by descending length alone, no profile pictures.
inline void UseRunListSettings(Settings& s) {
  s.setIOOption(0);
  s.setCQOrderBy("Length");
  s.setCQOrderType("desc");
  s.setCQOrderBy2("NONE");
  s.setCQOrderType2("desc");
  s.setProfileDiagramDBName("NONE");
}

// The data folder with its delivered databases (quick manual parts off), and the run's settings
// for the wood list.
inline void PrepareRunList(DataFolders& folders, Settings& s) {
  bool manual = false;
  CheckRunTimeFolders(folders, manual);
  UseRunListSettings(s);
}

// The operator touches a row of the grid, on its cell of column col.
inline void touchRow(ui::Grid& grid, int row, long col) {
  grid.ShowCell(row, 2);
  const QRect r = grid.cellRect(row, static_cast<int>(col));
  QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, r.center());
}

// The first value of a statement on a list's file (a path as the station names it), run through
// a connection of its own as another program would; -999 when there is none.
inline int64_t FileScalar(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  int64_t v = -999;
  if (sqlite3_open_v2(fs::mapPathOrInvalid(path).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return v;
}

struct FixedOffset : OffsetsStandIn {
  double offset = 0;
  double ActiveOffset() override { return offset; }
};

}  // namespace tsst::test

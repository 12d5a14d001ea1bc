#pragma once
// For the tests that work the cut-list run screen as an operator: the run's settings for the
// delivered wood list, a touch on a grid row, an active offset of the test's choosing.
#include <QTableView>
#include <QTest>

#include "config/settings.h"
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

// The operator touches a row of the grid, on its cell of column col.
inline void touchRow(ui::Grid& grid, int row, long col) {
  grid.ShowCell(row, 2);
  const QRect r = grid.cellRect(row, static_cast<int>(col));
  QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, r.center());
}

struct FixedOffset : OffsetsStandIn {
  double offset = 0;
  double ActiveOffset() override { return offset; }
};

}  // namespace tsst::test

/*
 * Adapts a ui::Grid to the GridGeometry interface, so that fitting code written against the
 * interface can measure and resize a real grid.
 */
#pragma once
// The station's grid seen through what FitGridToContents needs of it.
#include "config/text_helpers.h"

namespace tsst::ui {
class Grid;
}

namespace tsst::cutlist {

class GridFit : public GridGeometry {
 public:
  explicit GridFit(ui::Grid& grid) : grid_(grid) {}
  double width() const override;
  double clientWidth() const override;
  double height() const override;
  double clientHeight() const override;
  int cols() const override;
  int rows() const override;
  double colWidth(int col) const override;
  bool colHidden(int col) const override;
  double rowHeight(int row) const override;
  void setWidth(double twips) override;
  void setHeight(double twips) override;

 private:
  // Held by reference and not owned, so the grid must outlive this adapter.
  ui::Grid& grid_;
};

}  // namespace tsst::cutlist

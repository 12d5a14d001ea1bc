/*
 * Each call goes straight to the wrapped grid and no size is kept here, so a read after setWidth
 * or setHeight asks the grid again and gets whatever it then reports. Sizes pass through
 * unconverted; the setters take twips.
 */
#include "cutlist/grid_fit.h"

#include "platform/ui/grid.h"

namespace tsst::cutlist {

double GridFit::width() const { return grid_.Width(); }
double GridFit::clientWidth() const { return grid_.ClientWidth(); }
double GridFit::height() const { return grid_.Height(); }
double GridFit::clientHeight() const { return grid_.ClientHeight(); }
int GridFit::cols() const { return grid_.Cols(); }
int GridFit::rows() const { return grid_.Rows(); }
double GridFit::colWidth(int col) const { return grid_.ColWidth(col); }
bool GridFit::colHidden(int col) const { return grid_.ColHidden(col); }
double GridFit::rowHeight(int row) const { return grid_.RowHeight(row); }
void GridFit::setWidth(double twips) { grid_.setWidth(twips); }
void GridFit::setHeight(double twips) { grid_.setHeight(twips); }

}  // namespace tsst::cutlist

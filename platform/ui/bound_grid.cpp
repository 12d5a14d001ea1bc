#include "platform/ui/bound_grid.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "platform/vb/vb.h"

namespace tsst::ui {

namespace {
vb::Error badIndex() { return vb::Error(381, "Invalid property array index"); }

// A drop-down list: what each entry writes and what it shows.
struct ComboList {
  QString text;
  std::vector<QString> values, shown;

  static ComboList parse(const QString& list) {
    ComboList c;
    c.text = list;
    if (list.isEmpty()) return c;
    for (const QString& entry : list.split('|')) {
      const int semi = entry.indexOf(';');
      if (entry.startsWith('#') && semi > 0) {
        c.values.push_back(entry.mid(1, semi - 1));
        c.shown.push_back(entry.mid(semi + 1));
      } else {
        c.values.push_back(entry);
        c.shown.push_back(entry);
      }
    }
    return c;
  }
  // The entry's text for a stored value (the value itself when no entry holds it).
  QString textOf(const QString& value) const {
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] == value) return shown[i];
    return value;
  }
  // The value an entry's text writes (the text itself when no entry shows it).
  QString valueOf(const QString& text) const {
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == text) return values[i];
    return text;
  }
};
}  // namespace

class BoundGridModel : public QAbstractTableModel {
 public:
  explicit BoundGridModel(BoundGrid* grid) : grid_(grid) {}

  db::Recordset* rs = nullptr;
  bool editable = false;
  std::map<int, QString> headings;  // renamed headings by field
  std::map<int, ComboList> combos;   // drop-down lists by field

  const ComboList* combo(int field) const {
    auto it = combos.find(field);
    return it == combos.end() || it->second.values.empty() ? nullptr : &it->second;
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !rs ? 0 : rs->recordCount() + leaving_;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !rs ? 0 : static_cast<int>(rs->fields().size());
  }

  bool isYesNo(int field) const {
    return rs->fields()[static_cast<size_t>(field)].type == db::FieldType::Bool;
  }

  QString text(int row, int field) const {
    return QString::fromStdString(rs->valueAt(row, field).toText());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!rs || !index.isValid()) return {};
    try {
      if (isYesNo(index.column())) {
        if (role == Qt::CheckStateRole) {
          const db::Value& v = rs->valueAt(index.row(), index.column());
          return !v.isNull() && v.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        return {};
      }
      if (role == Qt::DisplayRole) return shownText(index.row(), index.column());
      if (role == Qt::EditRole) return text(index.row(), index.column());
    } catch (const vb::Error&) {
      // A row taken away under the view between its count and its paint shows empty.
    }
    return {};
  }

  QString shownText(int row, int field) const {
    const QString value = text(row, field);
    const ComboList* c = combo(field);
    return c ? c->textOf(value) : value;
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return QString();
    return heading(section);
  }

  QString heading(int field) const {
    auto it = headings.find(field);
    if (it != headings.end()) return it->second;
    if (!rs || field < 0 || field >= columnCount()) return {};
    return QString::fromStdString(rs->fields()[static_cast<size_t>(field)].name);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable && index.isValid()) {
      f |= isYesNo(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!rs || !index.isValid()) return false;
    const int row = index.row() + 1, col = index.column() + 1;
    if (grid_->BeforeEdit) {
      bool cancel = false;
      grid_->BeforeEdit(row, col, cancel);
      if (cancel) return false;
    }
    try {
      if (role == Qt::CheckStateRole && isYesNo(index.column())) {
        write(index.row(), index.column(), db::Value(value.toInt() == Qt::Checked));
      } else if (role == Qt::EditRole) {
        writeText(index.row(), index.column(), value.toString());
      } else {
        return false;
      }
    } catch (const vb::Error& e) {
      grid_->editRefused(e);
      emit dataChanged(index, index);
      return false;
    }
    emit dataChanged(index, index);
    if (grid_->AfterEdit) grid_->AfterEdit(row, col);
    return true;
  }

  // One row written through the recordset; a refusal leaves the row as the file holds it.
  void write(int row, int field, const db::Value& v) {
    rs->moveTo(row);
    try {
      rs->setValue(rs->fields()[static_cast<size_t>(field)].name, v);
      rs->update();
    } catch (...) {
      rs->cancelUpdate();
      throw;
    }
  }

  void writeText(int row, int field, const QString& text) {
    const auto& f = rs->fields()[static_cast<size_t>(field)];
    // An emptied number cell holds nothing rather than a text that is no number.
    if (f.type != db::FieldType::Text && text.trimmed().isEmpty()) {
      write(row, field, db::Value());
    } else {
      write(row, field, db::Value(text.toStdString()));
    }
  }

  void reset(db::Recordset* r) {
    beginResetModel();
    rs = r;
    endResetModel();
  }
  void refresh() {
    beginResetModel();
    endResetModel();
  }
  void removeRow(int row) {
    rs->moveTo(row);
    rs->remove();
    // The record is gone (a refused removal stops above and changes nothing); the view is told
    // while the model still counts it, as a removal is announced. What the view keeps by row
    // then moves with the rows below: a selected range keeps its rows when its first one goes,
    // also when it reaches the last row (counted without it, the range's new first row would
    // lie past the end and the rest of the range would be lost).
    leaving_ = 1;
    beginRemoveRows({}, row, row);
    leaving_ = 0;
    endRemoveRows();
  }
  void headingChanged(int field) { emit headerDataChanged(Qt::Horizontal, field, field); }

 private:
  BoundGrid* grid_;
  int leaving_ = 0;  // 1 while a removed record is being announced to the view
};

// A column with a drop-down list is edited in a list of its entries' texts; the chosen
// entry's value is written.
class BoundGridDelegate : public QStyledItemDelegate {
 public:
  BoundGridDelegate(BoundGridModel* model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const ComboList* c = model_->combo(index.column());
    if (!c) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    box->setObjectName("gridCombo");
    for (const QString& t : c->shown) box->addItem(t);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const ComboList* c = model_->combo(index.column());
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!c || !box) return QStyledItemDelegate::setEditorData(editor, index);
    const QString value = index.data(Qt::EditRole).toString();
    for (size_t i = 0; i < c->values.size(); ++i)
      if (c->values[i] == value) box->setCurrentIndex(static_cast<int>(i));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    const ComboList* c = model_->combo(index.column());
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!c || !box) return QStyledItemDelegate::setModelData(editor, model, index);
    const int i = box->currentIndex();
    if (i >= 0 && static_cast<size_t>(i) < c->values.size())
      model->setData(index, c->values[static_cast<size_t>(i)], Qt::EditRole);
  }

 private:
  BoundGridModel* model_;
};

BoundGrid::BoundGrid(QWidget* parent)
    : QWidget(parent), model_(std::make_unique<BoundGridModel>(this)) {
  view_ = new QTableView(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setModel(model_.get());
  view_->setItemDelegate(new BoundGridDelegate(model_.get(), view_));
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setWordWrap(false);
  // Every row the same height, fixed: the view then lays out no row it does not paint.
  QHeaderView* rowsHeader = view_->verticalHeader();
  rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
  rowsHeader->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  rowsHeader->setMinimumWidth(twipsToPx(250));
  for (QHeaderView* h : {view_->horizontalHeader(), rowsHeader}) {
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
  }
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

BoundGrid::~BoundGrid() {
  delete view_;  // before the model it shows
  view_ = nullptr;
}

QTableView* BoundGrid::view() const { return view_; }

void BoundGrid::setDataSource(db::Recordset* rs) {
  model_->headings.clear();
  model_->combos.clear();
  model_->reset(rs);
  for (int c = 0; c < model_->columnCount(); ++c) view_->setColumnHidden(c, false);
  view_->clearSelection();
}

db::Recordset* BoundGrid::DataSource() const { return model_->rs; }

int BoundGrid::Rows() const { return model_->rowCount() + 1; }
int BoundGrid::Cols() const { return model_->columnCount() + 1; }

void BoundGrid::checkRow(int row) const {
  if (row < 0 || row >= Rows()) throw badIndex();
}
void BoundGrid::checkCol(int col) const {
  if (col < 0 || col >= Cols()) throw badIndex();
}

QString BoundGrid::TextMatrix(int row, int col) const {
  checkRow(row);
  checkCol(col);
  if (col == 0) return {};
  if (row == 0) return model_->heading(col - 1);
  return model_->shownText(row - 1, col - 1);
}

void BoundGrid::setTextMatrix(int row, int col, const QString& text) {
  checkRow(row);
  checkCol(col);
  if (col == 0) return;
  if (row == 0) {
    model_->headings[col - 1] = text;
    model_->headingChanged(col - 1);
    return;
  }
  const ComboList* c = model_->combo(col - 1);
  model_->writeText(row - 1, col - 1, c ? c->valueOf(text) : text);
  const QModelIndex i = model_->index(row - 1, col - 1);
  emit model_->dataChanged(i, i);
}

bool BoundGrid::Editable() const { return model_->editable; }

void BoundGrid::setEditable(bool on) {
  model_->editable = on;
  view_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

bool BoundGrid::ColHidden(int col) const {
  checkCol(col);
  return col > 0 && view_->isColumnHidden(col - 1);
}

void BoundGrid::setColHidden(int col, bool hidden) {
  checkCol(col);
  if (col > 0) view_->setColumnHidden(col - 1, hidden);
}

double BoundGrid::ColWidth(int col) const {
  checkCol(col);
  if (col == 0) return pxToTwips(view_->verticalHeader()->width());
  return pxToTwips(view_->horizontalHeader()->sectionSize(col - 1));
}

void BoundGrid::setColWidth(int col, double twips) {
  checkCol(col);
  const int px = std::max(0, twipsToPx(twips));
  if (col == 0) {
    view_->verticalHeader()->setFixedWidth(px);
  } else {
    view_->horizontalHeader()->resizeSection(col - 1, px);
  }
}

void BoundGrid::AutoSize(int col1, int col2) {
  checkCol(col1);
  checkCol(col2);
  // Only as many rows as the view holds are measured (those in view when it is shown): a long
  // list costs no more to fit than a short one.
  const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
  view_->horizontalHeader()->setResizeContentsPrecision(
      std::max(1, view_->viewport()->height() / rowHeight + 1));
  for (int c = std::max(1, std::min(col1, col2)); c <= std::max(col1, col2); ++c)
    if (!view_->isColumnHidden(c - 1)) view_->resizeColumnToContents(c - 1);
}

QString BoundGrid::ColComboList(int col) const {
  checkCol(col);
  auto it = model_->combos.find(col - 1);
  return it == model_->combos.end() ? QString() : it->second.text;
}

void BoundGrid::setColComboList(int col, const QString& list) {
  checkCol(col);
  if (col == 0) return;
  model_->combos[col - 1] = ComboList::parse(list);
  const int rows = model_->rowCount();
  if (rows > 0)
    emit model_->dataChanged(model_->index(0, col - 1), model_->index(rows - 1, col - 1));
}

int BoundGrid::Row() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() + 1 : -1;
}

void BoundGrid::setRow(int row) {
  checkRow(row);
  if (row == 0) return;
  const QModelIndex cur = view_->currentIndex();
  view_->selectionModel()->setCurrentIndex(model_->index(row - 1, cur.isValid() ? cur.column() : 0),
                                           QItemSelectionModel::NoUpdate);
}

int BoundGrid::Col() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.column() + 1 : -1;
}

void BoundGrid::SelectCell(int row, int col) {
  checkRow(row);
  checkCol(col);
  if (row == 0 || col == 0) return;
  const QModelIndex cell = model_->index(row - 1, col - 1);
  view_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
}

void BoundGrid::ShowCell(int row, int col) {
  checkRow(row);
  checkCol(col);
  if (model_->rowCount() == 0 || model_->columnCount() == 0) return;
  view_->scrollTo(model_->index(std::max(row, 1) - 1, std::max(col, 1) - 1),
                  QAbstractItemView::EnsureVisible);
}

bool BoundGrid::IsSelected(int row) const {
  checkRow(row);
  return row > 0 && view_->selectionModel()->isRowSelected(row - 1, {});
}

void BoundGrid::setIsSelected(int row, bool selected) {
  checkRow(row);
  if (row == 0 || model_->columnCount() == 0) return;
  view_->selectionModel()->select(
      model_->index(row - 1, 0),
      (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
          QItemSelectionModel::Rows);
}

namespace {
std::vector<int> selectedOf(const QTableView* view) {
  // Read from the selection's ranges: a row is selected when every column of it is. A range
  // over whole rows gives its rows at once, so a selection of every row of a long list costs
  // one range, not a look at each cell; only rows of narrower ranges are looked at one by one.
  const QItemSelectionModel* selection = view->selectionModel();
  const int columns = selection->model() ? selection->model()->columnCount() : 0;
  std::vector<int> rows;
  std::vector<int> partly;
  for (const QItemSelectionRange& range : selection->selection()) {
    for (int r = range.top(); r <= range.bottom(); ++r)
      (range.left() == 0 && range.right() == columns - 1 ? rows : partly).push_back(r);
  }
  std::sort(partly.begin(), partly.end());
  partly.erase(std::unique(partly.begin(), partly.end()), partly.end());
  for (int r : partly)
    if (selection->isRowSelected(r, QModelIndex())) rows.push_back(r);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int& r : rows) r += 1;
  return rows;
}
}  // namespace

std::vector<int> BoundGrid::SelectedRowList() const { return selectedOf(view_); }

int BoundGrid::SelectedRows() const { return static_cast<int>(selectedOf(view_).size()); }

int BoundGrid::SelectedRow(int index) const {
  const std::vector<int> rows = selectedOf(view_);
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) throw badIndex();
  return rows[static_cast<size_t>(index)];
}

void BoundGrid::RemoveItem(int row) {
  checkRow(row);
  if (row == 0) throw badIndex();
  model_->removeRow(row - 1);
}

void BoundGrid::Refresh() {
  // Selection and hidden columns are the view's and stay; rows gone take their selection along.
  const std::vector<int> selected = selectedOf(view_);
  std::vector<std::pair<bool, int>> columns;
  for (int c = 0; c < model_->columnCount(); ++c)
    columns.emplace_back(view_->isColumnHidden(c), view_->horizontalHeader()->sectionSize(c));
  model_->refresh();
  for (int c = 0; c < model_->columnCount() && c < static_cast<int>(columns.size()); ++c) {
    view_->horizontalHeader()->resizeSection(c, columns[static_cast<size_t>(c)].second);
    view_->setColumnHidden(c, columns[static_cast<size_t>(c)].first);
  }
  for (int r : selected)
    if (r < Rows()) setIsSelected(r, true);
}

void BoundGrid::editRefused(const vb::Error& e) {
  if (EditFailed) {
    EditFailed(e);
  } else {
    MsgBox(e.report("Error: "), MsgButtons::OK);
  }
}

QRect BoundGrid::cellRect(int row, int col) const {
  checkRow(row);
  checkCol(col);
  if (row == 0 || col == 0) return {};
  return view_->visualRect(model_->index(row - 1, col - 1));
}

BoundGrid* addBoundGrid(QWidget* parent, const QString& name, const TwRect& r) {
  auto* g = new BoundGrid(parent);
  g->setObjectName(name);
  setGeometryTw(g, r);
  return g;
}

}  // namespace tsst::ui

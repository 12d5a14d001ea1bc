#include "platform/ui/grid.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QCoreApplication>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

#include "platform/ui/controls.h"
#include "platform/vb/vb.h"

namespace tsst::ui {

namespace {

constexpr uint32_t kNoColour = 0x80000000u;
// The most rows a fit measures as the rows in view (more than any screen shows).
constexpr int kMostRowsInView = 200;

vb::Error badIndex() { return vb::Error(381, "Invalid property array index"); }

// The value a check-box cell holds for a text, as VB turns a text into a Boolean.
bool truthOf(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
  const std::string s = t.toStdString();
  return vb::IsNumeric(s) && vb::Val(s) != 0;
}

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// The width of a UTF-8 text as the sum of its characters' widths, each character measured once.
class SourceTextWidth {
 public:
  explicit SourceTextWidth(const QFontMetrics& fm) : fm_(fm) { ascii_.fill(-1); }
  int operator()(std::string_view t) {
    int w = 0;
    for (size_t i = 0; i < t.size();) {
      const auto b = static_cast<unsigned char>(t[i]);
      if (b < 0x80) {
        int& a = ascii_[b];
        if (a < 0) a = fm_.horizontalAdvance(QChar(b));
        w += a;
        ++i;
        continue;
      }
      // A character of several bytes, known by its bytes.
      const size_t n = std::min<size_t>(b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1, t.size() - i);
      uint32_t key = 0;
      for (size_t k = 0; k < n; ++k) key = key << 8 | static_cast<unsigned char>(t[i + k]);
      auto it = wide_.find(key);
      if (it == wide_.end())
        it = wide_.emplace(key, fm_.horizontalAdvance(QString::fromUtf8(t.data() + i, static_cast<qsizetype>(n))))
                 .first;
      w += it->second;
      i += n;
    }
    return w;
  }

 private:
  const QFontMetrics& fm_;
  std::array<int, 128> ascii_;
  std::unordered_map<uint32_t, int> wide_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The cells, with the fixed row and column; the view sees the data cells as its items and the
// fixed row and column as its two headers.

class GridModel : public QAbstractTableModel {
 public:
  struct Cell {
    QString text;
    uint32_t back = kNoColour;
    uint32_t fore = kNoColour;
    bool strike = false;
  };
  struct Column {
    bool hidden = false;
    int widthPx = -1;        // -1: the view's default
    double widthTw = -1;     // the twips last set, while they still give widthPx
    bool check = false;
    QStringList combo;
    QString comboText;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  };

  // The rows in all: the grid's own, or its fixed rows and the source's data rows.
  int rows() const { return ownRows() + (source ? sourceRows : 0); }
  int ownRows() const { return static_cast<int>(cells_.size()); }
  // Each own row's data value (a number the screen keeps with the row, never shown).
  std::vector<long> rowData;
  // The data rows' source, and how many rows it had when it was last told of (the view knows
  // that many until it is told again).
  const GridRows* source = nullptr;
  int sourceRows = 0;
  bool fromSource(int r) const { return source && r >= fr; }
  // A source row's text and look; nothing for a row the source no longer has.
  QString sourceText(int r, int c) const {
    if (r - fr >= source->count()) return {};
    const std::string_view t = source->text(r, c);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
  }
  GridCellLook sourceLook(int r, int c) const {
    return r - fr < source->count() ? source->look(r, c) : GridCellLook{};
  }
  // A cell's text and look, whoever holds it.
  QString textAt(int r, int c) const { return fromSource(r) ? sourceText(r, c) : at(r, c).text; }
  GridCellLook lookAt(int r, int c) const {
    if (fromSource(r)) return sourceLook(r, c);
    const Cell& cell = at(r, c);
    return {cell.back, cell.fore, cell.strike};
  }
  int cols() const { return static_cast<int>(columns_.size()); }
  int fr = 1, fc = 1;
  // Called when a fixed row's cells change (the two-row header repaints).
  std::function<void()> onFixedRowChanged;
  bool editable = false;

  Cell& at(int r, int c) { return cells_[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  const Cell& at(int r, int c) const {
    return cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
  }
  Column& column(int c) { return columns_[static_cast<size_t>(c)]; }
  const Column& column(int c) const { return columns_[static_cast<size_t>(c)]; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(0, rows() - fr);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(0, cols() - fc);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int r = index.row() + fr, c = index.column() + fc;
    const bool check = column(c).check;
    switch (role) {
      case Qt::DisplayRole:
        return check ? QVariant() : QVariant(textAt(r, c));
      case Qt::EditRole:
        return textAt(r, c);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(column(c).align);
      case Qt::CheckStateRole:
        if (!check) return {};
        return fromSource(r) ? (truthOf(textAt(r, c)) ? Qt::Checked : Qt::Unchecked)
                             : (at(r, c).text == "True" ? Qt::Checked : Qt::Unchecked);
      case Qt::BackgroundRole: {
        const uint32_t back = lookAt(r, c).back;
        if (back & kNoColour) return {};
        return QBrush(vbColor(back));
      }
      case Qt::ForegroundRole: {
        const uint32_t fore = lookAt(r, c).fore;
        if (fore & kNoColour) return {};
        return QBrush(vbColor(fore));
      }
      case Qt::FontRole:
        if (!lookAt(r, c).strike) return {};
        {
          // Only the strike-through is set; the rest comes from the grid's own font.
          QFont f;
          f.setStrikeOut(true);
          return f;
        }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role == Qt::TextAlignmentRole) {
      if (o == Qt::Horizontal && section + fc < cols())
        return QVariant::fromValue(column(section + fc).align);
      if (o == Qt::Vertical && fc > 0 && cols() > 0) return QVariant::fromValue(column(0).align);
      return {};
    }
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal)
      return fr > 0 && rows() >= fr && section + fc < cols() ? at(fr - 1, section + fc).text
                                                             : QString();
    return fc > 0 && cols() > 0 && section + fr < rows() ? textAt(section + fr, 0) : QString();
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable && !column(index.column() + fc).check) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole || fromSource(index.row() + fr)) return false;
    setText(index.row() + fr, index.column() + fc, value.toString());
    return true;
  }

  // Stores a text, normalised in a check-box column, and tells the view.
  void setText(int r, int c, const QString& text) {
    at(r, c).text = column(c).check && r >= fr ? boolText(truthOf(text)) : text;
    changed(r, c, r, c);
  }

  void changed(int r1, int c1, int r2, int c2) {
    if (r1 < fr) {
      if (c2 >= fc) emit headerDataChanged(Qt::Horizontal, std::max(c1, fc) - fc, c2 - fc);
      if (fr > 1 && onFixedRowChanged) onFixedRowChanged();
      r1 = fr;
    }
    if (c1 < fc) {
      if (r2 >= fr) emit headerDataChanged(Qt::Vertical, std::max(r1, fr) - fr, r2 - fr);
      c1 = fc;
    }
    if (r1 <= r2 && c1 <= c2) emit dataChanged(index(r1 - fr, c1 - fc), index(r2 - fr, c2 - fc));
  }

  // The source's rows written anew: the view hears of every data row going and the source's
  // rows coming, as it does when rows of the grid's own are removed and added.
  void resetSourceRows() {
    dropSourceRows();
    const int n = source ? source->count() : 0;
    if (n > 0) {
      beginInsertRows({}, 0, n - 1);
      sourceRows = n;
      endInsertRows();
    }
  }

  void dropSourceRows() {
    if (sourceRows == 0) return;
    beginRemoveRows({}, 0, sourceRows - 1);
    sourceRows = 0;
    endRemoveRows();
  }

  // Rows and columns change at the end; the view hears of the data rows and columns only.
  void resizeRows(int n) {
    const int old = rows();
    const int first = std::max(std::min(old, n), fr) - fr, last = std::max(old, n) - fr - 1;
    const bool told = last >= first;
    if (n > old) {
      if (told) beginInsertRows({}, first, last);
      cells_.resize(static_cast<size_t>(n), std::vector<Cell>(static_cast<size_t>(cols())));
      rowData.resize(static_cast<size_t>(n), 0);
      for (int r = std::max(old, fr); r < n; ++r)
        for (int c = 0; c < cols(); ++c)
          if (column(c).check) at(r, c).text = boolText(false);
      if (told) endInsertRows();
    } else if (n < old) {
      if (told) beginRemoveRows({}, first, last);
      cells_.resize(static_cast<size_t>(n));
      rowData.resize(static_cast<size_t>(n));
      if (told) endRemoveRows();
    }
  }

  void resizeCols(int n) {
    const int old = cols();
    const int first = std::max(std::min(old, n), fc) - fc, last = std::max(old, n) - fc - 1;
    const bool told = last >= first;
    if (n > old) {
      if (told) beginInsertColumns({}, first, last);
      columns_.resize(static_cast<size_t>(n));
      for (auto& row : cells_) row.resize(static_cast<size_t>(n));
      if (told) endInsertColumns();
    } else if (n < old) {
      if (told) beginRemoveColumns({}, first, last);
      columns_.resize(static_cast<size_t>(n));
      for (auto& row : cells_) row.resize(static_cast<size_t>(n));
      if (told) endRemoveColumns();
    }
  }

  void setFixed(int rows, int cols) {
    beginResetModel();
    fr = rows;
    fc = cols;
    endResetModel();
  }

  // Reorders the data rows: newOrder[i] is the grid row that goes to data position i. The
  // view's selection and current cell go with their rows.
  void reorder(const std::vector<int>& newOrder) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> whereTo(cells_.size());
    std::vector<std::vector<Cell>> sorted(cells_.begin(), cells_.begin() + fr);
    std::vector<long> data(rowData.begin(), rowData.begin() + fr);
    for (size_t i = 0; i < newOrder.size(); ++i) {
      whereTo[static_cast<size_t>(newOrder[i])] = static_cast<int>(i) + fr;
      sorted.push_back(std::move(cells_[static_cast<size_t>(newOrder[i])]));
      data.push_back(rowData[static_cast<size_t>(newOrder[i])]);
    }
    cells_ = std::move(sorted);
    rowData = std::move(data);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from)
      to.push_back(index(whereTo[static_cast<size_t>(i.row() + fr)] - fr, i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }


 private:
  std::vector<std::vector<Cell>> cells_;
  std::vector<Column> columns_;
};

// ---------------------------------------------------------------------------------------------

// A drop-down list editor that reports when its list closes. The list closes before the
// entry picked becomes the combo's value; the report waits for that value (it comes at once
// when an entry was picked) and otherwise goes out on the next pass of the event loop.
class ListCombo : public QComboBox {
 public:
  explicit ListCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this] { report(); });
  }
  std::function<void()> closedUp;
  void hidePopup() override {
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (!wasOpen) return;
    const int ticket = ++closing_;
    QTimer::singleShot(0, this, [this, ticket] {
      if (ticket == closing_) report();
    });
  }

 private:
  void report() {
    if (reported_ == closing_) return;
    reported_ = closing_;
    if (closedUp) closedUp();
  }
  int closing_ = 0, reported_ = 0;
};

// The column heading. With two fixed rows it shows both: the first as a band above the second,
// in that row's own colours and strike-through, so that both stay in view while the rows scroll.
class GridHeader : public QHeaderView {
 public:
  GridHeader(GridModel* model, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), model_(model) {}

  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    if (model_->fr > 1) s.setHeight(s.height() * 2);
    return s;
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (model_->fr < 2) {
      QHeaderView::paintSection(painter, rect, logicalIndex);
      return;
    }
    const int half = rect.height() / 2;
    const QRect band(rect.left(), rect.top(), rect.width(), half);
    // The base leaves its clip behind: kept apart from the band's painting.
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, half, 0, 0), logicalIndex);
    painter->restore();
    const int c = logicalIndex + model_->fc;
    if (c >= model_->cols() || model_->rows() < 1) return;
    const GridModel::Cell& cell = model_->at(0, c);
    painter->save();
    painter->fillRect(band, (cell.back & kNoColour) ? palette().base() : QBrush(vbColor(cell.back)));
    painter->setPen(palette().mid().color());
    painter->drawRect(band.adjusted(0, 0, -1, -1));
    QFont f = font();
    f.setStrikeOut(cell.strike);
    painter->setFont(f);
    painter->setPen((cell.fore & kNoColour) ? palette().text().color() : vbColor(cell.fore));
    painter->drawText(band.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, cell.text);
    painter->restore();
  }

 private:
  GridModel* model_;
};

class GridView : public QTableView {
 public:
  GridView(Grid* grid, QWidget* parent) : QTableView(parent), grid_(grid) {}

  int editRow = -1, editCol = -1;
  bool committed = false;

  // Stores the editor's value and ends the edit.
  void finishEdit(QWidget* editor) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }

  QStyleOptionViewItem itemOption() const {
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    return opt;
  }
  QMargins margins() const { return viewportMargins(); }
  // The scroll bars' ranges and whether each shows, at once.
  void layOutScrollBars() {
    updateGeometries();
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
  }

 protected:
  // An operator action may move the current cell and change the selection in several steps;
  // the grid reports the move once, when the action has run.
  void mousePressEvent(QMouseEvent* e) override { held([&] { QTableView::mousePressEvent(e); }); }
  void mouseMoveEvent(QMouseEvent* e) override { held([&] { QTableView::mouseMoveEvent(e); }); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    held([&] { QTableView::mouseReleaseEvent(e); });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    held([&] { QTableView::mouseDoubleClickEvent(e); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    const QModelIndex i = currentIndex();
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Select) && i.isValid() &&
        e->modifiers() == Qt::NoModifier && grid_->ColCheckBox(i.column() + grid_->FixedCols())) {
      grid_->operatorToggle(i.row() + grid_->FixedRows(), i.column() + grid_->FixedCols());
      e->accept();
      return;
    }
    held([&] { QTableView::keyPressEvent(e); });
  }

  // A new grid has no current cell until code or the operator makes one current: the focus
  // alone does not make the first cell current, as item views otherwise do.
  void focusInEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusInEvent(e);  // past the item view's own, on purpose
    const QModelIndex i = currentIndex();
    setAttribute(Qt::WA_InputMethodEnabled, i.isValid() && (i.flags() & Qt::ItemIsEditable));
    viewport()->update();
  }

  void commitData(QWidget* editor) override {
    QTableView::commitData(editor);
    committed = true;
  }

  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    // The hint may open the next cell's editor, which starts its own edit.
    const int row = editRow, col = editCol;
    const bool stored = committed;
    editRow = editCol = -1;
    committed = false;
    QTableView::closeEditor(editor, hint);
    if (stored && row >= 0 && grid_->AfterEdit) grid_->AfterEdit(row, col);
  }

 private:
  template <class F>
  void held(F&& f) {
    struct Hold {
      Grid* g;
      explicit Hold(Grid* grid) : g(grid) { ++g->holdEvents_; }
      ~Hold() { --g->holdEvents_; }
    };
    {
      Hold hold(grid_);
      f();
    }
    grid_->reportCurrent();
  }

  Grid* grid_;
};

class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(Grid* grid, GridModel* model, GridView* view)
      : QStyledItemDelegate(view), grid_(grid), model_(model), view_(view) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const int row = index.row() + model_->fr, col = index.column() + model_->fc;
    if (!grid_->askBeforeEdit(row, col)) return nullptr;
    view_->editRow = row;
    view_->editCol = col;
    view_->committed = false;
    const auto& list = model_->column(col).combo;
    if (list.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new ListCombo(parent);
    combo->setObjectName("gridCombo");
    combo->setEditable(false);
    combo->addItems(list);
    Grid* grid = grid_;
    GridView* view = view_;
    combo->closedUp = [grid, view, combo, row, col] {
      bool finish = false;
      if (grid->ComboCloseUp) grid->ComboCloseUp(row, col, finish);
      if (finish && view->editRow == row && view->editCol == col) view->finishEdit(combo);
    };
    // The list drops down as soon as the editor stands in its cell.
    QTimer::singleShot(0, combo, [combo] {
      if (combo->isVisible()) combo->showPopup();
    });
    return combo;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = dynamic_cast<ListCombo*>(editor)) {
      combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* combo = dynamic_cast<ListCombo*>(editor)) {
      // Nothing chosen: the cell keeps its text.
      if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

  // Check boxes toggle on a click (press and release in the cell); Space is the view's.
  bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const int row = index.row() + model_->fr, col = index.column() + model_->fc;
    if (!model_->column(col).check)
      return QStyledItemDelegate::editorEvent(e, model, option, index);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // Not taken: the press makes the cell current and selects its row as anywhere.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) pressed_ = index;
        return false;
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        const bool click = m->button() == Qt::LeftButton && pressed_ == index &&
                           option.rect.contains(m->position().toPoint());
        pressed_ = QPersistentModelIndex();
        if (click) grid_->operatorToggle(row, col);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  Grid* grid_;
  GridModel* model_;
  GridView* view_;
  QPersistentModelIndex pressed_;
};

// ---------------------------------------------------------------------------------------------

Grid::Grid(QWidget* parent) : QWidget(parent), model_(std::make_unique<GridModel>()) {
  view_ = new GridView(this, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setHorizontalHeader(new GridHeader(model_.get(), view_));
  view_->setModel(model_.get());
  model_->onFixedRowChanged = [this] {
    // The heading's height may change with the band; a resize event lays the view out again.
    view_->horizontalHeader()->viewport()->update();
  };
  view_->setItemDelegate(new GridDelegate(this, model_.get(), view_));
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  view_->setWordWrap(false);
  for (QHeaderView* h : {view_->horizontalHeader(), view_->verticalHeader()}) {
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setSectionResizeMode(QHeaderView::Fixed);
  }
  view_->horizontalHeader()->setStretchLastSection(false);
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { reportCurrent(); });
  // An empty grid of the usual size: 50 rows and 10 columns, one fixed row and column.
  model_->resizeCols(10);
  model_->resizeRows(50);
  applyColumns();
}

Grid::~Grid() {
  delete view_;  // before the model it shows
  view_ = nullptr;
}

QTableView* Grid::view() const { return view_; }

void Grid::checkRow(int row) const {
  if (row < 0 || row >= model_->rows()) throw badIndex();
}
void Grid::checkCol(int col) const {
  if (col < 0 || col >= model_->cols()) throw badIndex();
}
void Grid::checkCell(int row, int col) const {
  checkRow(row);
  checkCol(col);
}
void Grid::checkOwnRows(int row) const {
  if (model_->fromSource(row)) throw vb::invalidArgumentError();
}

void Grid::reportCurrent() {
  if (holdEvents_ > 0) return;
  const int r = Row(), c = Col();
  if (r == lastRow_ && c == lastCol_) return;
  lastRow_ = r;
  lastCol_ = c;
  if (RowColChange) RowColChange();
}

void Grid::applyColumns() {
  QHeaderView* h = view_->horizontalHeader();
  for (int c = model_->fc; c < model_->cols(); ++c) {
    const auto& info = model_->column(c);
    h->resizeSection(c - model_->fc, info.widthPx >= 0 ? info.widthPx : h->defaultSectionSize());
    view_->setColumnHidden(c - model_->fc, info.hidden);
  }
  h->setVisible(model_->fr > 0);
  QHeaderView* v = view_->verticalHeader();
  v->setVisible(model_->fc > 0 && !model_->column(0).hidden);
  if (model_->fc > 0 && model_->column(0).widthPx >= 0) {
    v->setFixedWidth(model_->column(0).widthPx);
  } else {
    v->setMinimumWidth(0);
    v->setMaximumWidth(QWIDGETSIZE_MAX);
  }
}

// ----- counts

int Grid::Rows() const { return model_->rows(); }
int Grid::Cols() const { return model_->cols(); }
int Grid::FixedRows() const { return model_->fr; }
int Grid::FixedCols() const { return model_->fc; }

void Grid::setRows(int n) {
  if (n < 0 || model_->source) throw vb::invalidArgumentError();
  if (n == Rows()) return;
  ++holdEvents_;
  if (n < model_->fr) {
    model_->resizeRows(model_->fr);
    model_->setFixed(n, model_->fc);
    applyColumns();
  }
  if (Row() >= n) view_->selectionModel()->clearCurrentIndex();
  model_->resizeRows(n);
  --holdEvents_;
  reportCurrent();
}

void Grid::setCols(int n) {
  if (n < 0) throw vb::invalidArgumentError();
  if (n == Cols()) return;
  ++holdEvents_;
  if (n < model_->fc) {
    model_->resizeCols(model_->fc);
    model_->setFixed(model_->fr, n);
  }
  if (Col() >= n) view_->selectionModel()->clearCurrentIndex();
  model_->resizeCols(n);
  applyColumns();
  --holdEvents_;
  reportCurrent();
}

void Grid::setFixedRows(int n) {
  if (n < 0 || n > 2 || model_->source) throw vb::invalidArgumentError();
  if (n > Rows()) throw badIndex();
  if (n == model_->fr) return;
  model_->setFixed(n, model_->fc);
  applyColumns();
  // The heading is one band or two: the view lays itself out again for its new height.
  view_->horizontalHeader()->updateGeometry();
  QResizeEvent relayout(view_->size(), view_->size());
  QCoreApplication::sendEvent(view_, &relayout);
  reportCurrent();
}

void Grid::setFixedCols(int n) {
  if (n < 0 || n > 1 || model_->source) throw vb::invalidArgumentError();
  if (n > Cols()) throw badIndex();
  if (n == model_->fc) return;
  model_->setFixed(model_->fr, n);
  applyColumns();
  reportCurrent();
}

// ----- cells

QString Grid::TextMatrix(int row, int col) const {
  checkCell(row, col);
  return model_->textAt(row, col);
}

void Grid::setTextMatrix(int row, int col, const QString& text) {
  checkCell(row, col);
  checkOwnRows(row);
  model_->setText(row, col, text);
}

bool Grid::Editable() const { return model_->editable; }
void Grid::setEditable(bool on) {
  if (on == model_->editable) return;
  model_->editable = on;
  if (model_->rowCount() > 0 && model_->columnCount() > 0)
    emit model_->dataChanged(model_->index(0, 0),
                             model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
}

void Grid::eachCell(int row1, int col1, int row2, int col2,
                    const std::function<void(int row, int col)>& set) {
  checkCell(row1, col1);
  checkCell(row2, col2);
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  checkOwnRows(row2);
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) set(r, c);
  model_->changed(row1, col1, row2, col2);
}

void Grid::setCellBackColor(int row1, int col1, int row2, int col2, uint32_t bgr) {
  const uint32_t v = (bgr & kNoColour) ? kNoColour : (bgr & 0xFFFFFFu);
  eachCell(row1, col1, row2, col2, [&](int r, int c) { model_->at(r, c).back = v; });
}

uint32_t Grid::CellBackColor(int row, int col) const {
  checkCell(row, col);
  const uint32_t b = model_->lookAt(row, col).back;
  return (b & kNoColour) ? vbWindowBackground : b;
}

void Grid::setCellForeColor(int row1, int col1, int row2, int col2, uint32_t bgr) {
  const uint32_t v = (bgr & kNoColour) ? kNoColour : (bgr & 0xFFFFFFu);
  eachCell(row1, col1, row2, col2, [&](int r, int c) { model_->at(r, c).fore = v; });
}

uint32_t Grid::CellForeColor(int row, int col) const {
  checkCell(row, col);
  const uint32_t f = model_->lookAt(row, col).fore;
  return (f & kNoColour) ? vbWindowText : f;
}

void Grid::setCellFontStrikethru(int row1, int col1, int row2, int col2, bool on) {
  eachCell(row1, col1, row2, col2, [&](int r, int c) { model_->at(r, c).strike = on; });
}

bool Grid::CellFontStrikethru(int row, int col) const {
  checkCell(row, col);
  return model_->lookAt(row, col).strike;
}

// ----- columns

bool Grid::ColHidden(int col) const {
  checkCol(col);
  return model_->column(col).hidden;
}

void Grid::setColHidden(int col, bool hidden) {
  checkCol(col);
  model_->column(col).hidden = hidden;
  applyColumns();
}

double Grid::ColWidth(int col) const {
  checkCol(col);
  const auto& info = model_->column(col);
  int px = info.widthPx;
  if (px < 0) {
    if (col < model_->fc) {
      const QHeaderView* v = view_->verticalHeader();
      px = std::clamp(v->sizeHint().width(), v->minimumWidth(), v->maximumWidth());
    } else {
      px = view_->horizontalHeader()->defaultSectionSize();
    }
  }
  if (info.widthTw >= 0 && twipsToPx(info.widthTw) == px) return info.widthTw;
  return pxToTwips(px);
}

void Grid::setColWidth(int col, double twips) {
  checkCol(col);
  auto& info = model_->column(col);
  info.widthPx = std::max(0, twipsToPx(twips));
  info.widthTw = twips;
  applyColumns();
}

double Grid::RowHeight(int row) const {
  checkRow(row);
  if (row < model_->fr) {
    const QHeaderView* h = view_->horizontalHeader();
    return pxToTwips(std::clamp(h->sizeHint().height(), h->minimumHeight(), h->maximumHeight()));
  }
  if (view_->isRowHidden(row - model_->fr)) return 0;
  return pxToTwips(view_->verticalHeader()->sectionSize(row - model_->fr));
}

bool Grid::RowHidden(int row) const {
  checkRow(row);
  return row >= model_->fr && view_->isRowHidden(row - model_->fr);
}

void Grid::setRowHidden(int row, bool hidden) {
  checkRow(row);
  if (row < model_->fr) return;
  view_->setRowHidden(row - model_->fr, hidden);
}

void Grid::AutoSize(int col1, int col2) {
  checkCol(col1);
  checkCol(col2);
  if (col1 > col2) std::swap(col1, col2);
  const QStyleOptionViewItem opt = view_->itemOption();
  QAbstractItemDelegate* delegate = view_->itemDelegate();
  const int grid = view_->showGrid() ? 1 : 0;
  for (int c = col1; c <= col2; ++c) {
    auto& info = model_->column(c);
    if (info.hidden) continue;
    if (model_->rows() == 0) continue;  // nothing to measure: the width stays
    int px = 0;
    if (c < model_->fc) {
      const QHeaderView* v = view_->verticalHeader();
      const QFontMetrics fm(v->font());
      const int margin = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v);
      for (int r = model_->fr; r < model_->rows(); ++r)
        px = std::max(px, fm.horizontalAdvance(model_->textAt(r, c)) + margin);
      if (model_->fr > 0) px = std::max(px, fm.horizontalAdvance(model_->at(0, c).text) + margin);
      px += grid;
    } else {
      const int vc = c - model_->fc;
      if (model_->fr > 0) px = view_->horizontalHeader()->sectionSizeHint(vc);
      auto measure = [&](int r) {
        const QModelIndex i = model_->index(r, vc);
        QStyleOptionViewItem o = opt;
        const QVariant f = i.data(Qt::FontRole);
        if (f.isValid()) o.font = f.value<QFont>().resolve(opt.font);
        px = std::max(px, delegate->sizeHint(o, i).width() + grid);
      };
      std::vector<int> widest;
      if (info.check) {
        for (int r = 0; r < model_->rowCount(); ++r) measure(r);
      } else if (model_->source && model_->source->widestRows(c, widest)) {
        // The source keeps the rows whose texts may be the widest: those are measured, and the
        // rows in view, which fit exactly whatever the font makes of their texts.
        for (int r : widest)
          if (r >= model_->fr && r - model_->fr < model_->rowCount()) measure(r - model_->fr);
        const int first = std::max(0, view_->rowAt(0));
        int last = view_->rowAt(view_->viewport()->height() - 1);
        if (last < 0) last = model_->rowCount() - 1;
        last = std::min({last, first + kMostRowsInView, model_->rowCount() - 1});
        for (int r = first; r <= last; ++r) measure(r);
      } else {
        // A text cell is as wide as its text plus fixed margins, and the struck-through font
        // measures as the plain one. The texts are first sized by the sum of their characters'
        // widths (kept per character); only those that come near the widest are measured in
        // full, which keeps a fit of thousands of rows quick.
        const QFontMetrics fm(opt.font);
        QHash<QChar, int> charWidth;
        std::vector<int> estimate(static_cast<size_t>(model_->rowCount()));
        int most = 0;
        if (model_->source) {
          // A source's texts are summed as they stand, in one pass over its column, without
          // being made into texts of the grid's own: a fit of a hundred thousand rows stays
          // quick.
          SourceTextWidth width(fm);
          std::vector<std::string_view> texts;
          texts.reserve(static_cast<size_t>(model_->source->count()));
          model_->source->columnTexts(model_->fr, c, texts);
          const size_t n = std::min(texts.size(), estimate.size());
          for (size_t r = 0; r < n; ++r) {
            const int w = width(texts[r]);
            estimate[r] = w;
            most = std::max(most, w);
          }
        } else {
          for (int r = 0; r < model_->rowCount(); ++r) {
            int w = 0;
            for (QChar ch : model_->at(r + model_->fr, c).text) {
              auto it = charWidth.find(ch);
              if (it == charWidth.end()) it = charWidth.insert(ch, fm.horizontalAdvance(ch));
              w += *it;
            }
            estimate[static_cast<size_t>(r)] = w;
            most = std::max(most, w);
          }
        }
        // Kerning and shaping move a text's width by far less than this margin; texts of one
        // summed width differ by a pixel at most, so a few of each stand for all of them.
        const int near = std::max(0, most - most / 8 - 4);
        std::vector<uint8_t> measured(static_cast<size_t>(most - near + 1), 0);
        for (int r = 0; r < model_->rowCount(); ++r) {
          const int e = estimate[static_cast<size_t>(r)];
          if (e < near) continue;
          uint8_t& n = measured[static_cast<size_t>(e - near)];
          if (n < 4) {
            ++n;
            measure(r);
          }
        }
      }
    }
    info.widthPx = px;
    info.widthTw = -1;
  }
  applyColumns();
}

bool Grid::ColCheckBox(int col) const {
  checkCol(col);
  return model_->column(col).check;
}

void Grid::setColCheckBox(int col, bool on) {
  checkCol(col);
  model_->column(col).check = on;
  if (on)
    for (int r = model_->fr; r < model_->ownRows(); ++r)
      model_->at(r, col).text = boolText(truthOf(model_->at(r, col).text));
  if (model_->rows() > model_->fr) model_->changed(model_->fr, col, model_->rows() - 1, col);
}

Grid::Align Grid::ColAlignment(int col) const {
  checkCol(col);
  const Qt::Alignment a = model_->column(col).align;
  if (a & Qt::AlignRight) return Align::RightCenter;
  if (a & Qt::AlignHCenter) return Align::CenterCenter;
  return Align::LeftCenter;
}

void Grid::setColAlignment(int col, Align align) {
  checkCol(col);
  const Qt::Alignment h = align == Align::RightCenter    ? Qt::AlignRight
                          : align == Align::CenterCenter ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
  model_->column(col).align = h | Qt::AlignVCenter;
  if (model_->rows() > 0) model_->changed(0, col, model_->rows() - 1, col);
}

bool Grid::Checked(int row, int col) const { return truthOf(TextMatrix(row, col)); }
void Grid::setChecked(int row, int col, bool on) { setTextMatrix(row, col, boolText(on)); }

QString Grid::ColComboList(int col) const {
  checkCol(col);
  return model_->column(col).comboText;
}

void Grid::setColComboList(int col, const QString& list) {
  checkCol(col);
  auto& info = model_->column(col);
  info.comboText = list;
  info.combo = list.isEmpty() ? QStringList() : list.split('|');
}

// ----- current cell and selection

int Grid::Row() const {
  const QModelIndex i = view_->selectionModel()->currentIndex();
  return i.isValid() ? i.row() + model_->fr : -1;
}

int Grid::Col() const {
  const QModelIndex i = view_->selectionModel()->currentIndex();
  return i.isValid() ? i.column() + model_->fc : -1;
}

void Grid::setRow(int row) {
  checkRow(row);
  if (row < model_->fr || model_->columnCount() == 0) throw badIndex();
  const int col = Col() >= 0 ? Col() : model_->fc;
  view_->selectionModel()->setCurrentIndex(model_->index(row - model_->fr, col - model_->fc),
                                           QItemSelectionModel::NoUpdate);
  reportCurrent();
}

void Grid::clearCurrent() {
  view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  reportCurrent();
}

void Grid::setCol(int col) {
  checkCol(col);
  if (col < model_->fc || model_->rowCount() == 0) throw badIndex();
  const int row = Row() >= 0 ? Row() : model_->fr;
  view_->selectionModel()->setCurrentIndex(model_->index(row - model_->fr, col - model_->fc),
                                           QItemSelectionModel::NoUpdate);
  reportCurrent();
}

bool Grid::IsSelected(int row) const {
  checkRow(row);
  if (row < model_->fr) return false;
  return view_->selectionModel()->isRowSelected(row - model_->fr, {});
}

void Grid::setIsSelected(int row, bool selected) {
  checkRow(row);
  if (row < model_->fr || model_->columnCount() == 0) return;
  view_->selectionModel()->select(
      model_->index(row - model_->fr, 0),
      (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
          QItemSelectionModel::Rows);
}

int Grid::SelectedRows() const {
  return static_cast<int>(view_->selectionModel()->selectedRows().size());
}

int Grid::SelectedRow(int index) const {
  QModelIndexList rows = view_->selectionModel()->selectedRows();
  if (index < 0 || index >= rows.size()) throw badIndex();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  return rows[index].row() + model_->fr;
}

// ----- sorting and scrolling

void Grid::Sort(int col, SortOrder order) {
  checkCol(col);
  if (model_->source) throw vb::invalidArgumentError();
  const int fr = model_->fr;
  std::vector<int> rows(static_cast<size_t>(std::max(0, Rows() - fr)));
  std::iota(rows.begin(), rows.end(), fr);
  struct Key {
    bool numeric;
    double value;
    QString text;
  };
  std::vector<Key> keys(static_cast<size_t>(Rows()));
  for (int r : rows) {
    const QString t = model_->at(r, col).text;
    const std::string s = t.toStdString();
    const bool num = vb::IsNumeric(s);
    keys[static_cast<size_t>(r)] = {num, num ? vb::CDbl(s) : 0.0, t};
  }
  auto less = [&](int a, int b) {
    const Key& x = keys[static_cast<size_t>(a)];
    const Key& y = keys[static_cast<size_t>(b)];
    if (x.numeric != y.numeric) return x.numeric;
    if (x.numeric) return x.value < y.value;
    return QString::compare(x.text, y.text, Qt::CaseInsensitive) < 0;
  };
  if (order == SortOrder::GenericAscending)
    std::stable_sort(rows.begin(), rows.end(), less);
  else
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(b, a); });
  model_->reorder(rows);
  reportCurrent();
}

void Grid::ShowCell(int row, int col) {
  checkCell(row, col);
  if (model_->rowCount() == 0 || model_->columnCount() == 0) return;
  const int r = std::max(row, model_->fr) - model_->fr;
  const int c = std::max(col, model_->fc) - model_->fc;
  view_->scrollTo(model_->index(r, c), QAbstractItemView::EnsureVisible);
}

void Grid::setTopRow(int row) {
  checkRow(row);
  if (row < model_->fr || model_->columnCount() == 0) {
    view_->scrollToTop();
    return;
  }
  // The view ignores a scroll to a hidden column: aim at the first one shown.
  int c = 0;
  while (c + 1 < model_->columnCount() && view_->isColumnHidden(c)) ++c;
  view_->scrollTo(model_->index(row - model_->fr, c), QAbstractItemView::PositionAtTop);
}

bool Grid::RowIsVisible(int row) const {
  checkRow(row);
  if (row < model_->fr) return true;
  const int r = row - model_->fr;
  const int top = view_->rowViewportPosition(r);
  return top >= 0 && top + view_->rowHeight(r) <= view_->viewport()->height();
}

long Grid::RowData(int row) const {
  checkRow(row);
  if (model_->fromSource(row))
    return row - model_->fr < model_->source->count() ? model_->source->data(row) : 0;
  return model_->rowData[static_cast<size_t>(row)];
}

void Grid::setRowData(int row, long value) {
  checkRow(row);
  checkOwnRows(row);
  model_->rowData[static_cast<size_t>(row)] = value;
}

// ----- rows from a source

void GridRows::columnTexts(int first, int col, std::vector<std::string_view>& out) const {
  for (int r = 0; r < count(); ++r) out.push_back(text(first + r, col));
}

void Grid::setRowSource(const GridRows* rows) {
  if (rows == model_->source) return;
  ++holdEvents_;
  if (Row() >= model_->fr) view_->selectionModel()->clearCurrentIndex();
  model_->dropSourceRows();
  model_->source = nullptr;
  model_->resizeRows(std::min(model_->ownRows(), model_->fr));
  model_->source = rows;
  model_->resetSourceRows();
  --holdEvents_;
  reportCurrent();
}

const GridRows* Grid::rowSource() const { return model_->source; }

void Grid::SourceReset() {
  if (!model_->source) return;
  ++holdEvents_;
  if (Row() >= model_->fr) view_->selectionModel()->clearCurrentIndex();
  model_->resetSourceRows();
  --holdEvents_;
  reportCurrent();
}

void Grid::SourceRowsChanged(int row1, int row2) {
  if (!model_->source) return;
  row1 = std::max(row1, model_->fr);
  row2 = std::min(row2, model_->rows() - 1);
  if (row1 > row2 || model_->cols() == 0) return;
  model_->changed(row1, 0, row2, model_->cols() - 1);
}

int Grid::TopRow() const {
  const int r = view_->rowAt(0);
  return r < 0 ? model_->fr : r + model_->fr;
}

QRect Grid::cellRect(int row, int col) const {
  checkCell(row, col);
  if (row < model_->fr || col < model_->fc) return {};
  return view_->visualRect(model_->index(row - model_->fr, col - model_->fc));
}

// ----- operator actions

bool Grid::askBeforeEdit(int row, int col) {
  bool cancel = false;
  if (BeforeEdit) BeforeEdit(row, col, cancel);
  return !cancel;
}

void Grid::operatorToggle(int row, int col) {
  if (!model_->editable || !askBeforeEdit(row, col)) return;
  setChecked(row, col, !Checked(row, col));
  if (AfterEdit) AfterEdit(row, col);
}

// ----- geometry

double Grid::Width() const { return geometryTw(this).width; }
double Grid::Height() const { return geometryTw(this).height; }
void Grid::setWidth(double twips) { setWidthTw(this, twips); }
void Grid::setHeight(double twips) { setHeightTw(this, twips); }

void Grid::layOutNow() const {
  // A grid not shown yet has not laid out its view (Qt defers that to the first show): do it
  // now, so that the sizes inside read true while a screen is still being set up.
  // The grid's own resize lays its view out; the view's lays out its viewport.
  auto* self = const_cast<Grid*>(this);
  for (QWidget* w : {static_cast<QWidget*>(self), static_cast<QWidget*>(view_)}) {
    if (w == view_ && layout()) layout()->activate();
    if (!w->testAttribute(Qt::WA_PendingResizeEvent)) continue;
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent e(w->size(), QSize());
    QCoreApplication::sendEvent(w, &e);
  }
  // The view brings its scroll bars in line with new column widths and rows only at its next
  // turn of the loop; a grid sized in the handler that filled it must count the bar its
  // columns need now, or the bar covers the last row.
  view_->layOutScrollBars();
}

double Grid::ClientWidth() const {
  layOutNow();
  const QMargins m = view_->margins();
  return pxToTwips(view_->viewport()->width() + m.left() + m.right());
}

double Grid::ClientHeight() const {
  layOutNow();
  const QMargins m = view_->margins();
  return pxToTwips(view_->viewport()->height() + m.top() + m.bottom());
}

Grid* addGrid(QWidget* parent, const QString& name, const TwRect& r) {
  auto* g = new Grid(parent);
  g->setObjectName(name);
  setGeometryTw(g, r);
  return g;
}

}  // namespace tsst::ui

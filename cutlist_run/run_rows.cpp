/*
 * Keeps the list's rows in three layers: plain strings for the two fixed rows, a shared read-only
 * TextColumn per column of part rows, and a map of the cells written since. View looks in the map
 * before the column, and PartTexts and WidestPartRows keep the same precedence, so a written cell
 * hides the text that was read. Callers' row numbers count the fixed rows, while a TextColumn
 * counts from the first part row, hence the shifts by kFixedRows. Methods that change the shape
 * resize the per-row and per-column vectors together, since the accessors check only Rows() and
 * Cols() before indexing.
 */
#include "cutlist_run/run_rows.h"

#include <algorithm>
#include <functional>

#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

namespace {
vb::Error badIndex() { return vb::Error(381, "Invalid property array index"); }
}  // namespace

// Commas are dropped wherever they stand, so "1,234.5" gives 1234.5 and "1,2" gives 12.
std::optional<double> ShownNumber(std::string_view cell) {
  std::string plain;
  plain.reserve(cell.size());
  for (char c : cell)
    if (c != ',') plain += c;
  if (!vb::IsNumeric(plain)) return std::nullopt;
  return vb::CDbl(plain);
}

void TextColumn::reserve(size_t rows, size_t chars) {
  ends_.reserve(rows);
  chars_.reserve(chars);
}

namespace {

// The advance widths of the printable ASCII characters (32 to 126) in thousandths of the font
// size, as the common sans-serif faces have them.
constexpr uint16_t kAsciiWidth[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' ' to '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                // digits
    278, 278, 584, 584, 584, 556, 1015,                                              // ':' to '@'
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,                 // 'A' to 'M'
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                 // 'N' to 'Z'
    278, 278, 278, 469, 556, 333,                                                    // '[' to '`'
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,                 // 'a' to 'm'
    556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                 // 'n' to 'z'
    334, 260, 334, 584};                                                             // '{' to '~'

}  // namespace

// Adds up widths byte by byte: "WWWW" weighs 4 x 944 = 3776 and "iiiiiiii" 8 x 222 = 1776, so the
// shorter text ranks as the wider.
uint32_t TextWeight(std::string_view text) {
  uint32_t w = 0;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    // The range keeps b - 32 within the table's 95 entries. UTF-8 continuation bytes (0x80 to
    // 0xBF) match neither branch and add nothing, so a two-byte character weighs 1100, not 2200.
    if (b >= 32 && b < 127)
      w += kAsciiWidth[b - 32];
    else if (b < 0x80 || b >= 0xC0)
      w += 1100;  // a control character (shown as a box), or a character of several bytes
                  // counted once, by its first byte
  }
  return w;
}

// ends_ holds where each text stops in chars_: "ab" then "cde" gives 2 and 5, and operator[] reads
// the second text between them. The offsets are 32 bits wide, which limits a column's texts to 4
// GiB together.
void TextColumn::push_back(std::string_view text) {
  chars_.append(text);
  ends_.push_back(static_cast<uint32_t>(chars_.size()));
  const uint32_t weight = TextWeight(text);
  const auto index = static_cast<uint32_t>(ends_.size() - 1);
  // std::greater turns the standard heap round, so the front is the least weight kept, the one a
  // wider text replaces.
  auto least = std::greater<std::pair<uint32_t, uint32_t>>();
  if (widest_.size() < kWidest) {
    widest_.emplace_back(weight, index);
    std::push_heap(widest_.begin(), widest_.end(), least);
  } else if (weight > widest_.front().first) {
    // pop_heap moves the least entry to the back, where it is overwritten, and push_heap restores
    // the heap order. A text only as wide as the least one kept is not taken.
    std::pop_heap(widest_.begin(), widest_.end(), least);
    widest_.back() = {weight, index};
    std::push_heap(widest_.begin(), widest_.end(), least);
  }
}

void TextColumn::widest(std::vector<uint32_t>& out) const {
  for (const auto& [weight, index] : widest_) out.push_back(index);
}

// The sizes match the starting cols_ of 2 and parts_ of 0, so the accessors work before setRows or
// setCols is called.
RunRows::RunRows()
    : fixed_(kFixedRows, std::vector<std::string>(2)), columns_(2), written_(2), data_(kFixedRows),
      struck_(kFixedRows), selected_(kFixedRows), hidden_(2, false) {}

void RunRows::checkRow(int row) const {
  if (row < 0 || row >= Rows()) throw badIndex();
}

void RunRows::checkCol(int col) const {
  if (col < 0 || col >= cols_) throw badIndex();
}

void RunRows::setRows(int n) {
  if (n < kFixedRows) throw vb::invalidArgumentError();
  if (currentRow_ >= n) clearCurrent();
  parts_ = n - kFixedRows;
  // Written cells past the new end must go, because PartTexts stores each one by its row number
  // with no bounds check of its own.
  for (auto& cells : written_)
    std::erase_if(cells, [n](const auto& cell) { return cell.first >= n; });
  data_.resize(at(n), 0);
  struck_.resize(at(n), false);
  selected_.resize(at(n), false);
}

// An added column starts with a null TextColumn, which reads as empty texts.
void RunRows::setCols(int n) {
  if (n < 0) throw vb::invalidArgumentError();
  if (currentCol_ >= n) clearCurrent();
  cols_ = n;
  for (auto& cells : fixed_) cells.resize(static_cast<size_t>(n));
  columns_.resize(static_cast<size_t>(n));
  written_.resize(static_cast<size_t>(n));
  hidden_.resize(static_cast<size_t>(n), false);
}

std::string_view RunRows::View(int row, int col) const {
  checkRow(row);
  checkCol(col);
  if (row < kFixedRows) return fixed_[at(row)][static_cast<size_t>(col)];
  const auto& written = written_[static_cast<size_t>(col)];
  if (!written.empty()) {
    auto found = written.find(row);
    if (found != written.end()) return found->second;
  }
  const auto& column = columns_[static_cast<size_t>(col)];
  const size_t i = at(row - kFixedRows);
  // A column shorter than the part rows gives an empty text for the rest, not an error.
  return column && i < column->size() ? (*column)[i] : std::string_view();
}

void RunRows::PartTexts(int col, std::vector<std::string_view>& out) const {
  checkCol(col);
  const size_t first = out.size();
  const auto& column = columns_[static_cast<size_t>(col)];
  const size_t held = column ? std::min(column->size(), static_cast<size_t>(parts_)) : 0;
  for (size_t i = 0; i < held; ++i) out.push_back((*column)[i]);
  // Rows the column has no text for become empty views: with 4 entries already in out, 5 part rows
  // and 3 texts held, out ends at 9. The written cells are laid over afterwards so that they win.
  out.resize(first + static_cast<size_t>(parts_));
  for (const auto& [row, text] : written_[static_cast<size_t>(col)])
    out[first + static_cast<size_t>(row - kFixedRows)] = text;
}

void RunRows::WidestPartRows(int col, std::vector<int>& out) const {
  checkCol(col);
  const auto& written = written_[static_cast<size_t>(col)];
  if (const auto& column = columns_[static_cast<size_t>(col)]) {
    std::vector<uint32_t> kept;
    column->widest(kept);
    for (uint32_t i : kept) {
      const int row = kFixedRows + static_cast<int>(i);
      // A kept index is passed over when the rows have shrunk below it or its cell has been
      // written since, because its text is no longer the one shown.
      if (static_cast<int>(i) < parts_ && !written.contains(row)) out.push_back(row);
    }
  }
  // The cells written since the column was read: the widest of them likewise.
  std::vector<std::pair<uint32_t, int>> cells;
  cells.reserve(written.size());
  for (const auto& [row, text] : written) cells.emplace_back(TextWeight(text), row);
  const size_t n = std::min(cells.size(), TextColumn::kWidest);
  // Pairs compare by weight first, so the n widest written cells come to the front and the others
  // stay unsorted. With the column's own kept rows, a call appends at most 64 rows.
  std::partial_sort(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(n), cells.end(),
                    std::greater<>());
  for (size_t i = 0; i < n; ++i) out.push_back(cells[i].second);
}

// A part row's text goes into the map and not into the column, which is const and may be shared
// with copies of these rows.
void RunRows::setText(int row, int col, std::string text) {
  checkRow(row);
  checkCol(col);
  if (row < kFixedRows)
    fixed_[at(row)][static_cast<size_t>(col)] = std::move(text);
  else
    written_[static_cast<size_t>(col)][row] = std::move(text);
}

long RunRows::Data(int row) const {
  checkRow(row);
  return data_[at(row)];
}

void RunRows::setData(int row, long value) {
  checkRow(row);
  data_[at(row)] = value;
}

bool RunRows::Struck(int row) const {
  checkRow(row);
  return struck_[at(row)];
}

void RunRows::setStruck(int row, bool on) {
  checkRow(row);
  struck_[at(row)] = on;
}

bool RunRows::Selected(int row) const {
  checkRow(row);
  return row >= kFixedRows && selected_[at(row)];
}

void RunRows::setSelected(int row, bool on) {
  checkRow(row);
  // The request is dropped without an error here, unlike in setCurrentCell, which raises 381 for a
  // fixed row.
  if (row < kFixedRows) return;
  selected_[at(row)] = on;
}

bool RunRows::ColHidden(int col) const {
  checkCol(col);
  return hidden_[static_cast<size_t>(col)];
}

void RunRows::setColHidden(int col, bool hidden) {
  checkCol(col);
  hidden_[static_cast<size_t>(col)] = hidden;
}

void RunRows::setPartRows(PartRows rows, long data) {
  const int n = kFixedRows + rows.count;
  if (currentRow_ >= n) clearCurrent();
  parts_ = rows.count;
  // Columns missing from what was read become null and surplus ones are dropped, so columns_ still
  // matches cols_.
  rows.columns.resize(static_cast<size_t>(cols_));
  columns_ = std::move(rows.columns);
  for (auto& cells : written_) cells.clear();
  // assign overwrites every entry, so the fixed rows' numbers are saved first and put back. With 3
  // part rows and data 7, the part rows' entries become 7, 7, 7.
  const long summary = data_[0], titles = data_[1];
  data_.assign(at(n), data);
  data_[0] = summary;
  data_[1] = titles;
  rows.struck.resize(at(rows.count), false);
  // Cutting back to the fixed rows keeps their own marks before the new part rows' marks are
  // appended.
  struck_.resize(kFixedRows);
  struck_.insert(struck_.end(), rows.struck.begin(), rows.struck.end());
  selected_.assign(at(n), false);
}

void RunRows::setPartColumn(int col, std::shared_ptr<const TextColumn> texts) {
  checkCol(col);
  columns_[static_cast<size_t>(col)] = std::move(texts);
  // Cells written earlier would otherwise hide the new texts.
  written_[static_cast<size_t>(col)].clear();
}

void RunRows::setCurrent(int row) { setCurrentCell(row, currentCol_ >= 0 ? currentCol_ : 1); }

// Nothing is assigned until the checks pass, so a refused move leaves the current cell as it was.
void RunRows::setCurrentCell(int row, int col) {
  checkRow(row);
  checkCol(col);
  if (row < kFixedRows) throw badIndex();
  currentRow_ = row;
  currentCol_ = col;
}

void RunRows::clearCurrent() {
  currentRow_ = -1;
  currentCol_ = -1;
}

}  // namespace tsst::cutlist_run

/*
 * Lets the operator match the columns of an example parts file to named fields. Opening a file
 * parses it, puts its rows on one grid, lays the stored mapping over grid row 1 and lists the
 * display labels on a second grid; editing and saving stay disabled until the file has been
 * parsed. The mapping being edited lives in the grid cells as label text, while labels_ holds the
 * current labels, so a renamed label has to change in both. Display opens conn_ and Shutdown
 * releases it, and the work on the stored mapping belongs between the two.
 */
#include "parts_processor/mapping/frm_plp_parts_list_mapping.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "config/screen_names.h"
#include "parts_processor/core/frm_plp_error_log.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_settings.h"
#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {
constexpr uint32_t kYellow = 0xFFFF;
constexpr const char* kSource = screen::frmPLPPartsListMapping;
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
// Entries of a drop-down list joined by "|".
QString joined(const std::vector<std::string>& list) {
  QStringList l;
  for (const auto& e : list) l << q(e);
  return l.join('|');
}
}  // namespace

void ShowParsedFile(ui::Grid& g, const ParsedPartsFile& parsed) {
  // One pass with the view's updates held: a long list is shown in one paint.
  g.setUpdatesEnabled(false);
  // Dropping to no rows first clears the cells of the file shown before, its mapping row included.
  // The new layout is titles in row 0, the mapping in row 1 and data from row 2.
  g.setRows(0);
  g.setCols(parsed.width + 1);
  g.setRows(static_cast<int>(parsed.rows.size()) + 2);
  for (int c = 1; c <= parsed.width; ++c) g.setTextMatrix(0, c, "Col. " + QString::number(c));
  for (size_t i = 0; i < parsed.rows.size(); ++i) {
    const int r = static_cast<int>(i) + 2;
    // The number counts on from the skipped lines: with 1 line skipped, the first data row (i = 0)
    // is titled "Row 2". Blank lines dropped by the parser are not counted, so a title can be
    // lower than the line's place in the file.
    g.setTextMatrix(r, 0, "Row " + QString::number(parsed.skipped + 1 + static_cast<long>(i)));
    const auto& cells = parsed.rows[i];
    // Grid column 0 holds the row titles, so cell 0 of the file goes to column 1.
    for (size_t c = 0; c < cells.size(); ++c) g.setTextMatrix(r, static_cast<int>(c) + 1, q(cells[c]));
  }
  g.setCellBackColor(1, 0, 1, parsed.width, kYellow);
  g.setTextMatrix(1, 0, "MAPPING ROW >:");
  g.AutoSize(0, parsed.width);
  g.setUpdatesEnabled(true);
}

frmPLPPartsListMapping::frmPLPPartsListMapping(ui::MdiFrame& frame, Calls calls,
                                               OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPPartsListMapping, {0, 0, 17000, 10800}, Kind::TopLevel),
      calls_(std::move(calls)),
      notices_(notices) {
  setCaptionText("Define Your Comma Delimited Parts File");
  ui::setFont(this, kProcessorFont, 12);
  auto label = [&](const char* name, const char* text, ui::TwRect r) {
    QLabel* l = ui::addLabel(this, name, text, r);
    l->setWordWrap(true);
    return l;
  };
  Label2 = label("Label2", "Enter the Extension for your Parts Files", {90, 75, 2535, 645});
  txtFileExtension = ui::addTextBox(this, "txtFileExtension", "", {2685, 195, 972, 420});
  Label3 = label("Label3",
                 "The letters after the period (not including the period), for example, CUT, TLQ, B, "
                 "CSV, TXT, ITM",
                 {3825, 150, 4455, 780});
  ui::setFontSize(Label3, 9.75);
  Label4 = label("Label4", "FIELD DELIMITER", {8445, 165, 1320, 585});
  cmboDelimiter = ui::addListCombo(this, "cmboDelimiter", {9975, 285, 1905, 420});
  Label1 = label("Label1", "Open an Example of your delimited parts file", {120, 960, 2415, 840});
  ui::setFontSize(Label1, 9.75);
  Label5 = label("Label5", "Skip first", {2880, 1140, 1000, 300});
  cmboSkipXLines = ui::addEditCombo(this, "cmboSkipXLines", {3960, 1080, 855, 420});
  Label6 = label("Label6", "lines", {4920, 1140, 600, 300});
  for (QLabel* l : {Label5, Label6}) {
    l->setWordWrap(false);
    l->adjustSize();  // sized to its text
  }
  auto button = [&](const char* name, const char* caption, ui::TwRect r, double pt = 0) {
    QPushButton* b = ui::addButton(this, name, caption, r);
    ui::setBackColor(b, kButtonColour);
    if (pt > 0) ui::setFontSize(b, pt);
    WrapCaption(b);
    return b;
  };
  // The two steps side by side, clear of Save and Cancel on a window as narrow as 800 pixels,
  // each on two lines of the hint's type.
  cmdOpenFile = button("cmdOpenFile", "1st,Open Example Parts File", {5640, 960, 1980, 795}, 9.75);
  cmdLoadDefaultMapping =
      button("cmdLoadDefaultMapping", "2nd, Load A Default Mapping", {7680, 960, 1980, 795}, 9.75);
  cmdSaveMapping = button("cmdSaveMapping", "Save ", {14820, 180, 1815, 795});
  cmdDone = button("cmdDone", "Cancel", {14820, 1020, 1815, 795});
  // Its caption takes three lines.
  cmdCheckMapping = button("cmdCheckMapping", "Check For Valid Mapping", {120, 1860, 1815, 990});
  cmdReset = button("cmdReset", "Clear All Selections", {120, 2940, 1815, 795});
  // Kept hidden: nothing shows them.
  cmdClearMapping = button("cmdClearMapping", "Clear Mapping", {120, 3780, 1815, 795});
  cmdLoadMapping = button("cmdLoadMapping", "Load Mapping", {120, 4620, 1815, 795});
  cmdClearMapping->hide();
  cmdLoadMapping->hide();
  fgMapping = ui::addGrid(this, "fgMapping", {2040, 1800, 9255, 3255});
  fraUserLabels = ui::addFrame(this, "fraUserLabels", "Edit Display Labels", {2160, 5280, 7095, 4815});
  fgUserLabels = ui::addGrid(fraUserLabels, "fgUserLabels", {240, 360, 6375, 4215});
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  ui::setGeometryTw(Text1, {9480, 5520, 5415, 3855});
  Text1->setPlainText(
      "Click on a column in the \"MAPPING ROW >:\" above to activate a drop down list for mapping the "
      "column.\r\n\r\nIf you want, you can edit the \"Display Label\" to the left to specify the labels "
      "you want displayed for columns. For example, you could enter SPECIES as the display label for "
      "MATERIAL and SPECIES would be shown as the label for the column.");
  Text1->hide();
  fgMapping->setRows(0);
  fgMapping->setCols(0);
  fgUserLabels->setRows(0);
  fgUserLabels->setCols(0);

  connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
  connect(cmdLoadDefaultMapping, &QPushButton::clicked, this, [this] { cmdLoadDefaultMapping_Click(); });
  connect(cmdSaveMapping, &QPushButton::clicked, this, [this] { cmdSaveMapping_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  connect(cmdCheckMapping, &QPushButton::clicked, this, [this] { cmdCheckMapping_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  connect(cmdLoadMapping, &QPushButton::clicked, this, [this] { LoadSavedMapping(); });
  connect(cmdClearMapping, &QPushButton::clicked, this, [this] {
    try {
      ClearMapping(*conn_);
      for (int c = 1; c < fgMapping->Cols(); ++c) fgMapping->setTextMatrix(1, c, "");
    } catch (const std::exception& e) {
      showError(e);
    }
  });

  // Only the mapping row's file columns are edited, each by choosing from the labels as they
  // stand now.
  fgMapping->BeforeEdit = [this](int row, int col, bool& cancel) {
    // The list is taken off before the cell is judged, so a refused cell is left without a
    // drop-down.
    fgMapping->setColComboList(col, "");
    if (row != 1 || col < 1) {
      cancel = true;
      return;
    }
    fgMapping->setColComboList(col, joined(CreateComboList(labels_)));
  };
  // Closing the drop-down ends the edit at once, so AfterEdit runs without the operator having to
  // leave the cell.
  fgMapping->ComboCloseUp = [](int, int, bool& finish) { finish = true; };
  fgMapping->AfterEdit = [this](int row, int col) {
    try {
      if (row == 1) {
        // Works on a copy of the row and then rewrites just the cells that differ. If PART NAME
        // stands in column 2 and is chosen in column 3, column 2 turns to NOT USED, which keeps a
        // field from being mapped twice.
        auto r = mappingRow();
        MoveChosenLabel(r, col);
        for (int c = 1; c < fgMapping->Cols(); ++c)
          if (fgMapping->TextMatrix(1, c) != q(r[static_cast<size_t>(c)]))
            fgMapping->setTextMatrix(1, c, q(r[static_cast<size_t>(c)]));
      }
      SizeGridColumns();
    } catch (const std::exception& e) {
      showError(e);
    }
  };
  fgUserLabels->BeforeEdit = [this](int row, int col, bool& cancel) {
    if (col != 3 || row < 1) {
      cancel = true;
      return;
    }
    // Kept for AfterEdit, which compares the new text with it and puts it back when the edit is
    // refused. By then the cell already holds what was typed.
    oldLabel_ = vb::UCase(vb::Trim(s(fgUserLabels->TextMatrix(row, col))));
    if (oldLabel_ == kScribesName) {
      cancel = true;
      fgUserLabels->setCol(2);
      MsgBox(kScribesLabelRefusal);
    }
  };
  fgUserLabels->AfterEdit = [this](int row, int col) {
    try {
      std::string newLabel;
      // Sorts the typed text into four outcomes. An unchanged, empty or duplicate label restores
      // the old one, and a changed label arrives in newLabel in its stored form: "o'brien's part"
      // becomes "O'BRIEN'S PART".
      switch (CheckLabelEdit(oldLabel_, s(fgUserLabels->TextMatrix(row, col)), labels_, newLabel)) {
        case LabelEdit::Unchanged:
          fgUserLabels->setTextMatrix(row, col, q(oldLabel_));
          break;
        case LabelEdit::Empty:
          fgUserLabels->setTextMatrix(row, col, q(oldLabel_));
          MsgBox(kEmptyLabelRefusal);
          break;
        case LabelEdit::NotUnique:
          MsgBox(kNotUniqueLabelRefusal);
          fgUserLabels->setTextMatrix(row, col, q(oldLabel_));
          break;
        case LabelEdit::Changed: {
          fgUserLabels->setTextMatrix(row, col, q(newLabel));
          auto r = mappingRow();
          // Hidden column 1 gives the id of the field whose label changes. The mapping row is
          // passed along because its cells name fields by label: a column mapped under the old
          // label has to show the new one, or it would name a label that no longer exists.
          ApplyLabelEdit(labels_, r, fgUserLabels->TextMatrix(row, 1).toLong(), oldLabel_, newLabel);
          setMappingRow(r);
          break;
        }
      }
    } catch (const std::exception& e) {
      showError(e);
    }
  };
}

frmPLPPartsListMapping::~frmPLPPartsListMapping() = default;

void frmPLPPartsListMapping::showError(const std::exception& e) const {
  // A vb::Error keeps its own number and source. Other exceptions are shown as error 5 with their
  // own text, so the operator sees one form of message.
  if (auto* vbe = dynamic_cast<const vb::Error*>(&e)) MsgBox(vbe->report("Error: "));
  else MsgBox(vb::Error(5, e.what(), kSource).report("Error: "));
}

void frmPLPPartsListMapping::Display() {
  Load();
  SizeForm();
  cmboSkipXLines->clear();
  for (int i = 0; i <= 100; ++i) cmboSkipXLines->addItem(QString::number(i));
  cmboSkipXLines->setCurrentIndex(0);
  ProcessorSettings& settings = calls_.settings();
  txtFileExtension->setText(q(vb::Trim(settings.FileExtensionSetting())));
  // Empties both grids, since the screen object outlives a closing and would otherwise show the
  // last example again.
  fgMapping->setRows(0);
  fgMapping->setCols(0);
  fgUserLabels->setRows(0);
  fgUserLabels->setCols(0);
  ConnectAndRead();
  // Set as text because the stored count may lie outside the 0 to 100 offered in the list.
  ui::setComboText(cmboSkipXLines, QString::number(settings.MappingSkipLinesSetting()));
  // Holds saving and editing back until cmdOpenFile_Click has parsed a file.
  EnabledButtons(false);
  Show();
  ZOrder();
}

void frmPLPPartsListMapping::ConnectAndRead() {
  // Everything is emptied before the read, so after a failure no old rows, labels or delimiters
  // remain. Shutdown relies on this: with no delimiters it leaves the stored choice alone.
  conn_.reset();
  rows_.clear();
  labels_.clear();
  delimiters_.clear();
  cmboDelimiter->clear();
  try {
    conn_ = db::Connection::open(calls_.plpDefPath(), db::Origin::Own);
    rows_ = ReadMappingRows(*conn_);
    labels_ = LabelsOf(rows_);
    // Falls back to id 1 when no delimiter is marked. If several are marked, the one with the
    // highest id wins, as the rows come in id order.
    long selected = 1;
    auto rs = db::Recordset::query(conn_, "SELECT ID, Delimiter_Name, Delimiter, Selected FROM "
                                          "tblDelimiters ORDER BY ID ASC");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      const long id = static_cast<long>(rs.stored("ID").toLong());
      if (!rs.stored("Selected").isNull() && rs.stored("Selected").toLong() != 0) selected = id;
      delimiters_.push_back({id, rs.text("Delimiter")});
      // The id travels with the entry, so CurrentDelimiterSelected and Shutdown can find the
      // delimiter without using its position.
      cmboDelimiter->addItem(q(rs.text("Delimiter_Name")), QVariant::fromValue<qlonglong>(id));
    }
    // Turns an id into a list position, id 3 into index 2, which holds while the ids run 1, 2, 3
    // without gaps. An id past the end leaves the current entry as it is.
    if (selected - 1 < cmboDelimiter->count()) cmboDelimiter->setCurrentIndex(static_cast<int>(selected - 1));
  } catch (const std::exception& e) {
    showError(e);
  }
}

void frmPLPPartsListMapping::SizeForm() {
  const ui::TwRect work = frame().workAreaTw();
  // By its outer bounds: its title bar on the work area too.
  placeOuter({work.left + 100, work.top + 100, work.width - 200, work.height - 200});
  const double W = Width(), H = Height();
  // Places the lower part 200 above the bottom edge and gives the mapping grid the height left
  // over. With H = 12000 and the frame 4815 high, frameTop is 6985; the grid starts at 1800 and
  // gets 6985 - 1800 - 200 = 4985, so it ends 200 above the frame.
  const double frameTop = H - ui::geometryTw(fraUserLabels).height - 200;
  ui::setTopTw(fraUserLabels, frameTop);
  ui::setTopTw(Text1, frameTop);
  ui::setWidthTw(fgMapping, W - ui::geometryTw(fgMapping).left - 200);
  ui::setHeightTw(fgMapping, frameTop - ui::geometryTw(fgMapping).top - 200);
  for (QPushButton* b : {cmdSaveMapping, cmdDone})
    ui::setLeftTw(b, W - ui::geometryTw(b).width - 200);
}

void frmPLPPartsListMapping::EnabledButtons(bool enable) {
  // Open and Cancel are not in this list: the operator can still choose another file or leave
  // after a refused one.
  for (QPushButton* b : {cmdLoadDefaultMapping, cmdCheckMapping, cmdSaveMapping, cmdReset}) b->setEnabled(enable);
  Text1->setVisible(enable);
  fgMapping->setEditable(enable);
  fgUserLabels->setEditable(enable);
}

void frmPLPPartsListMapping::SizeGridColumns() {
  // Column 0 with the row titles is left out, and a grid without file columns is skipped because
  // the range from 1 would be empty.
  if (fgMapping->Cols() > 1) fgMapping->AutoSize(1, fgMapping->Cols() - 1);
}

std::string frmPLPPartsListMapping::CurrentDelimiterSelected() const {
  const long id = cmboDelimiter->currentData().toLongLong();
  for (const auto& d : delimiters_)
    if (d.id == id) return d.text;
  // Reached when no entry matches the current id, for example with an empty list after a failed
  // read. Both callers run inside a try block and show it as a message.
  throw vb::Error(db::kErrNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted.",
                  kSource);
}

void frmPLPPartsListMapping::cmdOpenFile_Click() {
  try {
    long skip = 0;
    std::string message;
    if (NotValidSkipLinesValue(s(cmboSkipXLines->currentText()), skip, message)) {
      MsgBox(message);
      return;
    }
    // Writes the accepted number back into the box, because ParseTheCommaDelimitedPartsFile reads
    // the count from there as a whole number. An entry of "0.5" is accepted as 0 and would not
    // convert as typed.
    ui::setComboText(cmboSkipXLines, QString::number(skip));
    const auto chosen = OpenFileDialog(
        {PartsFileDialogFilter(vb::Trim(s(txtFileExtension->text()))), "Open Delimited Parts File", "C:\\Cutlists"});
    if (!chosen) return;
    // Checked before the screen changes, so a refused database file leaves the current example and
    // its mapping usable.
    if (IsProcessorDatabase(calls_.dataFolder(), calls_.prefix(), *chosen, notices_)) {
      MsgBox(kProcessorDatabaseRefusal);
      return;
    }
    // Disabled again before parsing: if the new file is refused, the earlier example still on the
    // grid cannot be saved under the new extension.
    EnabledButtons(false);
    const std::string title = *chosen;
    // Looks for both kinds of slash, as the path may come in either form. "C:\Cutlists\Order.Csv"
    // gives "Order.Csv", from which the extension "Csv" is taken.
    const size_t slash = title.find_last_of("/\\");
    txtFileExtension->setText(q(GetPartsFileExtension(slash == std::string::npos ? title : title.substr(slash + 1))));
    if (ParseTheCommaDelimitedPartsFile(*chosen)) {
      // The order matters: the stored mapping is fitted to the column count that parsing has just
      // given the grid, and the buttons come on last.
      LoadSavedMapping();
      LoadUserLabelGrid();
      EnabledButtons(true);
    }
  } catch (const std::exception& e) {
    showError(e);
  }
}

bool frmPLPPartsListMapping::ParseTheCommaDelimitedPartsFile(const std::string& fileName) {
  try {
    const long skip = static_cast<long>(cmboSkipXLines->currentText().trimmed().toLong());
    const std::string d = CurrentDelimiterSelected();
    // Opened as binary so that the line ends reach the parser exactly as they stand in the file.
    std::ifstream in(fs::mapPathOrInvalid(fileName), std::ios::binary);
    if (!in) throw vb::Error(53, "File not found", kSource);
    std::ostringstream text;
    text << in.rdbuf();
    const ParsedPartsFile parsed = ParsePartsText(text.str(), d, skip);
    // Both refusals return before ShowParsedFile, so the grid is redrawn just for a file whose
    // rows agree in their number of columns.
    if (parsed.outcome == ParsedPartsFile::Outcome::NoData) {
      MsgBox(NoDataMessage(fileName));
      return false;
    }
    if (parsed.outcome == ParsedPartsFile::Outcome::ColumnsDisagree) {
      frmPLPErrorLog& log = calls_.errorLog();
      log.ClearLog();
      log.AddInfo(q(parsed.report), true);
      log.Display();
      return false;
    }
    ShowParsedFile(*fgMapping, parsed);
    return true;
  } catch (const std::exception& e) {
    showError(e);
    return false;
  }
}

std::vector<std::string> frmPLPPartsListMapping::mappingRow() const {
  // Sized so that the index equals the grid column. The minimum of 1 keeps index 0 present on an
  // empty grid, and without a mapping row the cells come back as empty strings.
  std::vector<std::string> row(static_cast<size_t>(std::max(fgMapping->Cols(), 1)));
  if (fgMapping->Rows() < 2) return row;
  for (int c = 1; c < fgMapping->Cols(); ++c) row[static_cast<size_t>(c)] = s(fgMapping->TextMatrix(1, c));
  return row;
}

void frmPLPPartsListMapping::setMappingRow(const std::vector<std::string>& row) {
  // Stops at the shorter of grid and row, so a short row leaves the remaining cells unchanged.
  for (int c = 1; c < fgMapping->Cols() && c < static_cast<int>(row.size()); ++c)
    fgMapping->setTextMatrix(1, c, q(row[static_cast<size_t>(c)]));
}

void frmPLPPartsListMapping::LoadSavedMapping() {
  try {
    bool reset = false;
    // The namespace is spelled out because this method has the same name and would hide the free
    // function. A stored column beyond the file's width is reset in the database at once: with 3
    // columns in the file, a field stored at column 8 goes to 0. Cancel does not undo that, which
    // is why the operator is told.
    setMappingRow(parts_processor::LoadSavedMapping(*conn_, labels_, fgMapping->Cols() - 1, reset));
    SizeGridColumns();
    if (reset) {
      frmPLPErrorLog& log = calls_.errorLog();
      log.ClearLog();
      log.AddInfo(kSavedMappingResetInfo, true);
      log.Display();
    }
  } catch (const std::exception& e) {
    showError(e);
  }
}

void frmPLPPartsListMapping::LoadUserLabelGrid() {
  try {
    ui::Grid& g = *fgUserLabels;
    g.setRows(0);
    g.setCols(4);
    g.setRows(static_cast<int>(rows_.size()) + 1);
    g.setColHidden(1, true);
    g.setTextMatrix(0, 2, "DB Name");
    g.setTextMatrix(0, 3, "Display Label");
    for (size_t i = 0; i < rows_.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      g.setTextMatrix(r, 1, QString::number(rows_[i].idNum));
      g.setTextMatrix(r, 2, q(rows_[i].mainName));
      // Ids start at 1 and labels_ at 0, so id 4 takes labels_[3]. An id outside the list makes
      // at() throw, and the handler below shows the error.
      g.setTextMatrix(r, 3, q(labels_.at(static_cast<size_t>(rows_[i].idNum - 1))));
      // The row is hidden rather than left out, so grid row r still stands for rows_[r - 1].
      g.setRowHidden(r, vb::UCase(rows_[i].mainName) == kScribesName);
    }
    g.AutoSize(0, 3);
    g.setColWidth(3, 4000);
  } catch (const std::exception& e) {
    showError(e);
  }
}

void frmPLPPartsListMapping::cmdCheckMapping_Click() {
  try {
    frmPLPErrorLog& log = calls_.errorLog();
    log.ClearLog();
    // Judges what the two grids hold now, not what is stored, so a mapping can be checked before
    // it is saved. An empty report means that no error was found.
    const std::string report = CheckGridMapping(rows_, labels_, GetUserMappingFromGrid(mappingRow(), labels_));
    if (report.empty()) {
      MsgBox(kMappingValid);
      return;
    }
    log.AddInfo(q(report), true);
    log.Display();
  } catch (const std::exception& e) {
    showError(e);
  }
}

void frmPLPPartsListMapping::cmdReset_Click() {
  if (MsgBox("This will clear all column selections in the grid. It does not clear a saved mapping. To "
             "clear the Saved Mapping, you will need to do a Save Mapping after making the selections you "
             "want.\r\n\r\nAre you sure you want to Clear All Selections?",
             MsgButtons::YesNo, std::string("Confirm Mapping")) != MsgResult::Yes)
    return;
  // Fills the cells with the "not used" label, not with blanks, and leaves the database alone.
  for (int c = 1; c < fgMapping->Cols(); ++c) fgMapping->setTextMatrix(1, c, kNotUsed);
  SizeGridColumns();
}

void frmPLPPartsListMapping::cmdSaveMapping_Click() {
  try {
    SaveMapping(*conn_, labels_, mappingRow());
  } catch (const std::exception& e) {
    // Nothing was stored; the operator keeps the screen and the mapping on it.
    showError(e);
    return;
  }
  // Reached just after a successful save. Shutdown then stores the delimiter, skip count and
  // extension, as it does on Cancel.
  Shutdown();
}

void frmPLPPartsListMapping::cmdDone_Click() { Shutdown(); }

void frmPLPPartsListMapping::cmdLoadDefaultMapping_Click() {
  if (calls_.openDefaultMappings) calls_.openDefaultMappings();
}

void frmPLPPartsListMapping::setFileExtension(const std::string& extension) {
  txtFileExtension->setText(q(vb::Trim(extension)));
}

void frmPLPPartsListMapping::LoadADefaultMapping(const std::string& defaultTableName) {
  try {
    auto conn = db::Connection::open(calls_.plpDefPath(), db::Origin::Own);
    // Read before the grid is touched, so a table name that the database does not hold ends in an
    // error message with the mapping row unchanged.
    const auto rows = ReadDefaultMapping(*conn, defaultTableName);
    std::vector<std::string> row;
    bool outOfRange = false;
    try {
      ApplyDefaultMapping(rows, labels_, row, fgMapping->Cols() - 1, outOfRange);
    } catch (...) {
      // The row may be partly filled when the call fails. What was placed is still shown, and the
      // outer handler then reports the error.
      setMappingRow(row);
      throw;
    }
    setMappingRow(row);
    // Loading a default mapping can bring its own display labels, so the label grid is filled
    // again from labels_.
    LoadUserLabelGrid();
    SizeGridColumns();
    // Set when the default mapping names columns beyond the example's width. The columns that fit
    // are kept on the grid, and the operator is told about the rest.
    if (outOfRange) {
      frmPLPErrorLog& log = calls_.errorLog();
      log.ClearLog();
      log.AddInfo(kDefaultOutOfRangeInfo, true);
      log.Display();
    }
  } catch (const std::exception& e) {
    showError(e);
  }
}

void frmPLPPartsListMapping::Shutdown() {
  try {
    ProcessorSettings& settings = calls_.settings();
    // Zero goes in first, so an empty or invalid entry is stored as 0 and not as the count from
    // the time before.
    settings.setMappingSkipLinesSetting(0);
    const std::string skipText = vb::Trim(s(cmboSkipXLines->currentText()));
    if (EntryNumber(skipText)) {
      long v = 0;
      std::string m;
      if (ValidateLongEntry("", skipText, v, 0, true, m)) settings.setMappingSkipLinesSetting(v);
    }
    if (conn_ && !delimiters_.empty()) {
      const long id = cmboDelimiter->currentData().toLongLong();
      // Clearing the old mark and setting the new one belong together: stored singly, a failure
      // between them would leave no delimiter marked. -1 is the database's value for true, and
      // ConnectAndRead accepts any value other than 0.
      db::Transaction t(*conn_);
      conn_->execute("UPDATE tblDelimiters SET Selected = 0");
      conn_->execute("UPDATE tblDelimiters SET Selected = -1 WHERE ID = ?", {id});
      t.commit();
      settings.setDelimiterSetting(CurrentDelimiterSelected());
    }
    conn_.reset();
    settings.setFileExtensionSetting(vb::UCase(vb::Trim(s(txtFileExtension->text()))));
    settings.SaveFileExtension();
  } catch (const std::exception& e) {
    showError(e);
  }
  // Repeated for the case where an error skipped the release above. Whatever failed, the
  // connection is dropped, the screen hides and the menu comes back, so the operator is not left
  // stuck here.
  conn_.reset();
  Hide();
  if (calls_.showMenu) calls_.showMenu();
}

void frmPLPPartsListMapping::closeEvent(QCloseEvent* e) {
  // Refuses Qt's own closing and goes through Shutdown instead, so the close box stores the
  // settings and brings back the menu just as Cancel does.
  e->ignore();
  Shutdown();
}

}  // namespace tsst::parts_processor

#include "parts_processor/extras/mapping_printout.h"

#include "parts_processor/core/processor_screens.h"
#include "platform/db/database.h"
#include "platform/printing/printer.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

// The page as the printout fills it (twips): a margin on the left and at the top, and the rows
// a page takes below its head row.
constexpr double kLeft = 720;
constexpr double kTop = 720;
constexpr double kPageBody = 13680;
constexpr double kFontPoints = 10;
constexpr double kRowHeight = kFontPoints * 30;  // one and a half lines
constexpr double kColumnGap = 180;                // paper's font runs wider than the screen's

}  // namespace

const MappingLine& MappingHeaders() {
  static const MappingLine headers{"DB Name", "Display Label", "Mapped Column",
                                   "Manual Parts Field"};
  return headers;
}

std::vector<MappingLine> ReadMappingLines(const std::shared_ptr<db::Connection>& plpDef) {
  auto rs = db::Recordset::query(
      plpDef, "SELECT MainName, UserLabel, PF_Col, ManualField FROM tblPartsFileMapping "
              "ORDER BY IDNum ASC");
  if (rs.eof())
    throw vb::Error(db::kErrNoCurrentRecord,
                    "Either BOF or EOF is True, or the current record has been deleted.",
                    db::kErrSource);
  std::vector<MappingLine> lines;
  for (; !rs.eof(); rs.moveNext()) {
    // Null reads as the empty text (toText), so a row without a label still prints.
    const std::string name = rs.value(0).toText();
    const db::Value& column = rs.stored(2);
    const db::Value& manual = rs.value(3);
    lines.push_back(MappingLine{
        name, rs.value(1).toText(), !column.isNull() && column.toDouble() > 0 ? "YES" : "NO",
        name == "SCRIBES" ? "Config. Settings" : (!manual.isNull() && manual.toBool() ? "YES" : "NO")});
  }
  return lines;
}

void PrintTable(printing::Printer& printer, const std::vector<std::vector<std::string>>& cells,
                const std::vector<double>& columnWidths) {
  if (cells.empty()) return;
  const auto rowsPerPage = static_cast<size_t>(kPageBody / kRowHeight) - 1;
  auto printRow = [&](const std::vector<std::string>& row, double y) {
    double x = kLeft;
    for (size_t c = 0; c < row.size() && c < columnWidths.size(); ++c) {
      if (columnWidths[c] <= 0) continue;
      if (!row[c].empty()) {
        printer.SetCurrentX(x);
        printer.SetCurrentY(y);
        printer.Print(row[c]);
      }
      x += columnWidths[c] + kColumnGap;
    }
  };
  printer.SetFontName(kProcessorFont);
  printer.SetFontSize(kFontPoints);
  size_t next = 1;
  do {
    printRow(cells[0], kTop);
    double y = kTop + kRowHeight;
    for (size_t n = 0; n < rowsPerPage && next < cells.size(); ++n, ++next, y += kRowHeight)
      printRow(cells[next], y);
    printer.EndDoc();
  } while (next < cells.size());
}

}  // namespace tsst::parts_processor

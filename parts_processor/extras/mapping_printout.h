#pragma once
// The printout of the processor's column mapping: one line per mapping row (tblPartsFileMapping
// of PLPDef.mdb in IDNum order) with the parts-list column, its display label, whether it is
// mapped to a column of the outside list and whether it is offered for manual entry; and the
// printing of a table of texts as a grid shows it.
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tsst::db {
class Connection;
}
namespace tsst::printing {
class Printer;
}

namespace tsst::parts_processor {

// The four texts of a mapping row: MainName, UserLabel, "YES"/"NO" by PF_Col > 0, and
// "YES"/"NO" by ManualField ("Config. Settings" for the SCRIBES row). A name or label that holds
// no value reads as the empty text.
using MappingLine = std::array<std::string, 4>;

// The headers of the four columns.
const MappingLine& MappingHeaders();

// Every mapping row in ascending IDNum order. An empty table raises Error 3021 (no current
// record), as moving to its first row does; a database failure raises its own error.
std::vector<MappingLine> ReadMappingLines(const std::shared_ptr<db::Connection>& plpDef);

// Prints a table: cells[row][column] at the columns' widths (twips; a width of 0 or less, a
// hidden column, takes no room), row 0 at the head of every page. One document per page, so a
// long table continues on further pages. A printer failure is raised (Error 482) with the
// document aborted.
void PrintTable(printing::Printer& printer, const std::vector<std::vector<std::string>>& cells,
                const std::vector<double>& columnWidths);

}  // namespace tsst::parts_processor

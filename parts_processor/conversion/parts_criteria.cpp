/*
 * Brings the imported lines of the working table into step with the criteria of their part names.
 * ApplyPartsCriteria reads the lines into memory, indexes them by upper-cased part name, then
 * walks the criteria rows and writes each matching line whole; lines that no row named get the
 * reset values at the end. The stored switched and reversed flags carry state from one run to the
 * next, so a run acts only on the difference between wanted and recorded state. The two small
 * functions at the end work on the process table alone.
 */
#include "parts_processor/conversion/parts_criteria.h"

#include <unordered_map>
#include <vector>

#include "config/api/operator_notices.h"
#include "parts_processor/conversion/parts_file_lines.h"
#include "parts_processor/conversion/scribe_lists.h"
#include "parts_processor/core/processor_settings.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/core/space_balls.h"
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

// Copies the settings' answers into plain flags, so ApplyPartsCriteria works from a snapshot and
// needs no ProcessorSettings itself.
CriteriaSwitches SwitchesOf(const ProcessorSettings& s) {
  CriteriaSwitches w;
  w.scribesEnabled = s.ScribesEnabled();
  w.spaceBallsEnabled = s.SpaceBallsEnabled();
  w.bGradeAllowed = s.BGradeAllowed();
  w.pocketHolesEnabled = s.PocketHolesEnabled();
  w.panelsAllowed = s.PanelsAllowed();
  return w;
}

namespace {

// Working copy of one table row. Width and length stay as the values read unless they are
// exchanged, and both flags describe the state the row is in now, not the state its criteria ask
// for.
struct Line {
  int64_t id;
  db::Value width, length;
  bool switched;
  std::string scribes;
  bool reversed;
};

}  // namespace

bool ApplyPartsCriteria(const std::shared_ptr<db::Connection>& db,
                        const CriteriaSwitches& switches,
                        std::array<std::string, 2>& thresholdTexts, OperatorNotices& notices) {
  try {
    const long rowCount = db->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate").toLong();
    if (rowCount < 1) {
      notices.Tell("There are no parts.");
      return false;
    }
    std::array<double, 2> thresholds{};
    if (switches.spaceBallsEnabled) {
      // Validation works on a copy, so the caller's texts change only when both thresholds pass.
      auto texts = thresholdTexts;
      std::string message;
      if (!ValidateExtraSpaceBalls(texts, thresholds, message, notices)) {
        if (!message.empty()) notices.Tell(message);
        return false;
      }
      thresholdTexts = texts;
    }

    // The lines, grouped by part name in any letter case, in table order.
    std::vector<Line> lines;
    lines.reserve(static_cast<size_t>(rowCount));
    std::unordered_map<std::string, std::vector<size_t>> byPart;
    {
      db::PreparedStatement read(
          db,
          "SELECT ProcessRowID, PART, WIDTH, LENGTH, Dimensions_Switched, SCRIBES, "
          "Scribes_Reversed FROM tblPartsFileProcessTemplate ORDER BY ProcessRowID");
      read.bind({});
      // Null counts as false and any nonzero number as true, so -1 and 1 are both accepted.
      auto flag = [&](int i) {
        const db::Value v = read.column(i);
        return !v.isNull() && v.toDouble() != 0;
      };
      while (read.next()) {
        // lines.size() is the index the line is about to get, so this must come before the
        // push_back.
        byPart[vb::UCase(read.column(1).toText())].push_back(lines.size());
        lines.push_back(Line{read.column(0).toLong(), read.column(2), read.column(3), flag(4),
                             read.column(5).toText(), flag(6)});
      }
    }

    // Prepared once and stepped for each match. The twelve marks are bound by position below, so
    // the column order here and the bind numbers must change together.
    db::PreparedStatement update(
        db,
        "UPDATE tblPartsFileProcessTemplate SET WIDTH = ?, LENGTH = ?, "
        "Dimensions_Switched = ?, SCRIBES = ?, Scribes_Reversed = ?, Process = ?, "
        "ValidPart = ?, B_Grade = ?, PocketHoles = ?, Panel = ?, SpaceBalls = ? "
        "WHERE ProcessRowID = ?");
    db->beginTransaction();
    try {
      // Every line starts from the reset state; a line that a criteria row names is written
      // whole below, so only the others need the reset written (one pass over the table).
      if (!switches.scribesEnabled)
        for (auto& l : lines) l.scribes.clear();
      std::vector<bool> named(lines.size(), false);

      for (auto rs = db::Recordset::query(db,
                                          "SELECT Part, Switch_Dims, Reverse_Scribes, Process, "
                                          "Valid_Part, B_Grade, Pocket_Holes, Panel, "
                                          "Min_Panel_Width, Space_Ball_Loc FROM tblPartsCriteria "
                                          "ORDER BY Part");
           !rs.eof(); rs.moveNext()) {
        // A criteria row whose part has no lines is skipped. Should two rows share an upper-cased
        // name, the later one starts from the Line the earlier one left and its values stand.
        const auto found = byPart.find(vb::UCase(rs.value(0).toText()));
        if (found == byPart.end()) continue;
        const bool switchDims = rs.value(1).toBool();
        const bool reverse = rs.value(2).toBool();
        const int64_t process = rs.value(3).toLong();
        const bool valid = rs.value(4).toBool();
        // A switch that is off forces false here whatever the row says.
        const bool bGrade = switches.bGradeAllowed && rs.value(5).toBool();
        const bool pocket = switches.pocketHolesEnabled && rs.value(6).toBool();
        const bool panel = switches.panelsAllowed && rs.value(7).toBool();
        const double minPanelWidth = rs.value(8).toDouble();
        const double firstBall = rs.value(9).toDouble();
        for (size_t index : found->second) {
          named[index] = true;
          Line& l = lines[index];
          // Exchanges only when wanted and recorded state differ: 10 x 100 becomes 100 x 10 when
          // the row first asks for it, stays so on the next run, and returns to 10 x 100 once the
          // row no longer asks.
          if (switchDims != l.switched) {
            const double w = l.width.toDouble();
            const double len = l.length.toDouble();
            l.width = len;
            l.length = w;
            l.switched = switchDims;
          }
          // Read after the exchange, because the scribes and space balls are worked out along the
          // new length.
          const double length = l.length.toDouble();
          std::string list = vb::Trim(l.scribes);
          if (!list.empty()) {
            list = CheckForRemoveEndScribe(RemoveZeros(list), length);
            // Cleaning can leave nothing to reverse, hence the second test for empty; the flag
            // changes only together with a real reversal.
            if (reverse != l.reversed) {
              list = vb::Trim(list);
              if (!list.empty()) {
                list = ReverseScribeList(list, length);
                l.reversed = reverse;
              }
            }
            // The cleaned list is kept even when no reversal was due.
            l.scribes = list;
          }
          const std::string spaceBalls =
              switches.spaceBallsEnabled
                  ? ComputeSpaceBallPositions(length, firstBall, thresholds, notices)
                                         : "";
          // Bound one by one: a list of values per line would copy each value once more.
          update.bindValue(1, l.width);
          update.bindValue(2, l.length);
          update.bindValue(3, db::Value(l.switched));
          update.bindValue(4, db::Value(l.scribes));
          update.bindValue(5, db::Value(l.reversed));
          update.bindValue(6, db::Value(static_cast<long long>(process)));
          update.bindValue(7, db::Value(valid));
          update.bindValue(8, db::Value(bGrade));
          update.bindValue(9, db::Value(pocket));
          // The width is compared after the exchange and the minimum itself passes: with a minimum
          // of 50, a 10 x 100 line qualifies only once switched.
          update.bindValue(10, db::Value(panel && l.width.toDouble() >= minPanelWidth));
          update.bindValue(11, db::Value(spaceBalls));
          update.bindValue(12, db::Value(static_cast<long long>(l.id)));
          update.step();
        }
      }
      // Width, length and the two state flags are left out, so a line exchanged earlier keeps both
      // its size and the record of it.
      db::PreparedStatement reset(
          db, std::string("UPDATE tblPartsFileProcessTemplate SET ValidPart = 1, B_Grade = 0, "
                          "PocketHoles = 0, Panel = 0, Process = 1, SpaceBalls = ''") +
                  (switches.scribesEnabled ? "" : ", Scribes = ''") + " WHERE ProcessRowID = ?");
      for (size_t i = 0; i < lines.size(); ++i)
        if (!named[i]) reset.run({db::Value(static_cast<long long>(lines[i].id))});
    } catch (...) {
      // The lines saved before the failure keep their changes.
      db->commit();
      // Passed on to the outer handler, which shows it and lets the function return false.
      throw;
    }
    db->commit();
    return true;
  } catch (const std::exception& e) {
    ShowErrorBox(notices, e, 5);
  }
  return false;
}

void TrimProcessFolders(const std::shared_ptr<db::Connection>& db) {
  // COALESCE comes first because TRIM of null would stay null.
  db->execute("UPDATE tblProcesses SET SaveFileTo = TRIM(COALESCE(SaveFileTo, ''), ' ')");
}

std::string SetProcessDropDown(const std::shared_ptr<db::Connection>& db) {
  std::string list;
  auto rs = db::Recordset::query(db,
                                 "SELECT AutoID, Description FROM tblProcesses ORDER BY "
                                 "Description");
  // Also guards pop_back below, which needs a non-empty string.
  if (rs.eof()) throw vb::Error(3021, "Either BOF or EOF is True, or the current record has been deleted.");
  for (; !rs.eof(); rs.moveNext())
    list += "#" + rs.value(0).toText() + ";" + rs.value(1).toText() + "|";
  // Drops the "|" left after the last entry.
  list.pop_back();
  return list;
}

}  // namespace tsst::parts_processor

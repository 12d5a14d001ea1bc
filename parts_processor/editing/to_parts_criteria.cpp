#include "parts_processor/editing/to_parts_criteria.h"

#include <unordered_map>
#include <vector>

#include "config/api/operator_notices.h"
#include "parts_processor/core/position_lists.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/core/space_balls.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

// A Yes/No value as a condition reads it: Null is not true.
bool isTrue(const db::Value& v) { return !v.isNull() && v.toBool(); }

// One criteria row as the run needs it.
struct Criterion {
  bool bGrade = false;
  bool pocketHoles = false;
  bool panel = false;
  db::Value minPanelWidth;
  db::Value spaceBallLoc;
};

// The part name as rows are matched: letter case folded the way the tables compare text (ASCII
// letters), nothing trimmed, so a name is found only by itself.
std::string folded(const std::string& name) { return vb::UCase(name); }

}  // namespace

TOPartsCriteria::TOPartsCriteria(std::shared_ptr<db::Connection> plpDef,
                                 const CriteriaSwitches& switches, OperatorNotices& notices)
    : plpDef_(std::move(plpDef)), switches_(switches), notices_(notices) {}

TOPartsCriteria::Result TOPartsCriteria::ApplyPartsCriteria(
    const std::shared_ptr<db::Connection>& partsFile,
    std::array<std::string, 2>& thresholdTexts) const {
  try {
    auto parts = db::Recordset::openTable(partsFile, "tblParts");
    if (parts.recordCount() < 1) {
      notices_.Tell("There are no parts.");
      return Result::NoParts;
    }

    std::array<double, 2> thresholds{};
    const bool placeBalls = switches_.spaceBallsEnabled;
    if (placeBalls) {
      auto texts = thresholdTexts;
      std::string message;
      if (!ValidateExtraSpaceBalls(texts, thresholds, message, notices_)) {
        if (!message.empty()) notices_.Tell(message);
        return Result::Refused;
      }
      thresholdTexts = texts;
    }

    // The criteria in Part order, each part name (case folded) to its rows in that order.
    std::vector<Criterion> criteria;
    std::unordered_map<std::string, std::vector<size_t>> byName;
    if (plpDef_ && plpDef_->isOpen()) {
      for (auto rs = db::Recordset::query(
               plpDef_,
               "SELECT Part, B_Grade, Pocket_Holes, Panel, Min_Panel_Width, Space_Ball_Loc "
               "FROM tblPartsCriteria ORDER BY Part COLLATE NOCASE");
           !rs.eof(); rs.moveNext()) {
        byName[folded(rs.value(0).toText())].push_back(criteria.size());
        criteria.push_back(Criterion{switches_.bGradeAllowed && isTrue(rs.value(1)),
                                     switches_.pocketHolesEnabled && isTrue(rs.value(2)),
                                     switches_.panelsAllowed && isTrue(rs.value(3)),
                                     rs.stored(4), rs.stored(5)});
      }
    }

    // Both passes in one transaction: a row the run cannot read (a length that is no number)
    // leaves every row as it was, not half of them rewritten.
    db::Transaction tx(*partsFile);
    const bool clearScribes = !switches_.scribesEnabled;
    for (parts.moveFirst(); !parts.eof(); parts.moveNext()) {
      // The reset, then each matching criterion: a criterion only ever sets a flag.
      bool bGrade = false, pocketHoles = false, panel = false;
      std::string spaceBalls;
      const db::Value& name = parts.value("Part");
      if (!name.isNull()) {
        const auto found = byName.find(folded(name.toText()));
        if (found != byName.end()) {
          for (size_t index : found->second) {
            const Criterion& c = criteria[index];
            if (c.bGrade) bGrade = true;
            if (c.pocketHoles) pocketHoles = true;
            if (c.panel && !c.minPanelWidth.isNull()) {
              const db::Value& width = parts.stored("Width");
              if (!width.isNull() && width.toDouble() >= c.minPanelWidth.toDouble()) panel = true;
            }
            if (placeBalls)
              spaceBalls = ComputeSpaceBallPositions(parts.stored("Length").toDouble(),
                                                     c.spaceBallLoc.toDouble(), thresholds,
                                                     notices_);
          }
        }
      }
      // Only what changes is written: the outcome is the same, the run far shorter.
      bool changed = false;
      auto setFlag = [&](const char* field, bool value) {
        const db::Value& now = parts.value(field);
        if (now.isNull() || now.kind() != db::Value::Kind::Bool || now.boolValue() != value) {
          parts.setValue(field, db::Value(value));
          changed = true;
        }
      };
      auto setText = [&](const char* field, const std::string& value) {
        const db::Value& now = parts.value(field);
        if (now.kind() != db::Value::Kind::Text || now.textValue() != value) {
          parts.setValue(field, db::Value(value));
          changed = true;
        }
      };
      setFlag("B_Grade", bGrade);
      setFlag("PocketHoles", pocketHoles);
      setFlag("Panel", panel);
      setText("SpaceBalls", spaceBalls);
      if (clearScribes) setText("Scribes", "");
      if (changed) parts.update();
    }
    tx.commit();
    return Result::Applied;
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, 5, db::kErrSource);
  }
  return Result::Failed;
}

}  // namespace tsst::parts_processor

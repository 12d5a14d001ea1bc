/*
 * Keeps two threshold texts in step with a settings table, checks them as a pair, and turns a part
 * length into incremental ball positions. Loading and saving each open their own connection, so no
 * database handle is held between calls. The check fills the array of numbers that the position
 * computation takes as its thresholds, three-ball length first. Standard exceptions in these four
 * steps are caught and passed to the notices, while a bad index is thrown to the caller.
 */
#include "parts_processor/core/space_balls.h"

#include <vector>

#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

constexpr const char* kSettings = "tblSettings";
constexpr const char* kName = "SettingName";
constexpr const char* kValue = "SettingValue";
constexpr std::array<const char*, 2> kKeys{"ExtraSpaceBalls3", "ExtraSpaceBalls4"};

// Index 1 gives slot 0 and index 2 gives slot 1. The range test must precede the cast, because
// index 0 would otherwise wrap to a huge size_t.
size_t slot(int index) {
  if (index < 1 || index > 2) throw vb::Error(9, "Subscript out of range");
  return static_cast<size_t>(index - 1);
}

}  // namespace

SpaceBallThresholds::SpaceBallThresholds(std::function<std::string()> plpDefPath,
                                         OperatorNotices& notices)
    : path_(std::move(plpDefPath)), notices_(notices) {}

void SpaceBallThresholds::LoadExtraSpaceBalls() {
  count_ = 2;
  texts_ = {};
  try {
    auto conn = db::Connection::open(path_(), db::Origin::Outside);
    auto rs = db::Recordset::openTable(conn, kSettings);
    for (size_t i = 0; i < kKeys.size(); ++i) {
      rs.setFilter({{kName, db::Op::Eq, std::string(kKeys[i])}});
      if (!rs.eof()) texts_[i] = vb::Trim(rs.value(kValue).toText());
    }
    rs.clearFilter();
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, 5);
  }
}

void SpaceBallThresholds::SaveExtraSpaceBalls() {
  try {
    auto conn = db::Connection::open(path_(), db::Origin::Outside);
    auto rs = db::Recordset::openTable(conn, kSettings);
    for (size_t i = 0; i < kKeys.size(); ++i) {
      rs.setFilter({{kName, db::Op::Eq, std::string(kKeys[i])}});
      if (!rs.eof()) {
        // Each row has its own update, so a failure at the second key comes after the first row's
        // update has run.
        rs.setValue(kValue, vb::Trim(texts_[i]));
        rs.update();
      }
    }
    rs.clearFilter();
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, 5);
  }
}

const std::string& SpaceBallThresholds::ExtraSpaceBallLength(int index) const {
  return texts_[slot(index)];
}

void SpaceBallThresholds::setExtraSpaceBallLength(int index, const std::string& text) {
  texts_[slot(index)] = text;
}

bool ValidateExtraSpaceBalls(std::array<std::string, 2>& texts, std::array<double, 2>& values,
                             std::string& message, OperatorNotices& notices) {
  try {
    for (size_t i = 0; i < 2; ++i) {
      const std::string t = vb::Trim(texts[i]);
      if (t.empty()) {
        // The large number lets the order test below work without a special case: "50" and ""
        // become 50 and 1000000 and pass, "" and "50" become 1000000 and 50 and are refused.
        values[i] = kNoSpaceBallThreshold;
        texts[i].clear();
        continue;
      }
      const auto v = EntryNumber(t);
      if (!v) {
        message =
            "Length given for extra space balls can not be evaluated as a number, please "
            "re-enter.";
        return false;
      }
      if (*v < 0) {
        message = "Length given for extra space balls must be >=0 , please re-enter.";
        return false;
      }
      // Results are written text by text, so a refusal of the second text leaves the first already
      // rewritten, " 0050 " as "50".
      values[i] = *v;
      texts[i] = vb::CStr(*v);
    }
    if (values[1] >= values[0]) return true;
    message =
        "Length given for 4 extra space balls must be >= Length given for 3 extra space balls, "
        "please re-enter.";
  } catch (const std::exception& e) {
    ShowErrorBox(notices, e, 5);
  }
  return false;
}

std::string ComputeSpaceBallPositions(double length, double firstLocation,
                                      const std::array<double, 2>& thresholds,
                                      OperatorNotices& notices) {
  std::string result;
  try {
    if (firstLocation <= 0 || length / 2 <= firstLocation) return result;
    const double p1 = firstLocation;
    const double p2 = length - firstLocation;
    std::vector<double> positions;
    if (length >= thresholds[1]) {
      // Four balls leave three equal gaps: length 100 with a first ball at 10 gives p1 = 10, p2 =
      // 90 and d = 26.67.
      const double d = (p2 - p1) / 3;
      positions = {p1, p1 + d, p1 + 2 * d, p2};
    } else if (length >= thresholds[0]) {
      positions = {p1, p1 + (p2 - p1) / 2, p2};
    } else {
      positions = {p1, p2};
    }
    std::string built;
    double previous = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
      if (i) built += "|";
      // Differences are taken from unrounded positions and rounded one by one, so the written
      // increments need not add up to p2: 10.00 and three times 26.67 make 90.01, not 90.
      built += vb::Format(positions[i] - previous, "0.00");
      previous = positions[i];
    }
    // Assigned after the loop, so an exception while formatting yields "" and not half a list.
    result = built;
  } catch (const std::exception& e) {
    ShowErrorBox(notices, e, 5);
  }
  return result;
}

}  // namespace tsst::parts_processor

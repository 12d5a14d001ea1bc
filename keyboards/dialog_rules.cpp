/*
 * Turns typed text into a file name, a length box into label text, and a field number into a
 * remembered row; the three share no state.
 */
#include "keyboards/dialog_rules.h"

#include "platform/vb/vb.h"
#include "pusher/api/auto_pusher_api.h"

namespace tsst::keyboards {

QString csvFileName(const QString& typed) {
  static constexpr int kLen = 4;  // ".csv"
  // "CUTS.CSV" has 8 characters: left(4) keeps "CUTS", then ".csv" is added.
  if (typed.size() >= kLen && typed.right(kLen).compare(".csv", Qt::CaseInsensitive) == 0)
    return typed.left(typed.size() - kLen) + ".csv";
  return typed + ".csv";
}

QString lengthLabel(const QString& lengthBox) {
  const std::string box = lengthBox.toStdString();
  QString shown = lengthBox;
  if (vb::IsNumeric(box)) {
    try {
      shown = QString::fromStdString(vb::Format(vb::CDbl(box), "###0.000"));
    } catch (const vb::Error&) {
      // Not a finite number: shown as it reads.
    }
  }
  return "Length = " + shown;
}

bool LabelRow::open(int activeField) {
  if (activeField >= 0 && activeField < AutoPusherApi::kCutRows) {
    row_ = activeField;
    return true;
  }
  // A refused field also forgets the earlier row.
  row_.reset();
  return false;
}

}  // namespace tsst::keyboards

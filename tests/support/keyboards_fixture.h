#pragma once
// The keyboard dialogs' tests: a bare 1024 x 768 frame on the virtual clock, and an auto-pusher
// screen that holds its values and logs what the dialogs ask of it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "pusher/api/auto_pusher_api.h"
#include "tests/support/ui_test.h"

namespace tsst {
// Readable failures.
inline void PrintTo(const KeyboardAnswer& a, std::ostream* os) {
  if (a.isText())
    *os << '"' << a.text() << '"';
  else
    *os << a.number();
}
}  // namespace tsst

namespace tsst::keyboards::test {

class FakePusher : public AutoPusherStandIn {
 public:
  std::string fileName;
  std::map<int, std::string> lengths;
  std::array<PusherCutLabels, kLabelRows> labels{};
  int16_t activeField = 0;
  KeyboardAnswer result;
  bool saveEnabled = false;
  // The calls that change something, in order ("SetPusherActiveField 100", "Display").
  std::vector<std::string> log;
  // PusherActiveField as Display found it.
  int16_t activeFieldAtDisplay = -1;
  // Runs when Display is called (a test looks at the dialog then).
  std::function<void()> onDisplay;

  std::string FileName() const override { return fileName; }
  std::string CutLength(int row) const override {
    auto it = lengths.find(row);
    return it == lengths.end() ? std::string() : it->second;
  }
  PusherCutLabels CutLabels(int row) const override { return labels.at(row); }
  void SetCutLabels(int row, const PusherCutLabels& l) override {
    labels.at(row) = l;
    log.push_back("SetCutLabels " + std::to_string(row));
  }
  int16_t PusherActiveField() const override { return activeField; }
  void SetPusherActiveField(int16_t f) override {
    activeField = f;
    log.push_back("SetPusherActiveField " + std::to_string(f));
  }
  KeyboardAnswer KeyboardResult() const override { return result; }
  void SetKeyboardResult(const KeyboardAnswer& a) override {
    result = a;
    log.push_back("SetKeyboardResult");
  }
  void MarkBarUnsaved() override {
    saveEnabled = true;
    log.push_back("MarkBarUnsaved");
  }
  void Display() override {
    activeFieldAtDisplay = activeField;
    activeField = kOverallLengthField;  // the pusher screen's own Display does this
    log.push_back("Display");
    if (onDisplay) onDisplay();
  }
  void FocusAddCut() override { log.push_back("FocusAddCut"); }
  int16_t GetStackedQty() const override { return 1; }
};

class KeyboardDialogTest : public ::testing::Test {
 protected:
  KeyboardDialogTest() {
    frame.resize(1024, 768);
    frame.show();
  }
  // Presses the named keys of a dialog, one after the other.
  static void press(QWidget* dialog, std::initializer_list<const char*> keys) {
    for (const char* k : keys) tsst::test::click(dialog, k);
  }

  VirtualHost clock;
  ui::MdiFrame frame;
  FakePusher pusher;
  // What the dialogs hold: the slot the screen is wired into.
  Slot<AutoPusherApi> pusherSlot{pusher};
};

}  // namespace tsst::keyboards::test

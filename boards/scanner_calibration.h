#pragma once
// The bar-code scanner's calibration without a window: the keys a scan is made of, SAVE's checks
// of the two points in their order, and the texts the test screen shows.
#include <QObject>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tsst::scanner {

// The two points as typed: each reading (a scan) and its distance (inches from the blade).
struct CalibrationEntry {
  std::string reading1, distance1, reading2, distance2;
};
// The message of the first check that fails, in SAVE's order; nullopt when all pass.
std::optional<std::string> CheckCalibration(const CalibrationEntry& entry);

// The test screen's texts: the slope and intercept with 6 decimals, a distance with 2.
std::string LineValueText(double value);
std::string DistanceText(double value);

// Every key of a screen taken before any control sees it: a carriage return ends a scan, a digit
// is collected, everything else is dropped; no key reaches a text box.
class FormKeys : public QObject {
 public:
  FormKeys(QWidget* form, std::function<void(char digit)> onDigit, std::function<void()> onEnter);
  // Catches the keys of controls added after the screen was built.
  void watch(QWidget* w);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(char)> onDigit_;
  std::function<void()> onEnter_;
};

}  // namespace tsst::scanner

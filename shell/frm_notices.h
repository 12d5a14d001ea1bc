#pragma once
// The start-up notices and the help card: the tablet-mode notice (kept for a start-up that
// stops on error 384, which nothing on this system raises), the automatic-update policy read for
// the home screen, and the unit conversion card of the setup screen.
#include <string>

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Station;

// The machine policy value that switches automatic updates off, as text ("" when it cannot be
// read). This system keeps no such machine policy: it always reads as not set.
std::string ReadRegistryValue(const std::string& keyPath, const std::string& valueName);
// "1" when the policy value reads exactly "1", else "0".
std::string AutoUpdatesDisabledFrom(const std::string& policyValue);
std::string AutoUpdatesDisabled();

class frmTabletMode : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmTabletMode(Station& s);
  void Display() override;
  void Command1_Click();  // EXIT
  QLabel* Label1;
  QPushButton* Command1;

 private:
  Station& station_;
};

// "Help - Tap to Close": conversions of scale factor, stroke and speed between inches and
// millimetres; a tap anywhere on it hides it.
class frmHelp : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmHelp(Station& s);
  void Display() override;
  void Form_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tsst

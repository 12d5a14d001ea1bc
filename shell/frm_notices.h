#pragma once
// The start-up notices and the help card: the tablet-mode notice (kept for a start-up that
// stops on error 384, which nothing on this system raises) and the unit conversion card of the
// setup screen. The automatic-update check of the home screen is shell/update_policy.h.
#include <string>

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Station;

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
  void closeEvent(QCloseEvent* event) override;

 private:
  // Centred when first shown; a tap hides it where it stands, its close box unloads it.
  bool placed_ = false;
};

}  // namespace tsst

#pragma once
// The sync's progress screen: black, over the frame's top left, green headline and detail,
// the bar at the step under way (0 to 7), and for the failures the red texts, the program's
// error log, Close, or OK (the sync program missing: its settings).
#include <functional>

#include "cutlist_run/sync.h"
#include "platform/ui/screen.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace tsst::cutlist_run {

class frmSync : public ui::Screen, public SyncScreen {
  Q_OBJECT
 public:
  // displaySettings: OK's way to the sync settings.
  frmSync(ui::MdiFrame& frame, modSync& sync, std::function<void()> displaySettings);

  // ---- SyncScreen ----
  void Display(bool autoContinue) override;
  using ui::Screen::Display;
  void ShowStep(int step) override;
  void Hide() override { ui::Screen::Hide(); }
  bool Shown() const override { return Visible(); }
  void ShowProgramMissing(const std::string& path) override;
  void ShowFailure(const std::string& text) override;
  void ShowLog(const std::vector<std::string>& items, const std::string& logName) override;
  void ShowListMissing(const std::string& path) override;

  void cmdCancelAuto_Click();
  void cmdClose_Click() { ui::Screen::Hide(); }
  void cmdOK_Click();

  QLabel* Label1;
  QLabel* Label2;
  QProgressBar* ProgressBar1;
  QTextEdit* txtErrorLog;
  QLabel* lblAuto;
  QPushButton* cmdCancelAuto;
  QPushButton* cmdClose;
  QPushButton* cmdOK;

 private:
  void Form_Resize() override;
  void redTexts(const std::string& headline, const std::string& detail);
  modSync& sync_;
  std::function<void()> displaySettings_;
};

}  // namespace tsst::cutlist_run

#pragma once
// The main positioning screen: the operator types a length and the stop moves there. It holds
// the entry with its touch keypad and fraction keys, ENTER and the incremental GO, the service
// buttons (LOAD, UNLOAD, the low-limit move, the offset, jog, Print Dimension), the screen
// buttons that lead to the other run screens, the two entry modes and the language flags. The
// rules live in shell/main_entry.h; this screen holds the controls and their wiring.
#include <QObject>
#include <QString>

#include "config/ui/form_resize.h"
#include "config/units.h"
#include "platform/host/host.h"
#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
class QFrame;

namespace tsst {

class Station;

class frmMain : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmMain(Station& station);

  // Shows the screen in front, stops every run, fills the screen buttons.
  void Display() override;
  void PopulateScreenButtons();
  // Leaves for the screen a button caption names; any other caption does nothing.
  void ChangeScreen(const QString& caption);

  // The keypad's handlers (the buttons call them; tests press the buttons).
  void cmdEnter_Click();
  void cmdGo_Click();
  void cmdPrint_Click();
  void cmdSetup_Click();

  // The entry mode, shared with the work-order screen: incremental or absolute.
  bool IncrementalMode() const { return incremental_; }
  void SetIncrementalMode();
  void SetAbsoluteMode();
  // The increment shown beside "Increment:" (the work-order screen leaves its length there).
  void SetIncrementValue(const std::string& text);
  // The captions of the main screens in English or Spanish.
  void SetEnglish();
  void SetSpanish();

  // The main screen's part of the units factor's refresh: the fraction keys.
  FractionKeyHooks fractionKeys();
  // The on-target lamp from the drive's state.
  void showOnTarget(bool on);

  Timer Timer1{1000};  // frees GO one second after a step
  // The "Loading... " cover over the keypad goes when homing starts; homing abandoned brings
  // the screen in front with it again.
  void HideLoadingCover();
  void ShowLoadingCover();

 signals:
  void entryModeChanged(bool incremental);

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void edit(const std::function<void(std::string&)>& change);
  void restoreFrameSize();

  Station& station_;
  clsFormResize resizer_;
  bool incremental_ = false;

  QLineEdit* txtTarget = nullptr;
  QLabel* lblPosition = nullptr;
  QLabel* lblLamp = nullptr;
  QFrame* Shape1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* cmdEnter = nullptr;
  QPushButton* cmdGo = nullptr;
  QPushButton* cmdPlus = nullptr;
  QPushButton* cmdMinus = nullptr;
  QPushButton* cmdLoad = nullptr;
  QPushButton* cmdUnload = nullptr;
  QPushButton* cmdOffset = nullptr;
  QPushButton* cmdPushout = nullptr;
  QPushButton* cmdJog = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdAbsoluteMode = nullptr;
  QPushButton* cmdIncrementalMode = nullptr;
  QFrame* shpAbsoluteMode = nullptr;
  QFrame* shpIncrementalMode = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* cmdFraction[32] = {};
  QPushButton* cmdScreen[6] = {};
};

}  // namespace tsst

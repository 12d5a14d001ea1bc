#pragma once
// A preset page (frmPresets1 to frmPresets4): 56 preset buttons, each with a label and a
// position; pressing one sends the stop to its position plus the active offset. SET A PRESET
// makes the next preset pressed (on any page) ask for its new label and position in the entry
// dialog, after which all four pages are saved to Presets.ini and read back. Around the buttons:
// the page buttons, the way back to the main screen, the offsets screen, the unload and
// low-limit moves, a ticket of the position, the languages, the position and the lamp. The
// contents and the set-mode flag are the station's preset tables, shared by the four pages.
#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tsst {

class Station;

class frmPresets : public ui::Screen {
  Q_OBJECT
 public:
  frmPresets(Station& station, int page);
  int page() const { return page_; }

  void Display() override;
  void Command1_Click(int k);
  void Command7_Click();
  void cmdPage_Click(int page);
  void Command2_Click();
  void cmdPrint_Click();

  // Set when the page is loaded: the lamp follows the drive from then on.
  bool PresetsFormLoaded = false;

  QLabel* Label3 = nullptr;
  QLabel* lblPos = nullptr;
  QLabel* lblLamp = nullptr;
  QFrame* Shape1 = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* Command1[56] = {};
  QPushButton* Command2 = nullptr;
  QPushButton* cmdPage[5] = {};  // 1..4
  QLabel* Image1 = nullptr;
  QPushButton* cmdOffset = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* cmdUnload = nullptr;
  QPushButton* cmdPushout = nullptr;

 protected:
  void Form_Load() override;

 private:
  void build();
  void writeButtonCaptions();
  void endSetMode();
  void showOnTarget(bool on);

  Station& station_;
  int page_;
  clsFormResize cFormResize;
};

}  // namespace tsst

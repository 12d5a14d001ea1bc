#pragma once
// "Combine Tala Vovarar Parts Files" (frmPLPCombineFiles): the operator collects parts-list
// databases in a list, presses COMBINE THE FILES and names the new file. A window of its own,
// centred in the desktop's work area, opened from the processor's menu when the processor runs
// on its own; DONE and the close box show the menu again (without its Display) and put the
// screen away, so every Display starts with an empty list and the mapping read anew.
// The rules are combine_files.h; the screen holds the controls and the dialogs.
#include <functional>
#include <string>

#include "parts_processor/extras/combine_files.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst::ui {
class Grid;
}

namespace tsst::parts_processor {

class frmPLPCombineFiles : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    CombineFiles::Calls files;
    std::function<void()> showMenu;  // the menu shown again as it was
  };
  frmPLPCombineFiles(ui::MdiFrame& frame, Calls calls);

  // Empties the list, centres the window, shows it and reads the mapping.
  void Display() override;
  void cmdSelectFiles_Click();
  void cmdCombineTheFiles_Click();
  void ClearFileList();
  void Shutdown();
  void SizeForm();

  CombineFiles& files() { return files_; }

  QLabel* Label1;
  QLabel* Label2;
  ui::Grid* fgFilesToCombine;
  QPushButton* cmdSelectFiles;
  QPushButton* cmdCombineTheFiles;
  QPushButton* cmdClearTheList;
  QPushButton* cmdDone;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void showList();

  Calls calls_;
  CombineFiles files_;
};

}  // namespace tsst::parts_processor

#pragma once
// "Add Parts to Existing Tala Vovarar Parts File": the entry panel in its dialog layout over the
// file open on the view/edit screen. Each "Add The Parts" checks the line, hands it to the
// view/edit screen, which stores it at once as a new row of the open file, and says so only when
// the row was stored; the entries stay for the next line. Done and the close box refresh the
// view/edit screen's grids and show it again. Centred on the desktop, a window of its own; it
// holds no database connection while it is shown.
#include <functional>

#include "parts_processor/editing/known_names.h"
#include "platform/ui/screen.h"

class QPushButton;

namespace tsst::parts_processor {

class PartEntryPanel;
class PartsProcessor;
class cPLPPart;
class frmPLPViewEditTOPartsFile;

class frmPLPAddParts : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // The view/edit screen that opened the dialog.
    std::function<frmPLPViewEditTOPartsFile&()> viewEdit;
  };
  // notices: what the screen's rules tell and ask (the known names, the error box).
  frmPLPAddParts(ui::MdiFrame& frame, PartsProcessor& processor, Calls calls,
                 OperatorNotices& notices);
  ~frmPLPAddParts() override;

  // Starts from the design state: centred, the name lists and the mapping read, the entries
  // labelled and offered by the mapping and the settings, the user fields built; then the
  // connection is let go and the dialog shown. Traps nothing of its own.
  void Display() override;
  // Hands the checked line to the view/edit screen; true when its row was stored.
  bool PassPartsData();
  void cmdAddParts_Click();
  // Done and the close box: the view/edit screen refreshed and shown, the dialog unloaded.
  void Shutdown();
  // Leaving the processor: the dialog goes without refreshing or showing anything.
  void Unload();

  PartEntryPanel* panel = nullptr;
  QPushButton *cmdAddParts, *cmdDone;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  cPLPPart partFromEntries() const;

  PartsProcessor& processor_;
  Calls calls_;
  OperatorNotices& notices_;
  KnownNames names_;
};

}  // namespace tsst::parts_processor

#pragma once
// "Work Order Entry Screen": the operator types lengths and quantities on a keypad into a list
// and saves it as a work-order file, which the work-order screen then opens. The list lives
// only on this screen until it is saved; each visit starts an empty one (a visit a stop broke off,
// its questions or save dialog left unanswered, goes on with what was typed when shown again). ADD refuses in the
// red box what the work-order screen could not read back (a quantity beyond 16 bits, a list
// already full), and a save that fails says why there too and keeps the list (the file is
// written whole or not at all).
#include <functional>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tsst {
class Services;
class ShellApi;
}  // namespace tsst

namespace tsst::work_orders {

class frmNewWorkOrder : public ui::Screen {
  Q_OBJECT
 public:
  frmNewWorkOrder(ui::MdiFrame& frame, Services& services, Slot<ShellApi>& shell);
  ~frmNewWorkOrder() override;

  void Display() override;

  // How SAVE AS ended (BrokenOff: a stop closed the save dialog).
  enum class Save { Saved, Cancelled, Failed, BrokenOff };
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdErase_Click();
  Save cmdSaveAs_Click();
  void cmdExit_Click();

  bool ListSaved() const { return listSaved_; }
  // 0: the length box, 1: the quantity box.
  int ActiveBox() const { return activeBox_; }

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void key(const std::function<void(std::string&)>& change);
  // A Yes/No question before the list is dropped: false when the list stays (a stop broke the
  // question or the save dialog off, or a save asked for failed).
  bool offerSave(const std::string& question);

  Services& services_;
  Slot<ShellApi>& shell_;
  clsFormResize cFormResize;
  bool listSaved_ = false;
  // The operator left the screen (Return to Work Order Screen answered): the next Display starts
  // an empty list. A screen hidden by a stop (the E-stop's start-up) keeps what was typed.
  bool leftByOperator_ = true;
  int activeBox_ = 0;

  QLabel* Label3 = nullptr;
  QLineEdit* txtTarget = nullptr;
  QLineEdit* txtQty = nullptr;
  QListWidget* List1 = nullptr;
};

}  // namespace tsst::work_orders

#pragma once
// frmNoFit, "No Parts Fit Clear Span": the notice a bar length gets when the optimiser finds no
// parts for it. A window of its own without a close box, centred on the desktop, not modal: the
// run goes on behind it. A second notice while it is up changes its text and brings it to the
// front. OK hides it and gives the cut-list grid the focus back (the caller's afterOk).
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst::cutlist_run {

class frmNoFit : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmNoFit(ui::MdiFrame& frame);

  // The caller sets Label1's text first.
  void Display() override;
  // Label1 := message, then Display: a notice already up changes its text and comes to the
  // front again, centred.
  void ShowMessage(const std::string& message);
  void cmdOK_Click();
  void setAfterOk(std::function<void()> afterOk) { afterOk_ = std::move(afterOk); }

  QLabel* Label1;
  QPushButton* cmdOK;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::function<void()> afterOk_;
};

}  // namespace tsst::cutlist_run

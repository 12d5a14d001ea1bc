#pragma once
// "Stock Definition Message": the message window of the cut-list settings screens. One
// message in red on white and OK; a window of its own, shown without blocking, so the caller
// goes on at once and the window stays until OK. A further message replaces the text of a
// window that is still shown.
#include <functional>

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst::cutlist {

class frmStockDefError : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmStockDefError(ui::MdiFrame& frame);

  void SetMessage(const QString& text);
  QString message() const;
  // Centred on the display, shown and brought to the front.
  void Display() override;
  void cmdOK_Click();

  // The usual call: caption, message, Display.
  void Report(const QString& caption, const QString& text);

  QLabel* Label1;
  QPushButton* cmdOK;
};

}  // namespace tsst::cutlist

namespace tsst::cutlist {
// How a settings screen reaches the message window (built beside it by the station).
using MessageWindow = std::function<frmStockDefError&()>;
}  // namespace tsst::cutlist

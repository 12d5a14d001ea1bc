#pragma once
// Proportional resizing of a screen's controls. At the screen's load every control's place,
// size and font size (and the widths of its column headers) is recorded in its "Tag" text,
// "Left Top Width Height FontSize [header widths]"; on every later resize each control is
// placed, sized and given a font in proportion to the screen's size against the recorded one.
// Nothing moves while the screen is minimised, nor on the resize that restores it.
//
// A screen creates its resizer when it is built and assigns itself to Formx; releasing the
// resizer (or assigning nullptr) detaches it. A screen that moves a control itself may write
// the new place into the control's Tag in the same form; the next resize scales from there.
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "platform/ui/screen.h"

class QWidget;

namespace tsst {

// The Tag text of a control (the recorded layout on screens that use the resizer).
QString controlTag(const QWidget* w);
void setControlTag(QWidget* w, const QString& tag);

class clsFormResize {
 public:
  clsFormResize() = default;
  ~clsFormResize();
  clsFormResize(const clsFormResize&) = delete;
  clsFormResize& operator=(const clsFormResize&) = delete;

  ui::Screen* Formx() const { return formx_; }
  void setFormx(ui::Screen* screen);

  // The screen's Load and Resize events (also run through Formx's signals).
  void Form_Load();
  void Form_Resize();

  int recordedWidth() const { return recordedWidth_; }
  int recordedHeight() const { return recordedHeight_; }

  // The controls the resizer looks after, in the screen's control order.
  static std::vector<QWidget*> controlsOf(const ui::Screen& screen);

 private:
  void scale();
  QPointer<ui::Screen> formx_;
  std::vector<QMetaObject::Connection> links_;
  int16_t recordedWidth_ = 0;
  int16_t recordedHeight_ = 0;
  int16_t lastWindowState_ = 0;
};

}  // namespace tsst

#pragma once
// The station's command button. A caption wider than the button is broken at spaces onto the
// lines the button's width needs and shown centred, as a Windows command button shows it (a
// plain QPushButton never wraps): a caption the design fits on two lines of its button is read
// at its designed size. Its text() stays the caption as given, line breaks and all; what it
// draws is shownCaption(). ui::addButton makes every button of the screens one.
#include <QPushButton>
#include <QString>

namespace tsst::ui {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

  // The caption as the button draws it: each of its lines broken at spaces where it is wider
  // than the button's room for it (ui::captionRoom), in the button's font.
  virtual QString shownCaption() const;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace tsst::ui

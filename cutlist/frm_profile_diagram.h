#pragma once
// The profile diagram screen: one picture large over the whole frame, with a title line above
// it. The caller puts the picture and the title in, then calls Display; a click anywhere empties
// the picture and hides the screen. A window of its own (no border, no task-bar entry) kept on
// top, laid exactly over the frame at every Display.
#include <QPixmap>
#include <filesystem>

#include "platform/ui/screen.h"

class QLabel;

namespace tsst::cutlist {

// A picture file's content; an empty picture when it cannot be read.
QPixmap ReadPicture(const std::filesystem::path& file);
// A picture delivered beside the programs ("NoFileName2.bmp").
QPixmap ProgramPicture(const char* name);

class frmProfileDiagram : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmProfileDiagram(ui::MdiFrame& frame);

  // The picture to show (stretched to its box); an empty one leaves an empty box.
  void setPicture(const QPixmap& picture);
  void Display() override;
  // What any click does.
  void Close();

  QLabel* Label1;
  QLabel* imgProfileDiagram;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace tsst::cutlist

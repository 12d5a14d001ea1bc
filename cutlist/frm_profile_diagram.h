#pragma once
// The profile diagram screen: one picture large over the whole frame, with a title line above
// it. The caller puts the picture and the title in, then calls Display; a click anywhere empties
// the picture and hides the screen. A window of its own (no border, no task-bar entry) kept on
// top, laid exactly over the frame at every Display.
#include <QPixmap>
#include <filesystem>
#include <optional>
#include <string>

#include "cutlist/part_groupings.h"

#include "platform/ui/screen.h"

class QLabel;

namespace tsst::cutlist {

// A picture file's content; an empty picture when it cannot be read.
QPixmap ReadPicture(const std::filesystem::path& file);
// A picture delivered beside the programs ("NoFileName2.bmp").
QPixmap ProgramPicture(const char* name);

// What a grouping's small profile panel shows for its status: the picture (null when it cannot
// be read), the file it came from, and the caption under it. A picture the list names outside
// the picture folder is not opened: refused. nullopt: no profile column (the panel stays).
struct ProfilePanel {
  QPixmap picture;
  std::string source;
  QString caption;
  bool refused = false;
};
std::optional<ProfilePanel> ProfilePanelFor(const cTypeMaterial& grouping,
                                            const std::string& pictureFolder);

class frmProfileDiagram : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmProfileDiagram(ui::MdiFrame& frame);

  // The picture to show (stretched to its box); an empty one leaves an empty box.
  void setPicture(const QPixmap& picture);
  // Puts the picture in under its title and displays the screen.
  void ShowPicture(const QPixmap& picture, const QString& title);
  void Display() override;
  // What any click does.
  void Close();

  QLabel* Label1;
  QLabel* imgProfileDiagram;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace tsst::cutlist

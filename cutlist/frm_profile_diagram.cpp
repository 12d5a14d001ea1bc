/*
 * Finds the picture and caption that fit a grouping's profile status, and shows one picture over
 * the whole frame until the next click. ProfilePanelFor turns the status into a ProfilePanel,
 * using ReadPicture for listed files and ProgramPicture for the pictures that come with the
 * program. The window itself keeps no path or status: it gets a ready QPixmap through setPicture
 * or ShowPicture, Display lays it out, and Close empties it again.
 */
#include "cutlist/frm_profile_diagram.h"

#include <QLabel>
#include <QMouseEvent>

#include "config/screen_names.h"
#include "cutlist/profile_picture.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist {

std::optional<ProfilePanel> ProfilePanelFor(const cTypeMaterial& grouping,
                                            const std::string& pictureFolder) {
  ProfilePanel p;
  switch (grouping.ProfileDiagramStatus()) {
    case kProfileNoName:
      p.picture = ProgramPicture("NoFileName2.bmp");
      p.source = "NoFileName2.bmp";
      p.caption = kNoFileName;
      return p;
    case kProfileFileMissing:
      p.picture = ProgramPicture("FileNotFound2.bmp");
      p.source = "FileNotFound2.bmp";
      p.caption = QString::fromStdString(grouping.ProfileDiagramFileName());
      return p;
    case kProfileFileFound:
      // The name comes from the list: only a picture inside the picture folder is opened.
      if (const auto file = ProfilePictureFile(pictureFolder, grouping.ProfileDiagramFilePath())) {
        // source is set even when the file cannot be read and picture is null; after a refusal it
        // stays empty.
        p.picture = ReadPicture(*file);
        p.source = grouping.ProfileDiagramFileName();
      } else {
        p.refused = true;
      }
      p.caption = QString::fromStdString(grouping.ProfileDiagramFileName());
      return p;
    default:
      return std::nullopt;
  }
}

QPixmap ReadPicture(const std::filesystem::path& file) {
  QPixmap picture;
  // No format is given, so Qt tells it from the content, not from the file extension. A failed
  // read or decode leaves the picture null.
  if (auto bytes = fs::readFile(file))
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                         static_cast<uint>(bytes->size()));
  return picture;
}

QPixmap ProgramPicture(const char* name) { return ReadPicture(fs::programFolder() / name); }

frmProfileDiagram::frmProfileDiagram(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmProfileDiagram, {0, 0, 9000, 8145}, Kind::TopMost) {
  // No border or title bar, and no entry in the task bar.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setCaptionText("Profile Diagram");
  Label1 = ui::addLabel(this, "Label1", "- - - - -", {0, 60, 9015, 435}, ui::Align::Centre);
  ui::setFont(Label1, "Arial", 15.75);
  Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
  imgProfileDiagram = ui::addLabel(this, "imgProfileDiagram", {}, {60, 540, 8655, 7335});
  imgProfileDiagram->setFrameStyle(QFrame::Box | QFrame::Plain);
  imgProfileDiagram->setScaledContents(true);
  // Clicks on the title or the picture reach the window, which closes.
  Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
  imgProfileDiagram->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void frmProfileDiagram::setPicture(const QPixmap& picture) {
  imgProfileDiagram->setPixmap(picture);
}

void frmProfileDiagram::ShowPicture(const QPixmap& picture, const QString& title) {
  setPicture(picture);
  ui::setCaption(Label1, title);
  Display();
}

void frmProfileDiagram::Display() {
  Show();
  setWindowStateVb(0);
  const ui::TwRect f = frame().geometry();
  Move(f.left, f.top, f.width, f.height);
  ui::setGeometryTw(Label1, {10, 50, Width() - 20, 440});
  // A 4:3 box as high as the window leaves below the title, centred across the window (cut
  // off equally on both sides when the window is narrower).
  const double labelHeight = ui::geometryTw(Label1).height;
  // A window of 12000 by 9000 with a title height of 440 gives h = 9000 - 880 = 8120, w = 10826
  // and x = 587; the box starts at 540 and ends at 8660.
  const double h = vb::Round(Height() - 2 * labelHeight);
  const double w = vb::Round(h * 1.3333);
  const double x = vb::Round((Width() - w) / 2);
  ui::setGeometryTw(imgProfileDiagram, {x, labelHeight + 100, w, h});
  // Close turned scaling off, so a second Display needs it back on to fill the box.
  imgProfileDiagram->setScaledContents(true);
  ZOrder();
}

// Hides the window but keeps it for the next use. The picture is gone afterwards, so a further
// Display needs setPicture or ShowPicture first.
void frmProfileDiagram::Close() {
  imgProfileDiagram->setScaledContents(false);
  imgProfileDiagram->clear();
  Hide();
}

void frmProfileDiagram::mousePressEvent(QMouseEvent* e) {
  e->accept();
  Close();
}

}  // namespace tsst::cutlist

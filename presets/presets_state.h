#pragma once
// What the offsets screen, the Auto Calc screen and their editors share: the position of the
// picture chosen or being edited and whether DEFINE is on, and how a preset picture is loaded
// (the blank picture beside the program standing in for one that cannot be).
#include <QImage>
#include <QSize>
#include <string>

namespace tsst::presets {

struct PresetsState {
  int SelectedPictureIndex = -1;  // 0 to 11; -1 for NONE or no selection
  int DefineMode = 0;             // -1 while DEFINE is on
};

// "Blank.jpg" in the program's folder.
std::string BlankPicturePath();

// A preset picture decoded at the size shown, and the file it came from.
struct LoadedPicture {
  QImage image;
  std::string path;  // the stored path, or the blank picture's; empty when neither loaded
  bool blank = false;
};

// The picture at path, or the blank picture when that cannot be read (missing, broken, too
// large). A null image and an empty path when neither can.
LoadedPicture LoadPresetPicture(const std::string& path, QSize shownAt);

}  // namespace tsst::presets

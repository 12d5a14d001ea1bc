/*
 * Tries the preset's own picture first and the blank one second, taking a null image as the sign
 * that a read failed.
 */
#include "presets/presets_state.h"

#include "platform/fs/paths.h"
#include "platform/ui/picture.h"

namespace tsst::presets {

std::string BlankPicturePath() { return (fs::programFolder() / "Blank.jpg").string(); }

LoadedPicture LoadPresetPicture(const std::string& path, QSize shownAt) {
  LoadedPicture out;
  // A path written as on Windows ("C:\Pictures\a.jpg") names its place under TSST_HOME.
  const auto mapped = fs::mapPath(path);
  if (mapped) out.image = ui::ReadPictureAt(fs::resolveNoCase(*mapped).string(), shownAt);
  if (!out.image.isNull()) {
    // The path as passed in, not the mapped file name.
    out.path = path;
    return out;
  }
  // Also reached when the path could not be mapped.
  out.image = ui::ReadPictureAt(BlankPicturePath(), shownAt);
  if (!out.image.isNull()) {
    out.path = BlankPicturePath();
    out.blank = true;
  }
  return out;
}

}  // namespace tsst::presets

#pragma once
// Pictures named by files the operator chose (preset pictures, often camera photos): decoded
// at the size they are shown, never whole, and refused when a file claims more image memory
// than a screen picture can need.
#include <QImage>
#include <QSize>
#include <string>

class QLabel;

namespace tsst::ui {

// The largest image memory one picture may claim while it is decoded, in megabytes.
inline constexpr int kPictureAllocationLimitMb = 128;

// The picture at path (a Linux path, or one in the station's form under drive C:) decoded to
// fill `box` (its own size when box is empty); a null image when the file is missing,
// unreadable, not a picture or too large.
QImage ReadPictureAt(const std::string& path, QSize box);

// Shows the picture at path in the label, decoded at the label's size; clears the label when
// the path is empty or the picture cannot be read. Answers whether a picture is shown.
bool ShowPicture(QLabel* label, const std::string& path);

}  // namespace tsst::ui

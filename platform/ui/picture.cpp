#include "platform/ui/picture.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "platform/fs/paths.h"

namespace tsst::ui {

QImage ReadPictureAt(const std::string& path, QSize box) {
  if (path.empty()) return {};
  // A path in the station's form ("C:\\Pictures\\a.jpg") names its place under TSST_HOME.
  const auto mapped = fs::mapPath(path);
  const std::string file = mapped ? fs::resolveNoCase(*mapped).string() : path;
  QImageReader reader(QString::fromStdString(file));
  reader.setAllocationLimit(kPictureAllocationLimitMb);
  const QSize whole = reader.size();
  if (!whole.isValid() || whole.isEmpty()) return {};
  // A header claiming more pixels than the memory cap allows is refused before decoding.
  if (static_cast<double>(whole.width()) * whole.height() * 4 >
      kPictureAllocationLimitMb * 1024.0 * 1024.0)
    return {};
  if (box.isValid() && !box.isEmpty()) reader.setScaledSize(box);
  QImage image = reader.read();
  return image;
}

bool ShowPicture(QLabel* label, const std::string& path) {
  const QImage image = ReadPictureAt(path, label->size());
  if (image.isNull()) {
    label->clear();
    return false;
  }
  label->setPixmap(QPixmap::fromImage(image));
  return true;
}

}  // namespace tsst::ui

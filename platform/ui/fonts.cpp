/*
 * Maps font family names to Liberation faces through one table of whole names, compared without
 * regard to case. Screens then try a few generic serif and fixed-pitch names and end at the sans
 * face, while printouts keep a name the table lacks.
 */
#include "platform/ui/fonts.h"

#include <QApplication>
#include <QStringList>
#include <utility>

namespace tsst::ui {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kNarrow = QStringLiteral("Liberation Sans Narrow");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

// The Windows families the screens and the stored label settings name, each with the face made
// with its widths.
QString designedFace(const QString& family) {
  static const std::pair<QString, QString> faces[] = {
      {"Arial", kSans},           {"MS Sans Serif", kSans}, {"Microsoft Sans Serif", kSans},
      {"Arial Narrow", kNarrow},  {"Times New Roman", kSerif}, {"Courier New", kMono}};
  for (const auto& [designed, face] : faces)
    if (family.compare(designed, Qt::CaseInsensitive) == 0) return face;
  return {};
}

}  // namespace

QString screenFamily(const QString& designed) {
  static const QStringList serif = {"Times", "MS Serif", "serif"};
  static const QStringList mono = {"Courier", "monospace"};
  // Makes resolving twice harmless: "Arial Narrow" gives "Liberation Sans Narrow", which would
  // otherwise fall through to the plain sans face the second time.
  if (designed.startsWith(QStringLiteral("Liberation "), Qt::CaseInsensitive)) return designed;
  if (const QString face = designedFace(designed); !face.isEmpty()) return face;
  if (serif.contains(designed, Qt::CaseInsensitive)) return kSerif;
  if (mono.contains(designed, Qt::CaseInsensitive)) return kMono;
  return kSans;
}

QFont screenFont(const QString& designed, double sizePt, bool bold, bool italic) {
  QFont f(screenFamily(designed));
  // Qt refuses a point size of zero or less with a warning, so such a size leaves the font at its
  // default.
  if (sizePt > 0) f.setPointSizeF(sizePt);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QString paperFamily(const QString& named) {
  const QString face = designedFace(named);
  return face.isEmpty() ? named : face;
}

void useScreenFonts() {
  QFont f = QApplication::font();
  f.setFamily(kSans);
  QApplication::setFont(f);
}

}  // namespace tsst::ui

#include "platform/ui/fonts.h"

#include <QApplication>
#include <QStringList>

namespace tsst::ui {

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kMono = QStringLiteral("DejaVu Sans Mono");

}  // namespace

QString screenFamily(const QString& designed) {
  static const QStringList serif = {"Times New Roman", "Times", "MS Serif", "serif"};
  static const QStringList mono = {"Courier New", "Courier", "monospace"};
  if (designed.startsWith(QStringLiteral("DejaVu "), Qt::CaseInsensitive)) return designed;
  if (serif.contains(designed, Qt::CaseInsensitive)) return kSerif;
  if (mono.contains(designed, Qt::CaseInsensitive)) return kMono;
  return kSans;
}

QFont screenFont(const QString& designed, double sizePt, bool bold, bool italic) {
  QFont f(screenFamily(designed));
  if (sizePt > 0) f.setPointSizeF(sizePt);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

void useScreenFonts() {
  QFont f = QApplication::font();
  f.setFamily(kSans);
  QApplication::setFont(f);
}

}  // namespace tsst::ui

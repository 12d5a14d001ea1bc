#pragma once
// What the processor's screens share in their looks: the font, the light green of their buttons
// and the light red of their exit buttons (&H00BBGGRR&).
#include <QFontMetrics>
#include <QPushButton>
#include <QStringList>
#include <cstdint>

namespace tsst::parts_processor {

inline constexpr const char* kProcessorFont = "Microsoft Sans Serif";
inline constexpr uint32_t kButtonColour = 0x80FF80;
inline constexpr uint32_t kExitButtonColour = 0x8080FF;

// Breaks a button's long caption into lines at blanks so that it fits the button's width, as
// the processor's tall buttons show their sentences.
inline void WrapCaption(QPushButton* b) {
  const QFontMetrics m(b->font());
  const int width = b->width() - 12;
  QStringList lines;
  QString line;
  for (const QString& word : b->text().split(' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && m.horizontalAdvance(longer) > width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  b->setText(lines.join('\n'));
}

}  // namespace tsst::parts_processor

/*
 * Writes onto a screen the captions published for it, once at the call and again at each change
 * signal.
 */
#include "config/position_texts.h"

#include "platform/ui/controls.h"
#include "platform/ui/screen.h"

namespace tsst {

namespace {

void apply(ui::Screen& screen, const std::vector<PositionText>& texts) {
  const std::string name = screen.name().toStdString();
  for (const PositionText& t : texts) {
    if (t.screen != name) continue;
    QWidget* label = screen.control(QString::fromStdString(t.control));
    const QString text = QString::fromStdString(t.text);
    if (label && ui::caption(label) != text) ui::setCaption(label, text);
  }
}

}  // namespace

void FollowPositionTexts(ui::Screen& screen, const PositionTexts& texts) {
  apply(screen, texts.get());
  // With the screen as context object the connection ends when the screen is destroyed, so the
  // lambda never runs on a dead reference.
  QObject::connect(&texts, &ObservableBase::changed, &screen,
                   [&screen, &texts] { apply(screen, texts.get()); });
}

}  // namespace tsst

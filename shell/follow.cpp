/*
 * Keeps a screen's captions in the language in force. FollowLanguage subscribes a screen to the
 * published language, and each change runs applyLanguage, which writes the captions through
 * setCaption.
 */
#include "shell/follow.h"

#include "config/screen_names.h"
#include "config/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/screen.h"
#include "shell/main_entry.h"
#include "shell/station.h"

namespace tsst {

namespace {

void setCaption(ui::Screen& screen, const QString& control, const QString& text) {
  if (QWidget* w = screen.control(control)) {
    ui::setCaption(w, text);
    // A caption longer in one language than in the other still fits its control.
    ui::fitCaption(w);
  }
}

void applyLanguage(ui::Screen& screen, bool english, const Settings& settings) {
  const std::string name = screen.name().toStdString();
  if (name == screen::frmAutoPusher)
    for (int i = 0; i <= 41; ++i) setCaption(screen, ui::arrayName("cmdLbl", i), "Set Label");
  // Runs after the "Set Label" loop above, so a table row for one of those 42 buttons replaces its
  // placeholder.
  for (const mainscreen::Caption& c : mainscreen::LanguageCaptions())
    if (name == c.screen)
      setCaption(screen, c.control, QString::fromUtf8(english ? c.english : c.spanish));
  if (name == screen::frmSetup) {
    const double timers[] = {settings.IOTimer1(), settings.IOTimer2(), settings.IOTimer3()};
    for (int n = 1; n <= 3; ++n)
      setCaption(screen, "lblTimer" + QString::number(n),
                 QString::fromStdString(mainscreen::TimerCaption(n, timers[n - 1], english)));
  }
}

}  // namespace

void FollowLanguage(ui::Screen& screen, const ShellState& state, const Settings& settings) {
  const auto& english = state.english();
  // The screen is the connection's context, so Qt drops the connection when the screen is
  // destroyed; state and settings are captured by reference and must outlive it. Nothing is
  // written on subscribing, only at the next change.
  QObject::connect(&english, &ObservableBase::changed, &screen,
                   [&screen, &english, &settings] { applyLanguage(screen, english.get(), settings); });
}

}  // namespace tsst

/*
 * Connects a text box to an observable string, with the box as context object so that destroying
 * it ends the connection.
 */
#include "config/ui/follow_on_screen_label.h"

#include <QTextEdit>
#include <algorithm>

#include "config/settings.h"

namespace tsst {

void FollowOnScreenLabel(QTextEdit* box, const Observable<std::string>& text, const Settings& settings) {
  QObject::connect(&text, &ObservableBase::changed, box, [box, &text, &settings] {
    if (!text.get().empty()) {
      QFont font = box->font();
      // Qt rejects point sizes below 1; 0.6 truncates to 0 and becomes 1.
      font.setPointSize(std::max(1, static_cast<int>(settings.OnScreenLabelFontSize())));
      box->setFont(font);
    }
    box->setPlainText(QString::fromStdString(text.get()));
  });
}

}  // namespace tsst

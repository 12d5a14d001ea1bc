/*
 * Registers one callback that copies each offset choice's caption and picture onto a screen's two
 * widgets.
 */
#include "config/ui/follow_offset.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "platform/ui/picture.h"

namespace tsst {

void FollowOffsetChoice(Slot<OffsetsApi>& offsets, QAbstractButton* button, QLabel* picture) {
  // QPointer turns null when its widget is destroyed, so a later choice skips it.
  offsets->FollowChoice([button = QPointer<QAbstractButton>(button),
                         picture = QPointer<QLabel>(picture)](const OffsetChoice& choice) {
    if (button) button->setText(QString::fromStdString(choice.shownCaption()));
    if (picture) ui::ShowPicture(picture, choice.picturePath);
  });
}

}  // namespace tsst

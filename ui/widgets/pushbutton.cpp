// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/pushbutton.h"

#include <QKeyEvent>

namespace kemuret::ui {

// Clicks on the first Return or Enter of a held key and leaves auto-repeats and other keys to
// QPushButton.
void PushButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        e->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

}  // namespace kemuret::ui

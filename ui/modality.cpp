// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/modality.h"

#include <QApplication>
#include <QWidget>

namespace kemuret::ui {

bool heldByModalWindow(const QWidget* game)
{
    // Qt keeps the stack of open modal windows; its top is the one the player deals with.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != game->window();
}

}  // namespace kemuret::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// The one tick rule: while a modal window of the program is open, nobody can steer, so a
// game behind it drops its guard ticks and hero steps.
#pragma once

class QWidget;

namespace kemuret::ui {

// True while a modal window other than `game`'s own window is open: message boxes, file
// dialogs and any modal window the program opens, whoever opened it.
bool heldByModalWindow(const QWidget* game);

}  // namespace kemuret::ui

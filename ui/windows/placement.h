// SPDX-License-Identifier: GPL-3.0-or-later
// Where the windows of the game open: wholly on the screen that shows the window they belong
// to, beside it where there is room. On Wayland the compositor places every window; there
// these only ask, and the transient parent (Qt's parent window) is what counts.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kemuret::ui {

// `frame` moved the least way into `area`. A frame larger than the area keeps its top left
// corner, with the caption, inside it.
QRect keptInside(QRect frame, const QRect& area);

// A frame of `size` beside `parent`, `gap` pixels away: to its right, else to its left, else
// below it, else above it, wherever it fits in `area` whole; where none does, the place to
// the right moved into the area.
QRect besideRect(QSize size, const QRect& parent, const QRect& area, int gap);

// Opens window `w` with its client area at `clientTopLeft` from the top left corner of the
// screen that shows `parent` (the primary screen without one), moved wholly onto that screen.
void placeOnParentScreen(QWidget* w, QPoint clientTopLeft, const QWidget* parent);

// Opens window `w` beside the window of `parent`, on the screen that shows it.
void placeBeside(QWidget* w, const QWidget* parent);

// Opens window `w` with its frame `offset` from the frame of `parent`'s window, moved wholly
// onto the screen that shows it.
void placeNear(QWidget* w, const QWidget* parent, QPoint offset);

// Makes window `w` open as a window of `parent`'s on Wayland, where the compositor places a
// window by the one it belongs to, for a window that has no parent widget of its own.
void belongTo(QWidget* w, const QWidget* parent);

}  // namespace kemuret::ui

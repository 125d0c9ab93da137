// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kemuret::ui {

namespace {

QScreen* screenOf(const QWidget* parent)
{
    QScreen* s = parent ? parent->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

// The frame the window manager gives a window, as it gave it to the parent's window: before
// a window is first shown, Qt does not know its own frame yet.
QMargins frameOf(const QWidget* w, const QWidget* parent)
{
    const QWidget* framed = w->isVisible() ? w : parent ? parent->window() : nullptr;
    if (!framed || !framed->isVisible())
        return {};
    const QRect inner = framed->geometry(), outer = framed->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The size `w` opens at: a window laid out by its layout has none before it is first shown.
QSize sizeOf(QWidget* w)
{
    if (!w->isVisible() && !w->testAttribute(Qt::WA_Resized))
        w->adjustSize();
    return w->size();
}

// Opens `w` with its frame at `frame` (its client area inside the frame's margins).
void openAt(QWidget* w, const QRect& frame, const QMargins& margins)
{
    w->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), w->size()));
}

}  // namespace

QRect keptInside(QRect frame, const QRect& area)
{
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
    return frame;
}

QRect besideRect(QSize size, const QRect& parent, const QRect& area, int gap)
{
    const QRect right(QPoint(parent.right() + 1 + gap, parent.top()), size);
    const QRect places[] = {
        right,
        QRect(QPoint(parent.left() - gap - size.width(), parent.top()), size),
        QRect(QPoint(parent.left(), parent.bottom() + 1 + gap), size),
        QRect(QPoint(parent.left(), parent.top() - gap - size.height()), size),
    };
    for (const QRect& r : places) {
        // Beside the parent, slid along its side into the area where need be.
        const QRect slid = keptInside(r, area);
        if (area.contains(slid) && !slid.intersects(parent))
            return slid;
    }
    return keptInside(right, area);
}

void placeOnParentScreen(QWidget* w, QPoint clientTopLeft, const QWidget* parent)
{
    QScreen* screen = screenOf(parent);
    const QMargins margins = frameOf(w, parent);
    QRect frame(screen->geometry().topLeft() + clientTopLeft - QPoint(margins.left(), margins.top()),
                sizeOf(w).grownBy(margins));
    openAt(w, keptInside(frame, screen->availableGeometry()), margins);
}

void placeBeside(QWidget* w, const QWidget* parent)
{
    const QWidget* owner = parent->window();
    const QMargins margins = frameOf(w, parent);
    const QRect frame = besideRect(sizeOf(w).grownBy(margins), owner->frameGeometry(),
                                   screenOf(owner)->availableGeometry(), 8);
    openAt(w, frame, margins);
}

void placeNear(QWidget* w, const QWidget* parent, QPoint offset)
{
    const QWidget* owner = parent->window();
    const QMargins margins = frameOf(w, parent);
    const QRect frame(owner->frameGeometry().topLeft() + offset, sizeOf(w).grownBy(margins));
    openAt(w, keptInside(frame, screenOf(owner)->availableGeometry()), margins);
}

void belongTo(QWidget* w, const QWidget* parent)
{
    if (!parent || QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    // On X11 the window manager would keep such a window above the other for good.
    w->winId();
    parent->window()->winId();
    w->windowHandle()->setTransientParent(parent->window()->windowHandle());
}

}  // namespace kemuret::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/paint/tilegrid.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#ifdef KEMURET_X11
#include "ui/paint/x11painter.h"
#endif

namespace kemuret::ui {

TileGrid::TileGrid(int inset, QWidget* parent) : QWidget(parent), inset_(inset)
{
    // Every pixel is painted: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TileGrid::~TileGrid() = default;

void TileGrid::drawOnServer()
{
#ifdef KEMURET_X11
    if (painter_ || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    serverWanted_ = true;
    // A window of its own for the grid only, not for the widgets around it.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
#endif
}

void TileGrid::choosePainter()
{
#ifdef KEMURET_X11
    // The window exists now, and the server can be asked whether it takes the pictures.
    if (serverWanted_)
        painter_ = x11Painter(*this);
    if (painter_)
        return;
    setAttribute(Qt::WA_PaintOnScreen, false);
#endif
    painter_ = qtPainter(*this);
}

void TileGrid::showEvent(QShowEvent* e)
{
    if (!painter_)
        choosePainter();
    QWidget::showEvent(e);
}

QPaintEngine* TileGrid::paintEngine() const
{
    // Drawn on the server: Qt has nothing to paint on for this widget.
    return painter_ && painter_->drawsOnWindow() ? nullptr : QWidget::paintEngine();
}

QRect TileGrid::cellRect(int index, int inset)
{
    return QRect(inset + (index % kColumns) * 20, inset + (index / kColumns) * 20, 20, 20);
}

int TileGrid::cellAt(QPoint pos) const
{
    const int x = pos.x() - inset_, y = pos.y() - inset_;
    if (x < 0 || y < 0 || x >= kColumns * 20 || y >= kRows * 20)
        return -1;
    return cellIndex(x / 20, y / 20);
}

void TileGrid::setCell(int index, Picture p)
{
    auto& c = cells_[static_cast<std::size_t>(index)];
    if (c == p)
        return;
    c = p;
    changed_[static_cast<std::size_t>(index)] = true;
    anyChanged_ = true;
    if (batches_ == 0 && !updatePending_) {
        updatePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                updatePending_ = false;
                showCells(false);
            },
            Qt::QueuedConnection);
    }
}

void TileGrid::showChanged()
{
    showCells(true);
}

void TileGrid::showCells(bool now)
{
    if (!anyChanged_)
        return;
    // A grid never shown yet has no painter: it is painted whole when it is shown.
    if (painter_)
        painter_->show(changed_, now);
    changed_.fill(false);
    anyChanged_ = false;
}

void TileGrid::paintEvent(QPaintEvent* e)
{
    // render() and grab() bring a painter of their own, and get what Qt paints.
    if (painter_ && !redirected(nullptr)) {
        painter_->paint(e->region());
        return;
    }
    QPainter p(this);
    paintCells(p, *this, e->region());
}

}  // namespace kemuret::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tilegrid.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <vector>

#include "ui/panels.h"
#include "ui/pictures.h"
#include "ui/x11canvas.h"

namespace kemuret::ui {

TileGrid::TileGrid(int inset, QWidget* parent) : QWidget(parent), inset_(inset)
{
    // Every pixel is painted: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TileGrid::~TileGrid() = default;

void TileGrid::drawOnServer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    onServer_ = true;
    // A window of its own for the grid only, not for the widgets around it.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
}

QPaintEngine* TileGrid::paintEngine() const
{
    // Painted on the server: Qt has nothing to paint on for this widget.
    return onServer_ ? nullptr : QWidget::paintEngine();
}

X11Canvas* TileGrid::canvas()
{
    const qreal ratio = devicePixelRatioF();
    if (canvas_ && canvasWindow_ == winId() && canvasRatio_ == ratio && canvasSize_ == size())
        return canvas_.get();
    if (!canvas_ || canvasWindow_ != winId()) {
        canvas_ = X11Canvas::forWindow(static_cast<std::uint32_t>(winId()));
        canvasWindow_ = winId();
        if (!canvas_) {
            // Pixels the server cannot take as they are: Qt paints after all.
            onServer_ = false;
            setAttribute(Qt::WA_PaintOnScreen, false);
            update();
            return nullptr;
        }
    }
    canvas_->clear();
    canvasRatio_ = ratio;
    canvasSize_ = size();
    // Drawn by Qt as the plain path draws them, into images of the device's pixels.
    auto image = [ratio](QSize logical) {
        QImage img((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::black);
        return img;
    };
    for (int id = 0; id < kPictureCount; ++id) {
        QImage img = image(QSize(20, 20));
        QPainter(&img).drawPixmap(0, 0, picture(static_cast<Picture>(id)));
        canvas_->add(img);
    }
    QImage frame = image(size());
    {
        QPainter p(&frame);
        drawSunkenBorder(p, rect());
    }
    canvas_->add(frame);
    return canvas_.get();
}

void TileGrid::copyCell(int index)
{
    const QRect r = cellRect(index);
    const qreal ratio = canvasRatio_;
    const QSize device = (QSizeF(r.size()) * ratio).toSize();
    canvas_->copy(pictureId(cells_[static_cast<std::size_t>(index)]), QRect(QPoint(0, 0), device),
                  (QPointF(r.topLeft()) * ratio).toPoint());
}

void TileGrid::paintOnServer(const QRegion& region)
{
    X11Canvas* c = canvas();
    if (!c)
        return;
    const qreal ratio = canvasRatio_;
    auto device = [ratio](const QRect& r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    const QRect cells(inset_, inset_, kColumns * 20, kRows * 20);
    for (const QRect& r : region - cells) {
        const QRect d = device(r);
        c->copy(kPictureCount, d, d.topLeft());
    }
    std::array<bool, kCells> done{};
    for (const QRect& r : region) {
        const QRect hit = r & cells;
        if (hit.isEmpty())
            continue;
        for (int y = (hit.top() - inset_) / 20; y <= (hit.bottom() - inset_) / 20; ++y)
            for (int x = (hit.left() - inset_) / 20; x <= (hit.right() - inset_) / 20; ++x) {
                const int i = cellIndex(x, y);
                if (!done[static_cast<std::size_t>(i)]) {
                    done[static_cast<std::size_t>(i)] = true;
                    copyCell(i);
                }
            }
    }
    c->flush();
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
                if (!anyChanged_)
                    return;
                if (onServer_)
                    showChanged();
                else
                    update(changedRegion());
            },
            Qt::QueuedConnection);
    }
}

QRegion TileGrid::changedRegion()
{
    // A tick of 41 guards changes 82 cells: 82 single updates cost Qt more in region
    // arithmetic than the painting does. Runs of changed cells in a row become one
    // rectangle, and the rows are bands, as QRegion keeps them.
    std::vector<QRect> rects;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            if (!changed_[static_cast<std::size_t>(cellIndex(x, y))])
                continue;
            int end = x;
            while (end + 1 < kColumns && changed_[static_cast<std::size_t>(cellIndex(end + 1, y))]) ++end;
            rects.push_back(cellRect(cellIndex(x, y)).united(cellRect(cellIndex(end, y))));
            x = end;
        }
    }
    changed_.fill(false);
    anyChanged_ = false;
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

void TileGrid::showChanged()
{
    if (!anyChanged_)
        return;
    if (onServer_) {
        // A hidden grid is drawn whole when it is shown.
        if (isVisible() && canvas()) {
            for (int i = 0; i < kCells; ++i)
                if (changed_[static_cast<std::size_t>(i)])
                    copyCell(i);
            canvas_->flush();
        }
        if (onServer_) {
            changed_.fill(false);
            anyChanged_ = false;
            return;
        }
    }
    const QRegion region = changedRegion();
    // A hidden grid is painted when it is shown; repaint() must not paint it now.
    if (isVisible())
        repaint(region);
}

void TileGrid::paintEvent(QPaintEvent* e)
{
    // render() and grab() bring a painter of their own.
    if (onServer_ && !redirected(nullptr)) {
        paintOnServer(e->region());
        return;
    }
    QPainter p(this);
    const QRect cells(inset_, inset_, kColumns * 20, kRows * 20);
    if (!cells.contains(e->rect())) {
        p.fillRect(e->rect(), Qt::black);
        drawSunkenBorder(p, rect());
    }
    // Only the cells the changed parts touch: a tick of many guards changes cells all over
    // the field, but only a few of them.
    std::array<bool, kCells> done{};
    for (const QRect& r : e->region()) {
        const QRect hit = r & cells;
        if (hit.isEmpty())
            continue;
        const int x0 = (hit.left() - inset_) / 20, x1 = (hit.right() - inset_) / 20;
        const int y0 = (hit.top() - inset_) / 20, y1 = (hit.bottom() - inset_) / 20;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const auto i = static_cast<std::size_t>(cellIndex(x, y));
                if (done[i])
                    continue;
                done[i] = true;
                p.drawPixmap(cellRect(static_cast<int>(i)).topLeft(), picture(cells_[i]));
            }
    }
}

}  // namespace kemuret::ui

#include "ui/tilegrid.h"

#include <QPaintEvent>
#include <QPainter>
#include <vector>

#include "ui/panels.h"
#include "ui/pictures.h"

namespace kemuret::ui {

TileGrid::TileGrid(int inset, QWidget* parent) : QWidget(parent), inset_(inset)
{
    // Every pixel is painted: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
                if (anyChanged_)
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
    const QRegion region = changedRegion();
    // A hidden grid is painted when it is shown; repaint() must not paint it now.
    if (isVisible())
        repaint(region);
}

void TileGrid::paintEvent(QPaintEvent* e)
{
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

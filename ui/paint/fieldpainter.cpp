// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/paint/fieldpainter.h"

#include <QPainter>
#include <vector>

#include "ui/paint/pictures.h"
#include "ui/paint/tilegrid.h"
#include "ui/widgets/panels.h"

namespace kemuret::ui {

namespace {

class QtPainter : public FieldPainter {
public:
    explicit QtPainter(TileGrid& grid) : grid_(grid) {}

    void show(const ChangedCells& changed, bool now) override
    {
        const QRegion region = regionOf(changed);
        if (!now)
            grid_.update(region);
        else if (grid_.isVisible())  // a hidden grid is painted when it is shown
            grid_.repaint(region);
    }

    void paint(const QRegion& region) override
    {
        QPainter p(&grid_);
        paintCells(p, grid_, region);
    }

    bool drawsOnWindow() const override { return false; }

private:
    QRegion regionOf(const ChangedCells& changed) const
    {
        // A tick of 41 guards changes 82 cells: 82 single updates cost Qt more in region
        // arithmetic than the painting does. Runs of changed cells in a row become one
        // rectangle, and the rows are bands, as QRegion keeps them.
        std::vector<QRect> rects;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                if (!changed[static_cast<std::size_t>(cellIndex(x, y))])
                    continue;
                int end = x;
                while (end + 1 < kColumns && changed[static_cast<std::size_t>(cellIndex(end + 1, y))]) ++end;
                rects.push_back(grid_.cellRect(cellIndex(x, y)).united(grid_.cellRect(cellIndex(end, y))));
                x = end;
            }
        }
        QRegion region;
        if (!rects.empty())
            region.setRects(rects.data(), static_cast<int>(rects.size()));
        return region;
    }

    TileGrid& grid_;
};

}  // namespace

std::unique_ptr<FieldPainter> qtPainter(TileGrid& grid)
{
    return std::make_unique<QtPainter>(grid);
}

void paintCells(QPainter& p, const TileGrid& grid, const QRegion& region)
{
    const int inset = grid.inset();
    const QRect cells = grid.cellsRect();
    if (!cells.contains(region.boundingRect())) {
        p.fillRect(region.boundingRect(), Qt::black);
        drawSunkenBorder(p, grid.rect());
    }
    // Only the cells the changed parts touch: a tick of many guards changes cells all over
    // the field, but only a few of them.
    ChangedCells done{};
    for (const QRect& r : region) {
        const QRect hit = r & cells;
        if (hit.isEmpty())
            continue;
        const int x0 = (hit.left() - inset) / 20, x1 = (hit.right() - inset) / 20;
        const int y0 = (hit.top() - inset) / 20, y1 = (hit.bottom() - inset) / 20;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const int i = cellIndex(x, y);
                if (done[static_cast<std::size_t>(i)])
                    continue;
                done[static_cast<std::size_t>(i)] = true;
                p.drawPixmap(grid.cellRect(i).topLeft(), picture(grid.cell(i)));
            }
    }
}

}  // namespace kemuret::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// How a field's cells reach the screen: one small interface, with a painter through Qt for
// every platform and, on X11, one that copies pictures kept on the server (ui/paint/x11painter.h).
#pragma once

#include <QRegion>
#include <array>
#include <memory>

#include "game/rules/tiles.h"

class QPainter;

namespace kemuret::ui {

class TileGrid;

// Which cells changed since they were last shown.
using ChangedCells = std::array<bool, kCells>;

class FieldPainter {
public:
    virtual ~FieldPainter() = default;
    // Brings the changed cells to the screen: now, or with Qt's next paint when !now.
    virtual void show(const ChangedCells& changed, bool now) = 0;
    // The grid's paint event for `region`.
    virtual void paint(const QRegion& region) = 0;
    // True when it draws on the grid's window itself: Qt then has no paint engine for it.
    virtual bool drawsOnWindow() const = 0;
};

std::unique_ptr<FieldPainter> qtPainter(TileGrid& grid);

// Paints `region` of the grid with `p`, the frame and the cells it touches: what every
// painter shows, and what grab() and render() get.
void paintCells(QPainter& p, const TileGrid& grid, const QRegion& region);

}  // namespace kemuret::ui

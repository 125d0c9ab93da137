// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's 20 x 15 cells, painted with the mouse.
#pragma once

#include "game/rules/worldcodec.h"
#include "ui/paint/tilegrid.h"

namespace kemuret::ui {

// Shows a world of the editor's document and turns the mouse into strokes; the document
// alone holds the codes.
class EditorField : public TileGrid {
    Q_OBJECT
public:
    explicit EditorField(QWidget* parent);

    static QRect cellRect(int index) { return TileGrid::cellRect(index, kInset); }

    // The tile picture of each code; a code that is no tile shows as an empty cell.
    void showWorld(const WorldCodes& codes);
    void showCode(int cell, int code);

signals:
    // A stroke starts with a press on a cell, visits every cell along the drag without gaps
    // and ends with the release of the same button.
    void strokeStarted(int cell, Qt::MouseButton button);
    void strokeMoved(int cell);
    void strokeEnded();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    static constexpr int kInset = 2;
    Qt::MouseButton strokeButton_ = Qt::NoButton;
    int lastCell_ = -1;
};

}  // namespace kemuret::ui

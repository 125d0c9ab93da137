// 20 x 15 picture cells inside a sunken border: the game's field and the editor's field.
#pragma once

#include <QWidget>
#include <array>

#include "game/tiles.h"

namespace kemuret::ui {

// Keeps the picture of every cell itself and repaints only the cells that change.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    // `inset`: pixels from the widget's edge to the first cell.
    TileGrid(int inset, QWidget* parent);

    static QRect cellRect(int index, int inset);
    QRect cellRect(int index) const { return cellRect(index, inset_); }
    // The cell under `pos`, -1 outside the cells.
    int cellAt(QPoint pos) const;

    void setCell(int index, Picture p);
    Picture cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int inset_;
    std::array<Picture, kCells> cells_{};
};

}  // namespace kemuret::ui

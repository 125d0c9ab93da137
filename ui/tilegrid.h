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

    // Changed cells are painted together: at the end of the open Batch, or else once
    // control is back in the event loop.
    void setCell(int index, Picture p);
    Picture cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

    // Paints the changed cells now: one paint and one flush to the screen for all of them.
    void showChanged();

    // While one is open, setCell only notes the cell; the last one to close shows them all.
    // The event loop is not woken for it: a tick of the guards costs one paint, no more.
    class Batch {
    public:
        explicit Batch(TileGrid& grid) : grid_(grid) { ++grid_.batches_; }
        ~Batch()
        {
            if (--grid_.batches_ == 0)
                grid_.showChanged();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        TileGrid& grid_;
    };

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRegion changedRegion();

    int inset_;
    std::array<Picture, kCells> cells_{};
    std::array<bool, kCells> changed_{};
    bool anyChanged_ = false;
    bool updatePending_ = false;
    int batches_ = 0;
};

}  // namespace kemuret::ui
